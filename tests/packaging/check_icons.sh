#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The icon: square RGBA PNGs at 48, 128 and 256 pixels and an SVG, all drawn by make_icon, and
# docs/icon.png the 256-pixel one as the game's pictures draw it now.
# Usage: check_icons.sh WORK_FOLDER SOURCE_FOLDER
set -euo pipefail
. "$(dirname "$0")/common.sh" "$1"
source=$2
icons=$root/usr/share/icons/hicolor

for size in 48 128 256; do
  kind=$(file --brief "$icons/${size}x$size/apps/tolimoza.png")
  [[ "$kind" == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] ||
    fail "the ${size}x$size icon is $kind"
done
kind=$(file --brief "$icons/scalable/apps/tolimoza.svg")
[[ "$kind" == SVG* ]] || fail "the scalable icon is $kind"

differing=$(compare -metric AE "$source/docs/icon.png" "$icons/256x256/apps/tolimoza.png" null: 2>&1) ||
  fail "docs/icon.png differs from the icon in $differing pixels: remake it (target icon)"
echo "icons ok"
