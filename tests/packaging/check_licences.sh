#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The licences in the package: a machine-readable copyright file (python3-debian's strict parse)
# with a paragraph for every licence it names, the GPL by the system's copy, the font's OFL word
# for word as it lies beside the font table; and a Debian changelog of this version, signed by
# the package's maintainer. Usage: check_licences.sh WORK_FOLDER SOURCE_FOLDER
set -euo pipefail
. "$(dirname "$0")/common.sh" "$1"
source=$2
doc=$root/usr/share/doc/tolimoza

# Debian's own Python, which has python3-debian, whatever python3 comes first on PATH.
/usr/bin/python3 - "$doc/copyright" "$source" <<'PYTHON' || fail "the copyright file is not as it should be"
import pathlib
import sys
import warnings

from debian import copyright

warnings.simplefilter("error")  # an unknown field or a format fault is a failure too
path, source = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
with path.open(encoding="utf-8") as text:
    parsed = copyright.Copyright(text, strict=True)
faults = []
texts = {p.license.synopsis: p.license.text for p in parsed.all_license_paragraphs()}
for paragraph in parsed.all_files_paragraphs():
    for name in paragraph.license.synopsis.replace(" or ", " and ").split(" and "):
        if name not in texts:
            faults.append(f"{paragraph.files}: licence {name} has no paragraph of its own")
if "/usr/share/common-licenses/GPL-2" not in texts.get("GPL-2+", ""):
    faults.append("GPL-2+ does not point to /usr/share/common-licenses/GPL-2")
font = parsed.find_files_paragraph("platform/state/font_cp437.cpp")
if font is None or "OFL-1.1" not in font.license.synopsis:
    faults.append("the font table is not under the OFL")
ofl = (source / "platform/state/fonts/OFL-terminus.txt").read_text(encoding="utf-8")
words = lambda text: text.replace("\n.\n", "\n").split()
if words(texts.get("OFL-1.1", "")) != words(ofl):
    faults.append("the OFL text differs from platform/state/fonts/OFL-terminus.txt")
for fault in faults:
    print(f"FAIL: {fault}", file=sys.stderr)
sys.exit(1 if faults else 0)
PYTHON

changelog=$work/changelog
gzip -dc "$doc/changelog.gz" >"$changelog"
field() { dpkg-parsechangelog --file "$changelog" --show-field "$1"; }
[ "$(field Version)" = "$(dpkg-deb --field "$deb" Version)" ] ||
  fail "the changelog's newest entry is $(field Version), the package $(dpkg-deb --field "$deb" Version)"
[ "$(field Maintainer)" = "$(dpkg-deb --field "$deb" Maintainer)" ] ||
  fail "the changelog is signed by $(field Maintainer), the package's maintainer is $(dpkg-deb --field "$deb" Maintainer)"
echo "licences ok; changelog $(field Version) by $(field Maintainer)"
