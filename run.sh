#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts Tunewright from build/bin (it reads
# html/ and Help/ beside itself). With --demo it first starts simulated radios
# that Tunewright finds like real ones.
#
#   ./run.sh [--demo] [Tunewright options, e.g. -advanced -showsettings]
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"

demo=0
args=()
for a in "$@"; do
    case "$a" in
        --demo) demo=1 ;;
        -h|--help)
            sed -n '3,7p' "$0" | sed 's/^# \{0,1\}//'
            exit 0 ;;
        *) args+=("$a") ;;
    esac
done

headless=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    headless=1
fi
if [ "$headless" -eq 1 ]; then
    "$top/scripts/install-deps" --run
else
    "$top/scripts/install-deps"
fi

launcher=()
if [ "$headless" -eq 1 ]; then
    if command -v xvfb-run >/dev/null 2>&1; then
        echo "run.sh: no display found; running on a virtual X display (xvfb-run), nothing will be visible." >&2
        launcher=(xvfb-run -a)
    else
        echo "run.sh: no display: neither DISPLAY nor WAYLAND_DISPLAY is set, and xvfb-run could not be installed." >&2
        exit 1
    fi
fi

build="${TUNEWRIGHT_BUILD_DIR:-$top/build}"
mkdir -p "$build"
echo "run.sh: building (log in $build/build.log) ..." >&2
if ! "$top/scripts/build" >"$build/build.log" 2>&1; then
    tail -n 40 "$build/build.log" >&2
    echo "run.sh: the build failed; the whole log is in $build/build.log" >&2
    exit 1
fi

bin="$build/bin"
if [ ! -x "$bin/Tunewright" ]; then
    echo "run.sh: $bin/Tunewright was not built." >&2
    exit 1
fi

simpid=""
simdir=""
cleanup() {
    if [ -n "$simpid" ] && kill -0 "$simpid" 2>/dev/null; then
        kill -TERM "$simpid" 2>/dev/null || true
        wait "$simpid" 2>/dev/null || true
    fi
    if [ -n "$simdir" ]; then
        rm -rf "$simdir"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ "$demo" -eq 1 ]; then
    if [ ! -x "$bin/mirelsim" ]; then
        echo "run.sh: $bin/mirelsim was not built." >&2
        exit 1
    fi
    simdir="$(mktemp -d "${TMPDIR:-/tmp}/tunewright-demo.XXXXXX")"
    # One radio plugged in; the set-up workflows want one radio at a time, so the
    # others wait unplugged until you plug them in.
    radios=(
        "radio1:TQ6620,role=client"
        "radio2:TQ6620,role=server,plugged=no"
        "radio3:HJ5530,role=server,baud=57600,plugged=no"
        "radio4:WN318,role=client,baud=9600,parity=on,plugged=no"
        "radio5:TQ6680,baud=38400,plugged=no"
        # A second and third peer, so the peer networks can be set up too.
        "radio6:TQ6680,plugged=no"
        "radio7:TQ6680,baud=9600,plugged=no"
    )
    simargs=(--dir "$simdir" --image-dir "$simdir/images")
    for r in "${radios[@]}"; do
        simargs+=(--radio "$r")
    done
    "$bin/mirelsim" "${simargs[@]}" </dev/null >"$simdir/mirelsim.out" 2>"$simdir/mirelsim.log" &
    simpid=$!

    for _ in $(seq 1 100); do
        grep -qx ready "$simdir/mirelsim.out" 2>/dev/null && break
        if ! kill -0 "$simpid" 2>/dev/null; then
            echo "run.sh: the radio simulator stopped:" >&2
            cat "$simdir/mirelsim.log" >&2
            exit 1
        fi
        sleep 0.1
    done
    if ! grep -qx ready "$simdir/mirelsim.out"; then
        echo "run.sh: the radio simulator did not get ready." >&2
        exit 1
    fi

    ports=""
    echo "Simulated radios (pseudo-terminals in $simdir):"
    while read -r word name path model baud parity mac; do
        [ "$word" = radio ] || continue
        ports="${ports:+$ports:}$path"
        state="unplugged"
        [ -L "$path" ] && state="plugged in"
        printf '  %-7s %-7s %7s baud, parity %-4s MAC %s  %s\n' "$name" "$model" "$baud" "$parity" "$mac" "$state"
    done <"$simdir/mirelsim.out"
    export TUNEWRIGHT_EXTRA_PORTS="$ports${TUNEWRIGHT_EXTRA_PORTS:+:$TUNEWRIGHT_EXTRA_PORTS}"
    cat <<EOF
Plug radios in and out from another terminal, for example:
  $bin/mirelsim ctl --dir $simdir unplug radio1
  $bin/mirelsim ctl --dir $simdir plug radio2
  $bin/mirelsim ctl --dir $simdir list
Memory snapshots of the radios: $simdir/images/*.prf
The simulator stops when Tunewright exits.
EOF
fi

cd "$bin"
set +e
${launcher[@]+"${launcher[@]}"} ./Tunewright ${args[@]+"${args[@]}"}
status=$?
set -e
exit "$status"
