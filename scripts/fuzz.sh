#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time, then prints the
# executions and the coverage each reached (libFuzzer's cov: edges and ft: features).
#
#   scripts/fuzz.sh [seconds] [target...]     seconds per target, default 60 (or
#                                             QUINDLE_FUZZ_SECONDS); targets: loader splitter
#                                             intconv cp1251 lineup, default all
#
# Each target starts from its seed corpus in fuzz/corpus/<target>/, which it only reads; what it
# finds goes to build-fuzz/corpus/<target>/ and is kept for the next run. An input that crashes,
# breaks a checked property or runs longer than 10 seconds is saved under build-fuzz/artifacts/
# and makes the script fail.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-${QUINDLE_FUZZ_SECONDS:-60}}"
shift $(($# > 0 ? 1 : 0))
# libFuzzer reads 0 as no limit at all.
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz: the seconds must be a whole number above 0" >&2
    exit 2
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(loader splitter intconv cp1251 lineup)
build="$root/build-fuzz"

(cd "$root" && cmake --preset fuzz >/dev/null \
    && cmake --build --preset fuzz -j 2 --target "${targets[@]/#/fuzz_}")

mkdir -p "$build/artifacts" "$build/logs"

# Runs one target for its time; its log is kept, and a failure leaves a mark beside it.
run_target() {
    local target="$1"
    local corpus="$build/corpus/$target" log="$build/logs/$target.log"
    mkdir -p "$corpus"
    rm -f "$log.failed"
    local options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
                   -artifact_prefix="$build/artifacts/$target-")
    [ -f "$root/fuzz/$target.dict" ] && options+=(-dict="$root/fuzz/$target.dict")
    "$build/fuzz/fuzz_$target" "${options[@]}" "$corpus" "$root/fuzz/corpus/$target" \
        >"$log" 2>&1 || touch "$log.failed"
}

# As many targets at once as there are processors: each runs single-threaded for its time.
jobs="$(nproc 2>/dev/null || echo 1)"
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    echo "fuzz: $target for ${seconds}s"
    run_target "$target" &
done
wait

failed=()
summary=()
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    log="$build/logs/$target.log"
    if [ -e "$log.failed" ]; then
        failed+=("$target")
        tail -n 40 "$log"
    fi
    done_line="$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true)"
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)"
    cov="$(sed -n 's/.* cov: \([0-9]*\) .*/\1/p' <<<"$done_line")"
    ft="$(sed -n 's/.* ft: \([0-9]*\) .*/\1/p' <<<"$done_line")"
    files="$(find "$corpus" -type f | wc -l)"
    summary+=("$(printf '%-9s %12s %8s %6s %7s %8s' "$target" "${runs:-?}" "${rate:-?}" \
        "${cov:-?}" "${ft:-?}" "$files")")
done

printf '%-9s %12s %8s %6s %7s %8s\n' target executions exec/s cov ft corpus
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: FAILED: ${failed[*]} (inputs in $build/artifacts/, logs in $build/logs/)" >&2
    exit 1
fi
