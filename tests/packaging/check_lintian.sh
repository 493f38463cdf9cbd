#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# lintian --pedantic on the .deb: no error and no warning, and every remark it still makes (info,
# pedantic or experimental) named in packaging/README.md with the reason it stays.
# Usage: check_lintian.sh WORK_FOLDER SOURCE_FOLDER
set -euo pipefail
. "$(dirname "$0")/common.sh" "$1"
source=$2

# CI runs as root, which lintian only warns about.
report=$(lintian --allow-root --pedantic --display-info --display-experimental "$deb" 2>&1) ||
  fail "lintian failed: $report"
faults=$(grep -E '^[EW]: ' <<<"$report" || true)
[ -z "$faults" ] || fail "lintian: $faults"
for tag in $(grep -E '^[IPX]: ' <<<"$report" | awk '{print $3}' | sort -u); do
  grep -q -- "\`$tag\`" "$source/packaging/README.md" ||
    fail "lintian says $tag, which packaging/README.md does not explain: $report"
done
echo "lintian ok${report:+: $(wc -l <<<"$report") remarks explained}"
