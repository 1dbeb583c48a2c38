# What the scripts that drive a program on a virtual display share. Sourced; expects $tmp (a
# temporary folder of the caller's, which xsession_cleanup removes) and sets DISPLAY.
#   xsession_require_tools           exits 77 (a skipped test for CTest) unless Xvfb, xdotool
#                                    and ImageMagick are there
#   start_xvfb [SIZE]                a display of its own, 1280x1024 unless SIZE says otherwise,
#                                    96 dpi, no window manager
#   find_window TITLE-REGEX [LOG]    waits for a visible window and prints its id
#   wait_focus WINDOW                waits until WINDOW has the keyboard: keys sent before that
#                                    go to the window that had it, or nowhere
#   capture GEOMETRY OUT             the screen once it has settled, cropped
#   type_clashing_picks WINDOW       types ATL into the lineup window's club list and the same
#                                    player into G1 and G2 (type_club, then type_clashing_players)
#   check_picture NAME SHOT REFERENCE BUILD-DIR UPDATE [LEFT-OUT]   compares with a reference
#                                    picture (or writes it, UPDATE=true), adding NAME to failed[]
#                                    if not; LEFT-OUT, "x0,y0 x1,y1", is a rectangle of the
#                                    picture compared in neither
# A pixel counts as different when a colour channel differs by more than 10%, and a picture
# fails when more than 0.05% of its pixels do. That leaves room for a blinking caret and
# slightly different glyph edges, not for a control that moved: a button one pixel to the side
# changes about 470 pixels of the lineup window, a list one pixel down about 1,200.

xsession_tolerance_per_10000=5
failed=()
xvfb_pid=""
app_pid=""

# Ends the program ($app_pid) and the display, and removes $tmp: the callers' exit trap.
xsession_cleanup() {
    for pid in $app_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$tmp"
}

xsession_require_tools() {
    local tool
    for tool in Xvfb xdotool import compare convert; do
        if ! command -v "$tool" >/dev/null; then
            echo "$(basename "$0"): $tool is missing, nothing checked" >&2
            exit 77
        fi
    done
}

start_xvfb() {
    # Xvfb picks a free display and writes its number once it accepts connections.
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -dpi 96 -nolisten tcp 3>"$tmp/display" \
        2>"$tmp/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$tmp/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$tmp/display" ]; then
        cat "$tmp/xvfb.log" >&2
        echo "$(basename "$0"): Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$(head -n 1 "$tmp/display")"
}

find_window() {
    if ! timeout "${xsession_wait:-30}" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null \
        | head -n 1; then
        [ -n "${2:-}" ] && cat "$2" >&2
        echo "$(basename "$0"): no window '$1' appeared" >&2
        return 1
    fi
}

wait_focus() {
    for _ in $(seq 100); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "$(basename "$0"): window $1 never had the keyboard" >&2
    return 1
}

# Window coordinates: the club list stands at 8,55 in the control panel at 0,455; G1's and G2's
# player lists at 16,16 in their groups at 92,8 and 308,8. X completes to the demo's Xavier
# Langridge in both.
type_clashing_picks() {
    type_club "$1"
    type_clashing_players "$1"
}

type_club() {
    xdotool mousemove --window "$1" 100 520 click 1
    xdotool key ctrl+a
    xdotool type --delay 50 ATL
}

type_clashing_players() {
    local window="$1"
    for x in 176 392; do
        xdotool mousemove --window "$window" "$x" 34 click 1
        xdotool key ctrl+a
        xdotool type --delay 50 X
    done
}

# Takes the screen until two pictures in a row agree, so that the window has finished painting
# (a blinking caret may differ).
capture() {
    local geometry="$1" out="$2" previous="$tmp/previous.png" differ
    rm -f "$previous"
    for _ in $(seq 30); do
        sleep 0.3
        import -window root -crop "$geometry" +repage "$out"
        if [ -f "$previous" ]; then
            differ="$(compare -metric AE -fuzz 10% "$previous" "$out" null: 2>&1 || true)"
            if [ "$(awk '{ printf "%d", $1 }' <<<"$differ")" -le 40 ]; then
                return 0
            fi
        fi
        cp "$out" "$previous"
    done
    echo "$(basename "$0"): the screen did not settle" >&2
    return 1
}

check_picture() {
    local name="$1" shot="$2" reference="$3" build="$4" update="$5" left_out="${6:-}"
    if $update; then
        convert "$shot" -strip -define png:exclude-chunks=date,time "$reference"
        echo "$(basename "$0"): wrote $reference"
        return 0
    fi
    local diff="$build/screenshot-$name-diff.png" kept="$shot" result differ pixels limit
    pixels=$(($(identify -format '%w*%h' "$shot")))
    limit=$((pixels * xsession_tolerance_per_10000 / 10000))
    if [ -f "$reference" ] && [ -n "$left_out" ]; then
        convert "$reference" -fill black -draw "rectangle $left_out" "$tmp/$name-reference.png"
        convert "$shot" -fill black -draw "rectangle $left_out" "$tmp/$name-shot.png"
        reference="$tmp/$name-reference.png"
        shot="$tmp/$name-shot.png"
    fi
    if [ ! -f "$reference" ]; then
        echo "$(basename "$0"): $name: no reference $reference" >&2
        failed+=("$name")
    elif ! result="$(compare -metric AE -fuzz 10% "$reference" "$shot" "$diff" 2>&1)" \
        && ! [[ "$result" =~ ^[0-9.e+]+$ ]]; then
        echo "$(basename "$0"): $name: $result" >&2
        failed+=("$name")
    else
        differ="$(awk '{ printf "%d", $1 }' <<<"$result")"
        echo "$(basename "$0"): $name: $differ of $pixels pixels differ (at most $limit allowed)"
        if [ "$differ" -le "$limit" ]; then
            rm -f "$diff"
            return 0
        fi
        failed+=("$name")
    fi
    cp "$kept" "$build/screenshot-$name.png"
    echo "$(basename "$0"): $name: kept $build/screenshot-$name.png and $diff" >&2
}
