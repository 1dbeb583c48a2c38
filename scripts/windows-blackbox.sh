#!/usr/bin/env bash
# quindle.exe as a Windows user meets it, under Wine on a virtual display, held against the
# Linux build driven by the same keys:
#
#   scripts/windows-blackbox.sh [--update] LINUX-BUILD-DIR QUINDLE-EXE
#
# Each program runs alone in a folder holding a copy of the demo database (quindle.exe copied
# there, as a user puts it in the game's folder). Each is driven alike: "ATL" typed into the club
# list, "X" into G1's and G2's player lists (the demo's Xavier Langridge), then a click on
# "сохранить данные". The two ATLdov.dbm files must be byte for byte the same. The Windows
# lineup window as it opens is compared with docs/lineup-window-windows.png as
# scripts/xsession.sh describes (--update writes it instead; look at it before committing it).
# Then each runs in a folder without the database, where its log must name that folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/xsession.sh"
source "$root/scripts/deps.sh"
update=false
if [ "${1:-}" = "--update" ]; then
    update=true
    shift
fi
linux_build="$(cd "$1" && pwd)"
exe="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"

tmp="$(mktemp -d)"
trap xsession_cleanup EXIT

# Wine shrinks a window that, with the frame Windows would give it, is taller than the screen's
# work area (on 1280x1024, to 931x753); a larger screen shows the whole window.
start_xvfb 1920x1200
for side in linux windows; do
    mkdir "$tmp/$side"
    cp "$root/demo/bazaplayers.dbm" "$tmp/$side/"
done
cp "$exe" "$tmp/windows/quindle.exe"

# Types the lineup into the window and saves it: the save button stands at 8,98 in the control
# panel at 0,455.
drive() {
    type_clashing_picks "$1"
    xdotool mousemove --window "$1" 66 565 click 1
}

# Waits until the save has put the lineup file in place (it appears whole, by a rename).
wait_for_lineup() {
    for _ in $(seq 100); do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    echo "windows-blackbox: no $1 was saved" >&2
    return 1
}

stop_app() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}

# The status log's text, through the clipboard: a click into the log (at 218,24 in the control
# panel at 0,455), all of it selected and copied.
read_log() {
    xdotool mousemove --window "$1" 380 520 click 1
    xdotool key ctrl+a ctrl+c
    sleep 0.5
    python3 -c 'import tkinter; r = tkinter.Tk(); r.withdraw(); print(r.clipboard_get())'
}

# Started outside a game's folder (no database beside it) by "$@", a program shows its error
# box and then names the folder and the way to the game in its log; a save lands in that folder,
# and the log names the folder after "состав сохранен". SIDE names the run; the folder the log
# names is FOLDER as that program names it.
check_start_outside() {
    local side="$1" folder="$2"
    shift 2
    (cd "$tmp/$side-outside" && exec "$@") >"$tmp/$side-outside.log" 2>&1 &
    app_pid=$!
    local box window log
    box="$(xsession_wait=120 find_window '^quindle$' "$tmp/$side-outside.log")"
    # The keyboard goes to the window under the pointer (the display has no window manager).
    xdotool mousemove --window "$box" 20 20
    sleep 0.5
    xdotool key Return
    window="$(find_window '^Hoopvale - Quindle' "$tmp/$side-outside.log")"
    sleep 1
    xdotool mousemove --window "$window" 66 565 click 1
    wait_for_lineup "$tmp/$side-outside/выбрать командуdov.dbm"
    sleep 0.5
    log="$(read_log "$window")"
    stop_app
    local line
    for line in "нет базы в папке $folder: укажите папку игры — Ctrl+G" "состав сохранен" \
        "сохранение в папку без базы: $folder"; do
        if ! grep -qxF "$line" <<<"$log"; then
            echo "windows-blackbox: the $side log lacks \"$line\"; it holds:" >&2
            echo "$log" >&2
            failed+=("$side-start-outside")
            return
        fi
    done
    echo "windows-blackbox: started outside a game's folder, the $side log names it"
}

# Nothing of the desktop the script is run from may change the look or the platform.
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_QPA_PLATFORMTHEME \
    QT_STYLE_OVERRIDE

(cd "$tmp/linux" && exec env QT_QPA_PLATFORM=xcb "$linux_build/app/quindle") \
    >"$tmp/linux.log" 2>&1 &
app_pid=$!
window="$(find_window '^Hoopvale - Quindle' "$tmp/linux.log")"
sleep 1
drive "$window"
wait_for_lineup "$tmp/linux/ATLdov.dbm"
stop_app

# Wine's desktop process takes the screen's size from the display it was started on: a Wine
# session started elsewhere (the window tests', with no display) is ended first, and this one
# after the run.
wine_session_end() {
    WINEPREFIX="$quindle_wineprefix" wineserver -k 2>/dev/null || true
}
wine_session_end
(cd "$tmp/windows" && exec "$root/scripts/wine-run.sh" quindle.exe) >"$tmp/windows.log" 2>&1 &
app_pid=$!
# Wine's first start in a new prefix takes a while.
window="$(xsession_wait=120 find_window '^Hoopvale - Quindle' "$tmp/windows.log")"
read -r x y width height < <(xdotool getwindowgeometry --shell "$window" \
    | awk -F= '/^(X|Y|WIDTH|HEIGHT)=/ { printf "%s ", $2 } END { print "" }')
echo "windows-blackbox: the lineup window stands at $x,$y, ${width}x${height}"
capture "${width}x${height}+${x}+${y}" "$tmp/lineup.png"
check_picture lineup-window-windows "$tmp/lineup.png" "$root/docs/lineup-window-windows.png" \
    "$(dirname "$exe")" "$update"
drive "$window"
wait_for_lineup "$tmp/windows/ATLdov.dbm"
sleep 0.5
stop_app
wine_session_end

# Started outside a game's folder, both say so; the Windows build names its folder as Wine
# does (Z:\tmp\...).
mkdir "$tmp/linux-outside" "$tmp/windows-outside"
check_start_outside linux "$tmp/linux-outside" env QT_QPA_PLATFORM=xcb "$linux_build/app/quindle"
cp "$exe" "$tmp/windows-outside/quindle.exe"
check_start_outside windows "$(WINEPREFIX="$quindle_wineprefix" winepath -w "$tmp/windows-outside")" \
    "$root/scripts/wine-run.sh" quindle.exe
wine_session_end

if ! cmp "$tmp/linux/ATLdov.dbm" "$tmp/windows/ATLdov.dbm"; then
    cp "$tmp/linux/ATLdov.dbm" "$(dirname "$exe")/ATLdov-linux.dbm"
    cp "$tmp/windows/ATLdov.dbm" "$(dirname "$exe")/ATLdov-windows.dbm"
    echo "windows-blackbox: the two lineup files differ (kept beside $exe)" >&2
    failed+=(lineup-file)
else
    echo "windows-blackbox: ATLdov.dbm is the same from both builds ($(wc -l <"$tmp/linux/ATLdov.dbm") lines)"
fi
grep -c "Xavier Langridge" "$tmp/windows/ATLdov.dbm" >/dev/null \
    || { echo "windows-blackbox: the saved lineup holds no picked player" >&2; failed+=(picks); }

if [ ${#failed[@]} -gt 0 ]; then
    echo "windows-blackbox: FAILED: ${failed[*]}" >&2
    exit 1
fi
