#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The installed game runs: --version, its help in Spanish in a Spanish locale, a headless game
# that keeps its table in the folder it is started in, and the menu entry's command, which plays
# in the player's data folder ($XDG_DATA_HOME/tolimoza, or ~/.local/share/tolimoza) and makes it
# when missing.
# Usage: check_install.sh WORK_FOLDER
set -euo pipefail
. "$(dirname "$0")/common.sh" "$1"

version=$("$game" --version)
[ "$version" = "tolimoza $(dpkg-deb --field "$deb" Version)" ] ||
  fail "the installed program says \"$version\" in package $(dpkg-deb --field "$deb" Version)"

plays=$work/play
rm -rf "$plays" "$work/homes"
play "$plays/shell" "$game"
[ -s "$plays/shell/result.dat" ] || fail "a game started from a shell left no result.dat there"

menu=$(menu_command)
[ -x "$menu" ] || fail "the menu entry runs $menu, which is not an installed program"

home=$work/homes/default
play "$plays/menu" "$menu" -u XDG_DATA_HOME HOME="$home"
[ -s "$home/.local/share/tolimoza/result.dat" ] ||
  fail "from the menu, the table is not in ~/.local/share/tolimoza"
[ ! -e "$plays/menu/result.dat" ] || fail "from the menu, the table landed in the folder it started in"

play "$plays/menu" "$menu" HOME="$work/homes/unused" XDG_DATA_HOME="$work/homes/xdg"
[ -s "$work/homes/xdg/tolimoza/result.dat" ] ||
  fail "from the menu, the table is not in \$XDG_DATA_HOME/tolimoza"

home=$work/homes/relative
play "$plays/menu" "$menu" HOME="$home" XDG_DATA_HOME=relative/data
[ -s "$home/.local/share/tolimoza/result.dat" ] ||
  fail "a relative XDG_DATA_HOME is not ignored, as the XDG rules ask"

# The program's messages in Spanish, from the catalogue the package installs beside it.
help=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=es_ES.UTF-8 "$game" --help | head -n 1)
[ "$help" = "uso: tolimoza [opciones]" ] ||
  fail "in es_ES.UTF-8 the installed program's help begins \"$help\", not in Spanish"
[ -f "$root/usr/share/locale/es/LC_MESSAGES/tolimoza.mo" ] ||
  fail "the package has no Spanish catalogue in /usr/share/locale"

status=0
HOME="$work/homes/default" "$menu" --no-such-option 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "through the menu's command a bad option ends with $status, not 2"
echo "install ok: $version"
