#!/usr/bin/env bash
# Installs what is missing, builds Quindle and runs every test, headless: the test suite, then
# the Windows build with its tests under Wine (scripts/windows.sh; the first run builds Qt for
# Windows, about an hour), then the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer with a leak check of a whole session, then every fuzz target for
# QUINDLE_FUZZ_SECONDS seconds (default 60; 0 leaves the fuzzing out).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
quindle_install_missing
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build-test" -j "$jobs"
ctest --test-dir "$root/build-test" --output-on-failure -j "$jobs"

QUINDLE_LINUX_BUILD="$root/build-test" "$root/scripts/windows.sh"

# Qt itself is not instrumented, but its allocations are seen: LeakSanitizer stays on for every
# test, with the reports from libraries that are not ours suppressed by name in lsan.supp. The
# slow unwinder follows allocation stacks through Qt, which has no frame pointers, so that the
# names in lsan.supp are found.
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUINDLE_SANITIZE=ON
cmake --build "$root/build-asan" -j "$jobs"
ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:fast_unwind_on_malloc=0" \
UBSAN_OPTIONS="print_stacktrace=1" \
LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" \
    ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"
# The whole session once more on a virtual X display, where the program's platform plugin runs.
"$root/scripts/leakcheck.sh"

fuzz_seconds="${QUINDLE_FUZZ_SECONDS:-60}"
if [ "$fuzz_seconds" -gt 0 ]; then
    "$root/scripts/fuzz.sh" "$fuzz_seconds"
fi
