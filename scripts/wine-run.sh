#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, as CTest's emulator and by hand:
#   scripts/wine-run.sh program.exe [arguments]
# Wine passes no QT_* variable on, but WINEQT_* ones as QT_*: QT_QPA_PLATFORM goes through that
# way. A Qt Test program prints nothing to a redirected output under Wine, so with
# QUINDLE_QTEST=1 it writes its report to a file that is shown afterwards.
set -uo pipefail
source "$(dirname "$0")/deps.sh"
export WINEPREFIX="$quindle_wineprefix"
export WINEDEBUG="${WINEDEBUG:--all}"
# No offer to install Mono or Gecko, which nothing here uses.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
[ -n "${QT_QPA_PLATFORM:-}" ] && export WINEQT_QPA_PLATFORM="$QT_QPA_PLATFORM"
[ -n "${QT_SCALE_FACTOR:-}" ] && export WINEQT_SCALE_FACTOR="$QT_SCALE_FACTOR"

if [ "${QUINDLE_QTEST:-0}" = 1 ]; then
    report="$(mktemp --suffix=.txt)"
    wine "$@" -o "$report,txt"
    status=$?
    tr -d '\r' <"$report"
    rm -f "$report"
    exit "$status"
fi
exec wine "$@"
