#!/usr/bin/env bash
# Leak check of a whole headless session: start-up on the demo database, a club chosen, the
# roster shown, a player picked, the lineup saved, both windows closed and deleted
# (tests/ui/leaksession_test.cpp), in the AddressSanitizer build with LeakSanitizer on.
#
# It runs twice: on the offscreen platform, as the test suite does, and on a virtual X display
# (Xvfb) with the xcb platform the program uses on a desktop. Reports from libraries that are not
# ours are suppressed by name in scripts/lsan.supp; the suppressions that matched are listed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-asan"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINDLE_SANITIZE=ON \
    >/dev/null
cmake --build "$build" -j 2 --target leaksession_test

# The slow unwinder follows stacks through Qt and the system libraries, which are built without
# frame pointers, so that a report names every frame.
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=1"
session="$build/tests/ui/leaksession_test"

echo "leakcheck: offscreen"
QT_QPA_PLATFORM=offscreen "$session"
if command -v xvfb-run >/dev/null; then
    echo "leakcheck: xcb on a virtual display"
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$session"
else
    echo "leakcheck: no xvfb-run, the xcb run is left out"
fi
echo "leakcheck: no leak outside the suppressions"
