#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Removing the package (purge) takes all its files and leaves the player's table as it was.
# Runs last: it undoes what build_package.sh installed. Usage: check_removal.sh WORK_FOLDER
set -euo pipefail
. "$(dirname "$0")/common.sh" "$1"

home=$work/homes/player
play "$work/play/removal" "$(menu_command)" -u XDG_DATA_HOME HOME="$home"
table=$home/.local/share/tolimoza/result.dat
before=$(sha256sum <"$table")

root_dpkg --purge tolimoza >/dev/null
root_dpkg --status tolimoza 2>/dev/null | grep -q '^Status: install ok installed' &&
  fail "tolimoza is still installed"
left=$(find "$root" -not -type d -not -path "$root/var/lib/dpkg/*")
[ -z "$left" ] || fail "removal left package files behind: $left"
[ -f "$table" ] && [ "$(sha256sum <"$table")" = "$before" ] ||
  fail "removal changed or took the player's table"
echo "removal ok"
