#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every message the program marks for translation has its Spanish in po/es.po, none of them fuzzy
# or left over, with the same %s in each. Usage: check_catalogue.sh SOURCE_DIR WORK_FOLDER
set -euo pipefail
source=$1
work=$2
mkdir -p "$work"
cd "$source"
xgettext --language=C++ --keyword=Translated --keyword=TranslatedLater --from-code=UTF-8 \
  -o "$work/tolimoza.pot" hosts/desktop/*.cpp
msgcmp po/es.po "$work/tolimoza.pot"
msgcmp "$work/tolimoza.pot" po/es.po --use-untranslated 2>/dev/null ||
  { echo "FAIL: po/es.po has messages the program no longer has" >&2; exit 1; }
statistics=$(msgfmt --check --statistics -o /dev/null po/es.po 2>&1)
grep -Eq 'fuzzy|untranslated' <<<"$statistics" && { echo "FAIL: $statistics" >&2; exit 1; }
echo "catalogue ok: $statistics"
