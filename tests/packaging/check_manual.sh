#!/usr/bin/env bash
# The manual page renders with man -l without a warning, is this version's, and describes every
# option that tolimoza --help lists. Usage: check_manual.sh WORK_FOLDER
set -euo pipefail
. "$(dirname "$0")/common.sh" "$1"

page=$root/usr/share/man/man6/tolimoza.6.gz
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>"$work/man.log") ||
  fail "man -l $page failed: $(cat "$work/man.log")"
[ ! -s "$work/man.log" ] || fail "man -l warns: $(cat "$work/man.log")"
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
