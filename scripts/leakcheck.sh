#!/usr/bin/env bash
# Leak check of a whole headless session: start-up on the demo database, a club chosen, the
# roster shown, a player picked, the lineup saved, both windows closed and deleted
# (tests/ui/leaksession_test.cpp), in the AddressSanitizer build (the asan preset) with
# LeakSanitizer on.
#
# It runs twice: on the offscreen platform, as the test suite does, and on a virtual X display
# (Xvfb) with the xcb platform the program uses on a desktop. Reports from libraries that are not
# ours are suppressed by name in scripts/lsan.supp; the suppressions that matched are listed.
# The test command runs both as part of the asan preset's tests; this runs them alone.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset asan >/dev/null
cmake --build --preset asan -j 2 --target leaksession_test
ctest --preset asan -R '^leaksession_test' -V
echo "leakcheck: no leak outside the suppressions"
