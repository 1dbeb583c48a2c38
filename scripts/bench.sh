#!/usr/bin/env bash
# Builds Quindle with its benchmarks (Release) and prints the performance table: each figure
# beside the baseline it is held against, measured side by side in the same run, the ratio, the
# budget and whether it was met.
#
# Start-up is timed as whole processes (bench/spawnbench): the program, an empty Qt window and a
# window of 157 plain editable QComboBoxes (the toolkit's own floor for the lineup window's lists)
# take turns QUINDLE_BENCH_RUNS times (default 20, medians), headless and on a virtual X display.
# Club choice, opening a lineup (beside the club choice), a pick with the clash check (and the
# same three with stale players marked, beside those without) and the roster window (shown, and
# sorted by a heading) are timed inside one process (bench/uibench), the roster beside an empty
# window of its size shown the same way; the core paths, and the marks of the player slots
# alone, with Google Benchmark (bench/corebench). Run it on an otherwise idle machine: the
# figures are wall times.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
quindle_install_missing

build="$root/build-bench"
runs="${QUINDLE_BENCH_RUNS:-20}"
(cd "$root" && cmake --preset bench >/dev/null && cmake --build --preset bench -j 2 >/dev/null)

# Everything runs in a fresh folder on the same disk as the project: the saves write there.
work="$(mktemp -d "$build/bench-work.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp "$root/demo/bazaplayers.dbm" "$work/"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
log="$work/messages.log" # what Qt says on the way; shown only when a step fails
bin="$build/bench"

step() {
    echo "bench: $1" >&2
    shift
    if ! (cd "$work" && "$@" 2>>"$log"); then
        cat "$log" >&2
        exit 1
    fi
}

step "core paths" "$bin/corebench" --benchmark_repetitions=21 --benchmark_min_time=0.1 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_format=csv >"$work/core.csv"
# The peak memory of one load, as whole processes: the normal database against the oversized
# ones corebench wrote (a sparse 1 GB file, 100 MB of valid rows), which are refused.
step "peak memory of loading" "$bin/spawnbench" "$runs" "$bin/corebench" --load-once bench-players.dbm \
    -- "$bin/corebench" --load-once bench-sparse.dbm -- "$bin/corebench" --load-once bench-rows.dbm \
    >"$work/load-memory.txt"
step "start-up, headless" env QT_QPA_PLATFORM=offscreen \
    "$bin/spawnbench" "$runs" "$bin/uibench" startup -- "$bin/uibench" empty -- "$bin/uibench" lists \
    >"$work/offscreen.txt"
step "club choice and roster, headless" env QT_QPA_PLATFORM=offscreen \
    "$bin/uibench" interact >"$work/interact-offscreen.txt"

# A desktop session has a session bus; without one Qt tries to start one on every start-up.
session=()
command -v dbus-run-session >/dev/null && session=(dbus-run-session --)
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24" "${session[@]}" env QT_QPA_PLATFORM=xcb)
step "start-up, Xvfb" "${xvfb[@]}" \
    "$bin/spawnbench" "$runs" "$bin/uibench" startup -- "$bin/uibench" empty -- "$bin/uibench" lists \
    >"$work/xcb.txt"
step "club choice and roster, Xvfb" "${xvfb[@]}" \
    "$bin/uibench" interact >"$work/interact-xcb.txt"

# The median wall time of a Google Benchmark figure, in microseconds.
core() {
    awk -F, -v a="\"$1_median\"" -v b="\"$1/real_time_median\"" '$1 == a || $1 == b {
        t = $3; u = $5; gsub(/"/, "", u)
        if (u == "ns") t /= 1000; else if (u == "ms") t *= 1000; else if (u == "s") t *= 1e6
        print t }' "$work/core.csv"
}
field() { awk -v n="$2" -v f="$3" 'NR == n { print $f }' "$1"; }
interact() { awk -v name="$2" '$1 == name { print $2 }' "$1"; }

# One line per figure: name, measured, baseline (or -); its unit and budget are in
# bench/budgets.tsv.
{
    echo "start-up to first paint, headless|$(field "$work/offscreen.txt" 1 1)|$(field "$work/offscreen.txt" 2 1)"
    echo "start-up to first paint, Xvfb|$(field "$work/xcb.txt" 1 1)|$(field "$work/xcb.txt" 2 1)"
    echo "start-up, 157 plain QComboBoxes only, headless|$(field "$work/offscreen.txt" 3 1)|$(field "$work/offscreen.txt" 2 1)"
    echo "start-up, 157 plain QComboBoxes only, Xvfb|$(field "$work/xcb.txt" 3 1)|$(field "$work/xcb.txt" 2 1)"
    echo "peak memory of start-up, headless|$(field "$work/offscreen.txt" 1 3)|$(field "$work/offscreen.txt" 2 3)"
    echo "peak memory of start-up, Xvfb|$(field "$work/xcb.txt" 1 3)|$(field "$work/xcb.txt" 2 3)"
    echo "load a 450-row database|$(core BM_LoadDatabase)|$(core BM_ReadDatabaseBytes)"
    echo "load a sparse 1 GB database (refused)|$(core BM_LoadOversizedDatabase/sparse_1GB)|$(core BM_LoadDatabase)"
    echo "load 100 MB of valid rows (refused)|$(core BM_LoadOversizedDatabase/rows_100MB)|$(core BM_LoadDatabase)"
    echo "peak memory of a load, sparse 1 GB|$(field "$work/load-memory.txt" 2 3)|$(field "$work/load-memory.txt" 1 3)"
    echo "peak memory of a load, 100 MB of rows|$(field "$work/load-memory.txt" 3 3)|$(field "$work/load-memory.txt" 1 3)"
    echo "save a lineup (173 lines, fsync)|$(core BM_SaveLineup)|$(core BM_WriteLineupBytes)"
    echo "save among 100,000 other machines' temporaries|$(core BM_SaveAmongLookAlikes/other_machines/100000)|$(core BM_SaveAmongLookAlikes/other_machines/0)"
    echo "save among 100,000 of another user's|$(core BM_SaveAmongLookAlikes/another_user/100000)|$(core BM_SaveAmongLookAlikes/other_machines/0)"
    echo "open a lineup: read and split the file|$(core BM_OpenLineup)|-"
    echo "open a hostile 5.6 MB lineup (refused)|$(core BM_OpenHostileLineup/timeouts_filling_the_file)|$(core BM_OpenLineup)"
    echo "open a hostile line at its longest (refused)|$(core BM_OpenHostileLineup/timeouts_at_their_longest)|$(core BM_OpenLineup)"
    echo "marks of 15 player slots, 5 of them stale|$(core BM_PlayerMarks)|-"
    for platform in offscreen xcb; do
        name=headless
        [ "$platform" = xcb ] && name=Xvfb
        file="$work/interact-$platform.txt"
        echo "club choice, 15 players, $name|$(interact "$file" club15)|-"
        echo "club choice, 15 players picked before, $name|$(interact "$file" club15-picked)|-"
        echo "club choice, 5 of them stale, $name|$(interact "$file" club15-stale)|$(interact "$file" club15-picked)"
        echo "club choice through the list, undo history kept, $name|$(interact "$file" club15-history)|$(interact "$file" club15-picked)"
        echo "club choice, 450 in one club, $name|$(interact "$file" club450)|-"
        echo "pick and clash check, 15 players, $name|$(interact "$file" pick15)|-"
        echo "pick and marks, 5 slots stale, $name|$(interact "$file" pick15-stale)|$(interact "$file" pick15)"
        echo "pick and clash check, 450 players, $name|$(interact "$file" pick450)|-"
        echo "open a lineup, other players, $name|$(interact "$file" open15)|$(interact "$file" club15)"
        echo "open a lineup, every field changed, $name|$(interact "$file" open15-all)|$(interact "$file" club15)"
        echo "open a lineup, 5 players stale, $name|$(interact "$file" open15-stale)|$(interact "$file" open15)"
        echo "open a lineup vs club choice after picks, $name|$(interact "$file" open15)|$(interact "$file" club15-picked)"
        echo "open the largest lineup, $name|$(interact "$file" open-longest)|$(interact "$file" open15)"
        echo "peak memory of that open, $name|$(interact "$file" open-longest-peak-kb)|-"
        echo "undo history after 10,000 club choices, $name|$(interact "$file" history-10000-kb)|-"
        floor="$(interact "$file" window-shown)"
        echo "roster, club not shown before, $name|$(interact "$file" roster15-new)|$floor"
        echo "roster, club shown before, $name|$(interact "$file" roster15)|$floor"
        echo "roster, first showing (creates it), $name|$(interact "$file" roster15-first)|-"
        echo "roster sorted by a heading, $name|$(interact "$file" sort15)|-"
        echo "roster refilled through its club list, $name|$(interact "$file" roster15-list)|-"
    done
} | awk -F'|' -f "$root/scripts/benchtable.awk" "$root/bench/budgets.tsv" -
