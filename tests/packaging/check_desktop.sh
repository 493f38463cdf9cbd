#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The menu entry: valid for desktop-file-validate without a remark, in English and Spanish, in
# the game categories, and its icon installed at every size the package draws it.
# Usage: check_desktop.sh WORK_FOLDER
set -euo pipefail
. "$(dirname "$0")/common.sh" "$1"

entry=$root/usr/share/applications/tolimoza.desktop
remarks=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $remarks"
[ -z "$remarks" ] || fail "desktop-file-validate: $remarks"

value() { sed -n "s/^$1=//p" "$entry"; }
[ -n "$(value Name)" ] || fail "the entry has no Name"
[ -n "$(value Comment)" ] || fail "the entry has no English Comment"
[ -n "$(value 'Comment\[es\]')" ] || fail "the entry has no Spanish Comment"
[ "$(value Comment)" != "$(value 'Comment\[es\]')" ] || fail "the Spanish Comment is the English one"
[ "$(value Categories)" = "Game;BoardGame;" ] || fail "Categories=$(value Categories)"
[ "$(value Terminal)" = false ] || fail "the game would open a terminal"
# A bare command: no field codes, so the menu never hands the game a file.
exec_line=$(value Exec)
[[ "$exec_line" =~ ^/[^[:space:]%]+$ ]] || fail "Exec=$exec_line is not one absolute command"

icon=$(value Icon)
for size in 48x48 128x128 256x256; do
  [ -f "$root/usr/share/icons/hicolor/$size/apps/$icon.png" ] ||
    fail "Icon=$icon has no $size picture in hicolor"
done
echo "menu entry ok"
