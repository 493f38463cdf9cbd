#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The README's usage block is what tolimoza --help prints, and its key scripts paragraph names
# every token (each one that the fuzz corpus's every_token script uses).
# Usage: check_readme.sh PROGRAM SOURCE_FOLDER
set -euo pipefail
program=$1
source=$2
readme=$source/README.md

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

block=$(awk '/^```/ { inside = 0 } inside { print } /^```$/ { getline; if ($0 ~ /^usage: tolimoza/) { inside = 1; print } }' "$readme")
[ -n "$block" ] || fail "README.md has no block that starts with 'usage: tolimoza'"
help=$("$program" --help)
[ "$block" = "$help" ] ||
  fail "README.md's usage block is not what tolimoza --help prints: $(diff <(echo "$block") <(echo "$help") || true)"

# The tokens' names: quoted text and comments aside, a "name:" for those that take a value.
tokens=$(sed -e 's/#.*//' -e 's/"[^"]*"//g' "$source/fuzz/corpus/key_script/every_token" |
  tr -s ' \t' '\n\n' | sed -n 's/^\([A-Za-z-]*:\{0,1\}\).*/\1/p' | tr 'A-Z' 'a-z' | sort -u)
[ -n "$tokens" ] || fail "found no tokens in every_token"
for token in $tokens; do
  grep -qiE -- "\`([^\`]* )?$token" "$readme" || fail "README.md names no key script token '$token'"
done
echo "README ok: the usage block and $(wc -w <<<"$tokens") tokens"
