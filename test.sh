#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Non-zero on any failure.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/install-deps"
"$top/scripts/build"
build="${TUNEWRIGHT_BUILD_DIR:-$top/build}"
cd "$build"
# Qt warns at every start when this is unset (as under CI); give the tests a private one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR="$(mktemp -d)"
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
# A Qt warning is a failure: objects stopped on the wrong thread, bad connections and
# the like show up only as warnings.
QT_FATAL_WARNINGS=1 QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
