#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The manual page: `man tolimoza` finds it where the package put it and renders it without a
# warning; it is this version's and describes every option that tolimoza --help lists.
# Usage: check_manual.sh WORK_FOLDER
set -euo pipefail
. "$(dirname "$0")/common.sh" "$1"

manpath=$root/usr/share/man
[ "$(man --manpath="$manpath" --where tolimoza)" = "$manpath/man6/tolimoza.6.gz" ] ||
  fail "man tolimoza does not find the page in $manpath/man6"
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --manpath="$manpath" --warnings tolimoza 2>"$work/man.log") ||
  fail "man tolimoza failed: $(cat "$work/man.log")"
[ ! -s "$work/man.log" ] || fail "man tolimoza warns: $(cat "$work/man.log")"
grep -q '^TOLIMOZA(6)' <<<"$text" || fail "the page has no TOLIMOZA(6) heading"
grep -q "$("$game" --version)" <<<"$text" || fail "the page is not of $("$game" --version)"
for section in SYNOPSIS OPTIONS KEYS FILES "EXIT STATUS"; do
  grep -qx "$section" <<<"$text" || fail "the page has no $section section"
done
for option in $("$game" --help | grep -oE -- '--[a-z-]+' | sort -u); do
  grep -qE -- "(^|[[:space:]])$option([=[:space:]]|$)" <<<"$text" ||
    fail "tolimoza --help lists $option, which the manual page leaves out"
done
echo "manual page ok"
