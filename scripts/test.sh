#!/usr/bin/env bash
# Installs what is missing, builds Quindle and runs every test, headless: the test suite, then
# the Windows build with its tests under Wine (scripts/windows.sh; the first run builds Qt for
# Windows, about an hour), then the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer with a leak check of a whole session, then every fuzz target for
# QUINDLE_FUZZ_SECONDS seconds (default 60; 0 leaves the fuzzing out).
#
#   scripts/test.sh [--write-docs]
#
# It changes nothing in the checkout: what it builds goes into the build folders, which git
# ignores. At the end it prints how many seconds each step took, and keeps that table and the
# whole command's time with the figures outside the checkout (scripts/figures.sh); --write-docs
# then writes every figure kept (these and the Windows build's) into docs/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
source "$root/scripts/figures.sh"
write_docs=0
for arg in "$@"; do
    case "$arg" in
        --write-docs) write_docs=1 ;;
        *) echo "usage: scripts/test.sh [--write-docs]" >&2; exit 2 ;;
    esac
done

# Each step's name and seconds, in order. The table is printed at the end, also when a step
# fails, with that step last.
step_names=()
step_seconds=()
running=""
timed() { # name command...
    running="$1"
    running_since=$SECONDS
    shift
    "$@"
    step_names+=("$running")
    step_seconds+=($((SECONDS - running_since)))
    running=""
}
step_table() {
    local i
    printf '| %-48s | %7s |\n' step seconds
    printf '|%s|%s|\n' "--------------------------------------------------" "---------"
    for i in "${!step_names[@]}"; do
        printf '| %-48s | %7d |\n' "${step_names[$i]}" "${step_seconds[$i]}"
    done
    [ -z "$running" ] || printf '| %-48s | %7d |\n' "$running (failed)" $((SECONDS - running_since))
    printf '| %-48s | %7d |\n' "the whole command" "$SECONDS"
}
trap 'echo; echo "test.sh: the steps run, in seconds:"; step_table' EXIT

timed "install what is missing" quindle_install_missing
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"
cd "$root"

# The builds are the presets of CMakePresets.json. Their tests run headless, but for those that
# need X, which CTest runs on a virtual display of their own (the xdisplay fixture).
timed "configure the test build" cmake --preset test
timed "build the test build" cmake --build --preset test -j "$jobs"
timed "run the test suite" ctest --preset test -j "$jobs"

# The Windows build step by step (scripts/windows.sh), on this Linux build.
export QUINDLE_LINUX_BUILD="$root/build-test"
timed "Windows: Qt for Windows" "$root/scripts/windows.sh" qt
timed "Windows: GoogleTest, the program and its tests" "$root/scripts/windows.sh" build
timed "Windows: the tests under Wine, the black box" "$root/scripts/windows.sh" test
timed "Windows: the release zip" "$root/scripts/windows.sh" zip
unset QUINDLE_LINUX_BUILD

# Qt itself is not instrumented, but its allocations are seen: LeakSanitizer stays on for every
# test, with the reports from libraries that are not ours suppressed by name in lsan.supp. The
# slow unwinder follows allocation stacks through Qt, which has no frame pointers, so that the
# names in lsan.supp are found. The leak check of a whole session is among these tests, on the
# offscreen platform and on the virtual display's xcb (leaksession_test, leaksession_test_xcb).
timed "configure the sanitizer build" cmake --preset asan
timed "build the sanitizer build" cmake --build --preset asan -j "$jobs"
timed "run the test suite with the sanitizers" ctest --preset asan -j "$jobs"

fuzz_seconds="${QUINDLE_FUZZ_SECONDS:-60}"
if [ "$fuzz_seconds" -gt 0 ]; then
    timed "fuzzing" "$root/scripts/fuzz.sh" "$fuzz_seconds"
fi

# The step table and the whole command's time, kept outside the checkout; into docs/ only when
# asked.
step_table | figures_record test-steps
awk -v s="$SECONDS" 'BEGIN { printf "The whole test command took %.0f minutes (%d s) the last time it ran here.\n",
    s / 60, s }' | figures_record test-time
[ "$write_docs" -eq 0 ] || figures_write_docs
