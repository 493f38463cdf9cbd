#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Makes the package the other packaging checks look at and installs it into a scratch root:
# a release build configured for /usr in a build folder of its own (kept, so a second run only
# rebuilds what changed), or the .deb that TOLIMOZA_PACKAGE names (the release script's).
# Usage: build_package.sh SOURCE_FOLDER WORK_FOLDER
set -euo pipefail
source=$1
. "$(dirname "$0")/common.sh" "$2"

mkdir -p "$work"
rm -rf "$root" "$deb" "$work/keys" "$work/homes" "$work/play"
if [ -n "${TOLIMOZA_PACKAGE:-}" ]; then
  cp "$TOLIMOZA_PACKAGE" "$deb"
else
  rm -rf "$work/packages"
  if ! {
    cmake -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DTOLIMOZA_BUILD_TESTS=OFF \
      -DCMAKE_INSTALL_PREFIX=/usr &&
      cmake --build "$work/build" -j"$(nproc)" &&
      (cd "$work/build" && cpack -B "$work/packages")
  } >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    fail "could not build the package"
  fi
  debs=("$work"/packages/*.deb)
  [ ${#debs[@]} -eq 1 ] || fail "cpack made ${#debs[@]} .deb files: ${debs[*]}"
  cp "${debs[0]}" "$deb"
fi

mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
if ! root_dpkg --install "$deb" >"$work/dpkg.log" 2>&1; then
  cat "$work/dpkg.log" >&2
  fail "dpkg --root could not install $deb"
fi
root_dpkg --status tolimoza | grep -qx 'Status: install ok installed' ||
  fail "tolimoza is not installed in the scratch root"
echo "built and installed $(dpkg-deb --field "$deb" Package Version | tr '\n' ' ')"
