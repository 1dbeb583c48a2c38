#!/usr/bin/env bash
# Installs what is missing, builds Quindle and runs every test, headless: the test suite, then
# the Windows build with its tests under Wine (scripts/windows.sh; the first run builds Qt for
# Windows, about an hour), then the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer with a leak check of a whole session, then every fuzz target for
# QUINDLE_FUZZ_SECONDS seconds (default 60; 0 leaves the fuzzing out).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
source "$root/scripts/readme.sh"
quindle_install_missing
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"
cd "$root"

# The builds are the presets of CMakePresets.json. Their tests run headless, but for those that
# need X, which CTest runs on a virtual display of their own (the xdisplay fixture).
cmake --preset test
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"

QUINDLE_LINUX_BUILD="$root/build-test" "$root/scripts/windows.sh"

# Qt itself is not instrumented, but its allocations are seen: LeakSanitizer stays on for every
# test, with the reports from libraries that are not ours suppressed by name in lsan.supp. The
# slow unwinder follows allocation stacks through Qt, which has no frame pointers, so that the
# names in lsan.supp are found. The leak check of a whole session is among these tests, on the
# offscreen platform and on the virtual display's xcb (leaksession_test, leaksession_test_xcb).
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

fuzz_seconds="${QUINDLE_FUZZ_SECONDS:-60}"
if [ "$fuzz_seconds" -gt 0 ]; then
    "$root/scripts/fuzz.sh" "$fuzz_seconds"
fi

# How long the whole command took, into README.md.
awk -v s="$SECONDS" 'BEGIN { printf "The whole test command took %.0f minutes (%d s) the last time it ran here.\n",
    s / 60, s }' | readme_write test-time
