#!/usr/bin/env bash
# A virtual X display shared by the tests that need one, set up and ended by CTest around them
# (the xdisplay fixture in tests/CMakeLists.txt):
#
#   scripts/xdisplay.sh start STATE        starts Xvfb (1280x1024, 24 bits, 96 dpi, no window
#                                          manager) on a free display; STATE records it
#   scripts/xdisplay.sh run STATE CMD...   runs CMD on that display with Qt's xcb platform
#   scripts/xdisplay.sh stop STATE         ends it
#
# Xvfb keeps none of CTest's pipes open, so the setup test ends as soon as the display answers.
set -euo pipefail
command="${1:-}" state="${2:-}"
if [ -z "$state" ]; then
    echo "usage: xdisplay.sh start|run|stop STATE [CMD...]" >&2
    exit 2
fi
shift 2

case "$command" in
start)
    rm -f "$state.display"
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp \
        3>"$state.display" </dev/null >"$state.log" 2>&1 &
    echo $! >"$state.pid"
    for _ in $(seq 100); do
        [ -s "$state.display" ] && exit 0
        sleep 0.1
    done
    cat "$state.log" >&2
    echo "xdisplay: Xvfb did not start" >&2
    exit 1
    ;;
run)
    DISPLAY=":$(head -n 1 "$state.display")" QT_QPA_PLATFORM=xcb exec "$@"
    ;;
stop)
    [ -s "$state.pid" ] && kill "$(cat "$state.pid")" 2>/dev/null || true
    rm -f "$state.pid" "$state.display"
    ;;
*)
    echo "xdisplay: unknown command $command" >&2
    exit 2
    ;;
esac
