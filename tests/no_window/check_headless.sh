#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A whole game headless from the program built without the window ends as the full program's
# does: the same exit status, screenshot, sound log, text dump and table of best scores.
# Usage: check_headless.sh PROGRAM FULL_PROGRAM KEYS
set -euo pipefail
program=$1 full=$2 keys=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for which in without full; do
  mkdir "$work/$which"
  binary=$program
  [ "$which" = full ] && binary=$full
  status=0
  (cd "$work/$which" && "$binary" --headless --keys="$keys" --screenshot=shot.png \
    --sound-log=sound.log --text-dump=text.txt >out.txt 2>err.txt) || status=$?
  echo "$status" >"$work/$which/status"
done
failed=0
for file in status shot.png sound.log text.txt result.dat out.txt err.txt; do
  if ! cmp -s "$work/without/$file" "$work/full/$file"; then
    echo "$file differs between the program without the window and the full one"
    failed=1
  fi
done
[ "$(cat "$work/without/status")" = 0 ] || { echo "the game ended with $(cat "$work/without/status")"; failed=1; }
[ -s "$work/without/result.dat" ] || { echo "the game wrote no result.dat"; failed=1; }
[ "$failed" = 0 ] && echo "the same game, headless, without the window: $(wc -l <"$work/without/sound.log") sound changes"
exit "$failed"
