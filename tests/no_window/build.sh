#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Configures a build without the window in a tree of its own and builds the desktop program alone.
# Usage: build.sh SOURCE TREE JOBS [cmake options...]
set -euo pipefail
source=$1 tree=$2 jobs=$3
shift 3
cmake -S "$source" -B "$tree" -DTOLIMOZA_WINDOW=OFF -DTOLIMOZA_BUILD_TESTS=OFF "$@" >/dev/null
cmake --build "$tree" --target tolimoza -j"$jobs"
