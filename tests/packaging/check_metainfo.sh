#!/usr/bin/env bash
# The AppStream metainfo: valid for appstreamcli without a warning, its newest release the
# program's version, and what it names there: the menu entry, the program, the screenshots
# (published from docs/). Usage: check_metainfo.sh WORK_FOLDER SOURCE_FOLDER
set -euo pipefail
. "$(dirname "$0")/common.sh" "$1"
source=$2

files=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#files[@]} -eq 1 ] && [ -f "${files[0]}" ] || fail "not one metainfo file: ${files[*]}"
metainfo=${files[0]}
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
grep -E '^[EW]:' <<<"$report" && fail "appstreamcli validate has warnings"

id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "$(basename "$metainfo") is not named after $id"
release=$(grep -m1 -o '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
[ "tolimoza $release" = "$("$game" --version)" ] ||
  fail "the newest release in the metainfo is $release, the program is $("$game" --version)"
desktop=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$root/usr/share/applications/$desktop" ] || fail "the metainfo launches $desktop, not installed"
binary=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo")
[ -x "$root/usr/bin/$binary" ] || fail "the metainfo provides $binary, not installed"

images=$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$metainfo")
[ -n "$images" ] || fail "the metainfo shows no screenshot"
for image in $images; do
  [ -f "$source/docs/$(basename "$image")" ] || fail "screenshot $image is not one of docs/"
done
echo "metainfo ok: $id"
