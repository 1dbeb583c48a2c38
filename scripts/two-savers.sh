#!/usr/bin/env bash
# Two copies of the program saving the same lineup into one folder at the same moments, one of
# them in a PID namespace of its own (as in a sandbox or a container, where the other's process
# ids mean nothing), driven by real clicks on a virtual display:
#
#   scripts/two-savers.sh [build-dir] [rounds] [folder]
#
# build-dir defaults to build/, rounds to 300, folder to a fresh temporary one (give a FAT mount,
# say, to try that file system). Both copies choose ATL and then, each round, their save buttons
# are clicked one right after the other. Meanwhile the lineup file is read over and over and
# compared with the lineup both save. Each copy runs under strace, which counts its saves (the
# renames that put a lineup file in place) and shows every file it removed.
#
# Passes when every click saved (no error box is open at the end, and each copy made as many
# renames as there were rounds), the folder holds nothing but the database and ATLdov.dbm, no
# copy removed a file, and every read of the lineup file found it whole. Needs root (or the
# right to make PID namespaces) for unshare; exits 77 when Xvfb, xdotool, strace or unshare is
# missing or no namespace can be made.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/xsession.sh"
build="$(cd "${1:-$root/build}" && pwd)"
rounds="${2:-300}"

for tool in Xvfb xdotool strace unshare cmp; do
    if ! command -v "$tool" >/dev/null; then
        echo "two-savers: $tool is missing, nothing tried" >&2
        exit 77
    fi
done
if ! unshare --pid --fork --mount-proc true 2>/dev/null; then
    echo "two-savers: no PID namespace can be made here, nothing tried" >&2
    exit 77
fi

tmp="$(mktemp -d)"
trap xsession_cleanup EXIT
folder="${3:-$tmp/folder}"
mkdir -p "$folder"
folder="$(cd "$folder" && pwd)"
rm -f "$folder/bazaplayers.dbm" # FAT through FUSE cannot empty a file
cp "$root/demo/bazaplayers.dbm" "$folder/"
rm -f "$folder/ATLdov.dbm"

start_xvfb 1900x1000
run() {
    cd "$folder"
    exec env -u QT_SCALE_FACTOR -u QT_QPA_PLATFORMTHEME QT_QPA_PLATFORM=xcb "$@"
}
trace="strace -f -qq -e trace=rename,renameat,renameat2,unlink,unlinkat -o"
(run $trace "$tmp/own.trace" "$build/app/quindle") >"$tmp/own.log" 2>&1 &
app_pid=$!
(run unshare --pid --fork --mount-proc $trace "$tmp/other.trace" "$build/app/quindle") \
    >"$tmp/other.log" 2>&1 &
app_pid="$app_pid $!" # both end with the display

# Both windows, once they have stayed for a moment (a window may come and go as one starts).
windows=()
for _ in $(seq 300); do
    mapfile -t found < <(xdotool search --onlyvisible --name '^Hoopvale - Quindle' 2>/dev/null)
    if [ "${#found[@]}" -eq 2 ] && [ "${found[*]}" = "${windows[*]}" ]; then
        break
    fi
    windows=("${found[@]}")
    sleep 0.5
done
if [ "${#windows[@]}" -lt 2 ]; then
    cat "$tmp/own.log" "$tmp/other.log" >&2
    echo "two-savers: the two windows did not appear" >&2
    exit 1
fi
xdotool windowmove "${windows[0]}" 0 0
xdotool windowmove "${windows[1]}" 960 0
sleep 0.5
for window in "${windows[@]}"; do
    # The club list stands at 8,55 in the control panel at 0,455.
    xdotool mousemove --window "$window" 100 520 click 1 key ctrl+a
    xdotool type --delay 30 ATL
    # The completion's list would take the first click.
    sleep 0.3
    xdotool key Escape
done

# The save button stands at 8,98 in the control panel.
save_both() {
    xdotool mousemove --window "${windows[0]}" 66 565 click 1 \
        mousemove --window "${windows[1]}" 66 565 click 1
}
save_both
for _ in $(seq 50); do
    [ -f "$folder/ATLdov.dbm" ] && break
    sleep 0.1
done
sleep 0.5
cp "$folder/ATLdov.dbm" "$tmp/expected"

# Reads the lineup file over and over: every read must find the whole lineup.
(
    reads=0 torn=0 missing=0
    trap 'echo "$reads $torn $missing" >"$tmp/watched"; exit 0' TERM
    while :; do
        if ! cat "$folder/ATLdov.dbm" >"$tmp/read" 2>/dev/null; then
            missing=$((missing + 1))
        elif ! cmp -s "$tmp/read" "$tmp/expected"; then
            torn=$((torn + 1))
            cp "$tmp/read" "$tmp/torn-$torn"
        fi
        reads=$((reads + 1))
    done
) &
watcher_pid=$!
app_pid="$app_pid $watcher_pid"

for _ in $(seq 2 "$rounds"); do
    save_both
    sleep 0.03
done
sleep 1
kill "$watcher_pid"
wait "$watcher_pid" || true
read -r reads torn missing <"$tmp/watched"

open_windows="$(xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r w; do
    xdotool getwindowname "$w"
done | grep -vc '^Hoopvale - Quindle' || true)"
# A call another thread interrupts is split over two lines; a failed rename would open an error
# box.
own_saves="$(grep -c 'rename.*"ATLdov.dbm"' "$tmp/own.trace" || true)"
other_saves="$(grep -c 'rename.*"ATLdov.dbm"' "$tmp/other.trace" || true)"
removals="$(cat "$tmp/own.trace" "$tmp/other.trace" | grep -E 'unlink(at)?\(' | grep -v '= -1' || true)"
strays="$(ls -A "$folder" | grep -vxE 'bazaplayers\.dbm|ATLdov\.dbm' || true)"

echo "two-savers: $rounds rounds in $folder ($(stat -f -c %T "$folder"))"
echo "two-savers: saves: $own_saves by the first copy, $other_saves by the one in its own PID namespace"
echo "two-savers: error boxes or other windows open at the end: $open_windows"
echo "two-savers: files removed: $(grep -c . <<<"$removals" || true)"
echo "two-savers: stray files: ${strays:-none}"
echo "two-savers: reads of the lineup file: $reads, torn $torn, missing $missing"
[ -n "$removals" ] && echo "$removals"
cp "$tmp/own.trace" "$tmp/other.trace" "$build/" # for a closer look
[ "$torn" -gt 0 ] && cp "$tmp"/torn-* "$build/" 2>/dev/null
if [ "$own_saves" -eq "$rounds" ] && [ "$other_saves" -eq "$rounds" ] && [ "$open_windows" -eq 0 ] \
    && [ -z "$removals" ] && [ -z "$strays" ] && [ "$torn" -eq 0 ]; then
    echo "two-savers: passed"
else
    echo "two-savers: FAILED" >&2
    exit 1
fi
