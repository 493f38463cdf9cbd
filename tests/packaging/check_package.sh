#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The .deb itself: everything under /usr and nothing that runs at install or removal (so nothing
# can touch a player's files), and dependencies that name the packages of every library the
# program and its devices' modules load, satisfiable on this machine. Usage: check_package.sh WORK_FOLDER
set -euo pipefail
. "$(dirname "$0")/common.sh" "$1"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
outside=$(grep -v '^\./usr/' <<<"$contents" | grep -vx '\./' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
for file in usr/games/tolimoza usr/share/applications/tolimoza.desktop \
  usr/share/doc/tolimoza/copyright usr/share/doc/tolimoza/changelog.gz \
  usr/share/man/man6/tolimoza.6.gz usr/share/icons/hicolor/48x48/apps/tolimoza.png \
  usr/share/icons/hicolor/128x128/apps/tolimoza.png \
  usr/share/icons/hicolor/256x256/apps/tolimoza.png \
  usr/share/icons/hicolor/scalable/apps/tolimoza.svg; do
  grep -qx "\./$file" <<<"$contents" || fail "the package has no /$file"
done
grep -q '^\./usr/share/metainfo/.*\.metainfo\.xml$' <<<"$contents" || fail "no AppStream metainfo"

scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -vxE '\./|\./control|\./md5sums' || true)
[ -z "$scripts" ] || fail "the package runs or keeps more than its files: $scripts"

depends=$(dpkg-deb --field "$deb" Depends)
depended=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/[[:space:]]//g')
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
modules=$(find "$root/usr/lib" -path '*/tolimoza/*.so')
[ -n "$modules" ] || fail "the package has none of the devices' modules"
for library in $(objdump -p "$game" $modules | awk '$1 == "NEEDED" {print $2}' | sort -u); do
  owner=$(dpkg -S "*/$multiarch/$library" | head -n1 | cut -d: -f1)
  [ -n "$owner" ] || fail "no package on this machine has $library"
  grep -qxF "$owner" <<<"$depended" ||
    fail "the program loads $library from $owner, which Depends ($depends) leaves out"
done
apt-get install --simulate --quiet=2 "$deb" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log" >&2
  fail "Depends ($depends) cannot be met here"
}
echo "package ok: Depends: $depends"
