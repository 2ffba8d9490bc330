#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test. Non-zero on any failure.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/install-deps"
"$top/scripts/build"
build="${TUNEWRIGHT_BUILD_DIR:-$top/build}"
cd "$build"
. "$top/scripts/test-env"
ctest --output-on-failure --parallel "$(nproc)" "$@"
