#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The AppStream metainfo: valid for appstreamcli --pedantic without a warning, its newest release
# the program's version, with a licence, a developer and a content rating, and what it names
# there: the menu entry, the program, the screenshots (docs/ pictures, installed in the package
# and listed at the release's address). Usage: check_metainfo.sh WORK_FOLDER SOURCE_FOLDER
set -euo pipefail
. "$(dirname "$0")/common.sh" "$1"
source=$2

files=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#files[@]} -eq 1 ] && [ -f "${files[0]}" ] || fail "not one metainfo file: ${files[*]}"
metainfo=${files[0]}
report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
grep -E '^[EW]:' <<<"$report" && fail "appstreamcli validate has warnings"

id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "$(basename "$metainfo") is not named after $id"
release=$(grep -m1 -o '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
[ "tolimoza $release" = "$("$game" --version)" ] ||
  fail "the newest release in the metainfo is $release, the program is $("$game" --version)"
desktop=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$root/usr/share/applications/$desktop" ] || fail "the metainfo launches $desktop, not installed"
binary=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo")
[ -x "$root/usr/games/$binary" ] || fail "the metainfo provides $binary, not installed"

for tag in project_license developer_name content_rating; do
  grep -q "<$tag[ >]" "$metainfo" || fail "the metainfo has no $tag"
done

release_url=$(sed -n '/<release /,/<\/release>/s|.*<url>\(.*\)</url>.*|\1|p' "$metainfo" | head -n1)
[[ "$release_url" == https://*/$release ]] || fail "release $release has no address of its own: $release_url"
images=$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$metainfo")
[ -n "$images" ] || fail "the metainfo shows no screenshot"
for image in $images; do
  name=$(basename "$image")
  [ "$image" = "$release_url/screenshots/$name" ] || fail "screenshot $image is not at $release_url"
  cmp -s "$root/usr/share/tolimoza/screenshots/$name" "$source/docs/$name" ||
    fail "the package's screenshots/$name is not docs/$name"
done
echo "metainfo ok: $id"
