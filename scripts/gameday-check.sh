#!/usr/bin/env bash
# A game day with the real program on a virtual display, by real X input, where a slip must not
# lose anything: last round's ATLdov.dbm (tests/data/lastround-ATLdov.dbm, fifteen ATL players of
# the demo database) is opened with this round's database (the demo's, with one of those players
# moved to BOS and another's position changed) after a change that makes the open ask, and Return
# is pressed on every question; then BOS is typed into the club list, which empties the fifteen
# slots, and one Ctrl+Z off every field brings them back; Ctrl+S saves. Then the opponent is
# scouted: Ctrl+R, BOS typed into the roster's club list, a double click on a BOS player, and
# Ctrl+S again. The lineup file must be untouched by the open and, after each save, byte for
# byte last round's.
#
#   scripts/gameday-check.sh [build-dir]     build-dir defaults to build/
#
# Exits 77 (a skipped test for CTest) when Xvfb or xdotool is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/xsession.sh"
build="$(cd "${1:-$root/build}" && pwd)"
xsession_require_tools
tmp="$(mktemp -d)"
trap xsession_cleanup EXIT
[ -n "${GAMEDAY_KEEP:-}" ] && trap "cp $tmp/*.png $GAMEDAY_KEEP/; xsession_cleanup" EXIT

lastround="$root/tests/data/lastround-ATLdov.dbm"
mkdir "$tmp/game"
cp "$lastround" "$tmp/game/ATLdov.dbm"
# This round's database: the second ATL player now plays for BOS, the third in another position.
LC_ALL=C awk -F'\t' -v OFS='\t' '
    $2 == "ATL" { ++atl; if (atl == 2) $2 = "BOS"; if (atl == 3) $3 = ($3 == "SF" ? "PF" : "SF") }
    { print }' "$root/demo/bazaplayers.dbm" >"$tmp/game/bazaplayers.dbm"

start_xvfb
(cd "$tmp/game" && exec env -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb "$build/app/quindle") \
    >"$tmp/quindle.log" 2>&1 &
app_pid=$!
lineup="$(find_window '^Hoopvale - Quindle' "$tmp/quindle.log")"

fail() {
    echo "gameday-check: $*" >&2
    cat "$tmp/quindle.log" >&2
    exit 1
}
# Waits until `test` holds, for at most 10 seconds.
wait_until() {
    for _ in $(seq 50); do
        if eval "$1"; then return 0; fi
        sleep 0.2
    done
    return 1
}

# A morning's change, then Ctrl+O, the file's name and Return; Return again on the question,
# whose default is to open without saving, since saving would write the very file opened. Each
# window is typed into once it has the keyboard, as a user sees the caret before typing.
type_club "$lineup"
xdotool key ctrl+o
dialog="$(find_window '^открыть состав$' "$tmp/quindle.log")" || fail "no open dialog"
wait_focus "$dialog" || fail "the open dialog never had the keyboard"
xdotool type --delay 30 ATLdov.dbm
xdotool key Return
wait_until 'xdotool search --onlyvisible --name "^открыть состав$" >/dev/null 2>&1; [ $? -ne 0 ]' \
    || fail "the open dialog stayed"
# The question, titled with the program's name, and Return on it once it has the focus.
question="$(find_window '^Quindle$' "$tmp/quindle.log")" || fail "no question before the open"
wait_focus "$question" || fail "the question never had the keyboard"
xdotool key Return
wait_until 'xdotool search --onlyvisible --name "^Quindle$" >/dev/null 2>&1; [ $? -ne 0 ]' \
    || fail "the question stayed"
cmp -s "$tmp/game/ATLdov.dbm" "$lastround" || fail "the open wrote over ATLdov.dbm"
capture 931x907+221+0 "$tmp/opened.png"

# The slip: BOS typed into the club list empties the fifteen slots.
xdotool mousemove --window "$lineup" 100 520 click 1
xdotool key ctrl+a
xdotool type --delay 50 BOS
capture 931x907+221+0 "$tmp/slip.png"
differ="$(compare -metric AE -fuzz 10% "$tmp/opened.png" "$tmp/slip.png" null: 2>&1 || true)"
[ "$(awk '{ printf "%d", $1 }' <<<"$differ")" -gt 1000 ] || fail "BOS changed nothing to be seen"

# One Ctrl+Z with the focus off every field (a click on the court), then Ctrl+S.
xdotool mousemove --window "$lineup" 300 200 click 1
xdotool key ctrl+z
capture 931x907+221+0 "$tmp/undone.png"
# The club list, which has the focus now, aside: the window is as opened.
for shot in opened undone; do
    convert "$tmp/$shot.png" -fill black -draw "rectangle 4,506 216,536" "$tmp/$shot-masked.png"
done
differ="$(compare -metric AE -fuzz 10% "$tmp/opened-masked.png" "$tmp/undone-masked.png" null: 2>&1 || true)"
[ "$(awk '{ printf "%d", $1 }' <<<"$differ")" -le 40 ] \
    || fail "Ctrl+Z did not bring back the lineup as opened ($differ pixels differ)"
# A save puts a new file in the former one's place.
before="$(stat -c %i "$tmp/game/ATLdov.dbm")"
xdotool key ctrl+s
wait_until '[ "$(stat -c %i "$tmp/game/ATLdov.dbm")" != "$before" ]' || fail "Ctrl+S saved nothing"
cmp -s "$tmp/game/ATLdov.dbm" "$lastround" || fail "the saved ATLdov.dbm is not last round's lineup"

# Scouting: the roster by Ctrl+R shows ATL; BOS typed into its club list shows BOS's players
# there, and a double click on one of them picks nothing, as he plays for the opponent. The
# roster stands at 0,423 on this screen, clear of the lineup window's court.
xdotool mousemove --window "$lineup" 300 200 click 1
xdotool key ctrl+r
roster="$(find_window '^ростер ATL$' "$tmp/quindle.log")" || fail "Ctrl+R showed no roster"
# The roster's club list stands at 8,441 below its grid; 60,95 lies in a player's row.
xdotool mousemove --window "$roster" 100 451 click 1
xdotool key ctrl+a
xdotool type --delay 50 BOS
find_window '^ростер BOS$' "$tmp/quindle.log" >/dev/null || fail "the roster did not show BOS"
xdotool mousemove --window "$roster" 60 95 click --repeat 2 --delay 80 1
capture 931x907+221+0 "$tmp/scouted.png"
before="$(stat -c %i "$tmp/game/ATLdov.dbm")"
xdotool mousemove --window "$lineup" 300 200 click 1
xdotool key ctrl+s
wait_until '[ "$(stat -c %i "$tmp/game/ATLdov.dbm")" != "$before" ]' \
    || fail "Ctrl+S after scouting saved nothing"
cmp -s "$tmp/game/ATLdov.dbm" "$lastround" || fail "the opponent's player went into the lineup"
[ "$(ls "$tmp/game" | sort | tr '\n' ' ')" = "ATLdov.dbm bazaplayers.dbm " ] \
    || fail "the game's folder holds $(ls "$tmp/game")"
echo "gameday-check: the lineup opened, emptied by a slip, brought back by Ctrl+Z and saved by Ctrl+S, byte for byte, before and after scouting BOS"
