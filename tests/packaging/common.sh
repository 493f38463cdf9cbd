# SPDX-License-Identifier: GPL-2.0-or-later
# Shared by the packaging checks, sourced with the work folder as $1: where the package and its
# scratch root are, dpkg on that root, and a short headless game.
set -euo pipefail
work=$1
deb=$work/tolimoza.deb
root=$work/root  # the package installed with dpkg --root, as on a clean machine
game=$root/usr/games/tolimoza

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# dpkg on the scratch root. Its database knows no other package, so dependencies are checked
# against this machine's instead (check_package.sh).
root_dpkg() {
  dpkg --root="$root" --log=/dev/null --force-not-root --force-depends "$@"
}

# What the menu entry runs, as a path in the scratch root.
menu_command() {
  echo "$root$(sed -n 's/^Exec=//p' "$root/usr/share/applications/tolimoza.desktop")"
}

# play <folder> <program> [environment...]: a level-0 game that turns a pair and leaves, started
# in <folder>; the key script lies elsewhere, so that only the game writes in <folder>.
play() {
  local folder=$1 program=$2
  shift 2
  mkdir -p "$folder" "$work/keys"
  printf '"0" enter  enter down enter  esc "x"\n' >"$work/keys/short.txt"
  (cd "$folder" && env "$@" "$program" --headless --keys="$work/keys/short.txt" >/dev/null) ||
    fail "$program --headless in $folder ended with status $?"
}
