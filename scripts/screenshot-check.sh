#!/usr/bin/env bash
# Starts the installed program on a virtual display, as a user would start it from its menu
# entry, and compares what it shows with the reference pictures in docs/:
#
#   scripts/screenshot-check.sh [--update] [build-dir]     build-dir defaults to build/
#
# The program is installed from build-dir into a temporary prefix and run as `quindle` (the
# desktop entry's command) from that prefix's bin/, in a temporary folder holding a copy of the
# demo database, on its own Xvfb display with no window manager, so the lineup window's client
# area stands at 221,0 of the screen. Five pictures are taken, each compared with its namesake
# in docs/:
#   lineup-window         the lineup window as it opens (931x907 at 221,0);
#   roster-window         the roster window after "ATL" is typed into the club list and
#                         "ростер команды" is clicked;
#   roster-window-sorted  the same after a click on its heading "пас";
#   lineup-window-clash   the lineup window, raised over the roster window, after the same player
#                         is typed into G1 and G2, which are marked;
#   roster-window-lineup  the roster window brought to the front again by "ростер команды": the
#                         row of that player ticked.
# Pictures are compared as scripts/xsession.sh describes; a failed picture is kept as
# build-dir/screenshot-<name>.png beside its difference, build-dir/screenshot-<name>-diff.png.
#
# --update writes the pictures to docs/ instead; look at them before committing them.
# Exits 77 (a skipped test for CTest) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/xsession.sh"
update=false
if [ "${1:-}" = "--update" ]; then
    update=true
    shift
fi
build="$(cd "${1:-$root/build}" && pwd)"

xsession_require_tools

tmp="$(mktemp -d)"
trap xsession_cleanup EXIT

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
mkdir "$tmp/work"
cp "$root/demo/bazaplayers.dbm" "$tmp/work/"

start_xvfb

# Nothing of the desktop the script is run from may change the look: no scaling, no platform
# theme, the xcb platform even where the tests run offscreen.
(
    cd "$tmp/work"
    export PATH="$tmp/prefix/bin:$PATH"
    if [ "$(command -v quindle)" != "$tmp/prefix/bin/quindle" ]; then
        echo "screenshot-check: quindle was not installed to $tmp/prefix/bin" >&2
        exit 1
    fi
    exec env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI \
        -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE -u XDG_CURRENT_DESKTOP \
        -u DESKTOP_SESSION QT_QPA_PLATFORM=xcb quindle
) >"$tmp/quindle.log" 2>&1 &
app_pid=$!

# Compares a picture with its reference in docs/, or replaces the reference with --update. The
# roster window's club list below the grid (204x21 at 8,441), which the references predate, is
# compared in none of them: the window around it must look as designed.
check() {
    check_picture "$1" "$2" "$root/docs/$1.png" "$build" "$update" "${3:-}"
}
roster_list="8,441 211,461"

lineup="$(find_window '^Hoopvale - Quindle' "$tmp/quindle.log")"
capture 931x907+221+0 "$tmp/lineup.png"
check lineup-window "$tmp/lineup.png"

# The roster before any player is picked: a picked player's row is ticked.
type_club "$lineup"
# The team-roster button stands at 8,24 in the control panel at 0,455.
xdotool mousemove --window "$lineup" 66 491 click 1
roster="$(find_window '^ростер ATL$' "$tmp/quindle.log")"
# Where the roster window stands now: without a window manager it may be moved as it is raised.
roster_geometry() {
    xdotool getwindowgeometry --shell "$roster" \
        | awk -F= '/^(X|Y|WIDTH|HEIGHT)=/ { v[$1] = $2 } END { printf "%sx%s+%s+%s\n", v["WIDTH"], v["HEIGHT"], v["X"], v["Y"] }'
}
capture "$(roster_geometry)" "$tmp/roster.png"
check roster-window "$tmp/roster.png" "$roster_list"

# The heading "пас" is the grid's third column: 8 + 131 + 41 pixels in, 25 high.
xdotool mousemove --window "$roster" 200 20 click 1
capture "$(roster_geometry)" "$tmp/roster-sorted.png"
check roster-window-sorted "$tmp/roster-sorted.png" "$roster_list"

# Without a window manager the lineup window is raised by hand, over the roster window.
xdotool windowraise "$lineup"
type_clashing_players "$lineup"
capture 931x907+221+0 "$tmp/lineup-clash.png"
check lineup-window-clash "$tmp/lineup-clash.png"

xdotool mousemove --window "$lineup" 66 491 click 1
capture "$(roster_geometry)" "$tmp/roster-lineup.png"
check roster-window-lineup "$tmp/roster-lineup.png" "$roster_list"

if [ ${#failed[@]} -gt 0 ]; then
    echo "screenshot-check: FAILED: ${failed[*]}" >&2
    exit 1
fi
