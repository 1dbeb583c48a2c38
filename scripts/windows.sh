#!/usr/bin/env bash
# Builds Quindle for 64-bit Windows on Debian 12 and tests it under Wine: installs what is
# missing, builds a static Qt for Windows once into a cache folder outside the checkout (reused
# while Qt's version and options stay the same), cross-builds the program and its tests, runs
# the tests under Wine, drives quindle.exe through a save under Wine and Xvfb, and makes the
# release zip in build-windows/.
#
#   scripts/windows.sh [qt|build|test|zip|bench]... [--write-docs]   (no step: qt build test zip)
#
# What the steps measure (their times, the release's sizes, start-up under Wine) is printed and
# kept in the figures folder outside the checkout (scripts/figures.sh); --write-docs then writes
# every figure kept into docs/windows.md and docs/performance.md. Without it the checkout is left
# as it was.
#
# QUINDLE_WINDOWS_CACHE names the cache folder (default ~/.cache/quindle-windows). A built Qt
# records the path of the toolchain file it was configured with, so that file is copied into
# the cache and used from there. Wine runs in the cache's wineprefix, or in WINEPREFIX where that
# is set (two checkouts testing at once each want their own: a step ends its Wine session).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
source "$root/scripts/figures.sh"
cache="$quindle_windows_cache"
build="$root/build-windows"
jobs="$(nproc)"

qt_version=6.4.2
# Qt is built with only what the program and its tests use: Core, Gui, Widgets and Test, the
# Windows and offscreen platforms (the offscreen one draws with FreeType, Qt's own copy) and
# the Windows style, linked statically with the MinGW runtime so that quindle.exe needs no DLL.
# Debian's source has the tablet library's headers removed. Direct2D stays on: the windows
# platform of Qt 6.4 does not link without it; and it does not compile with OpenGL off unless
# the OpenGL it would load at run time is off too.
qt_options=(
    -DBUILD_SHARED_LIBS=OFF -DFEATURE_static_runtime=ON
    -DCMAKE_BUILD_TYPE=Release -DFEATURE_optimize_size=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF
    -DINPUT_opengl=no
    -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF -DFEATURE_pkg_config=OFF
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF
)
qt_key="$(printf '%s\n' "$qt_version" "${qt_options[@]}" \
    | cat - "$root/cmake/mingw-w64-x86_64.cmake" | sha256sum | cut -c1-12)"
qt_prefix="$cache/qt-$qt_version-$qt_key"

# The Debian version of the qt6-base source that holds Qt $qt_version (bookworm has one).
qt_source_version() {
    apt-cache showsrc qt6-base | sed -n 's/^Version: //p' | grep -m1 "^$qt_version+"
}

# How long each step took the last time it did its work on this machine, kept in the cache, and
# the sentence of docs/windows.md on it made from there and kept with the figures.
record_time() { # step seconds
    mkdir -p "$cache/seconds"
    echo "$2" >"$cache/seconds/$1"
    local text="" step seconds what
    for step in qt googletest build test zip; do
        [ -e "$cache/seconds/$step" ] || continue
        seconds="$(cat "$cache/seconds/$step")"
        case "$step" in
            qt) what="Qt for Windows %s (once; then it comes from the cache)" ;;
            googletest) what="GoogleTest %s" ;;
            build) what="the program, its $(cat "$cache/seconds/programs" 2>/dev/null) test"
                   what="$what programs and the start-up benchmark %s" ;;
            test) what="the tests under Wine and the black-box run %s" ;;
            zip) what="the zip %s" ;;
        esac
        [ -z "$text" ] || text="$text, "
        text="$text$(printf "$what" "$(awk -v s="$seconds" 'BEGIN {
            if (s < 90) printf "%d_s", s; else printf "%.1f_minutes", s / 60 }')")"
    done
    # A figure and its unit stay on one line.
    echo "The steps of \`scripts/windows.sh\` the last time each did its work here: $text." \
        | fold -s -w 96 | sed 's/ *$//; s/_/ /g' | tee /dev/stderr | figures_record windows-times
}

install_missing() {
    quindle_install_missing
    quindle_install_missing "${quindle_windows_packages[@]}"
}

build_qt() {
    [ -e "$qt_prefix/.complete" ] && return 0
    local started=$SECONDS
    quindle_add_source_entry
    # A build that was interrupted goes on where it stopped.
    local work="$cache/qt-build-$qt_key"
    if [ ! -e "$work/source/.unpacked" ]; then
        rm -rf "$work" && mkdir -p "$work"
        (cd "$work" && apt-get source --download-only "qt6-base=$(qt_source_version)" \
            && dpkg-source -x qt6-base_*.dsc source && touch source/.unpacked)
    fi
    mkdir -p "$qt_prefix"
    cp "$root/cmake/mingw-w64-x86_64.cmake" "$qt_prefix/toolchain.cmake"
    cmake -S "$work/source" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        "${qt_options[@]}"
    cmake --build "$work/build" -j "$jobs"
    cmake --install "$work/build"
    # What the release says of Qt: its licences, and which source it was built from.
    mkdir -p "$qt_prefix/licenses"
    cp "$work/source/LICENSES/"*.txt "$qt_prefix/licenses/"
    rm -f "$qt_prefix/licenses/LicenseRef-Qt-Commercial.txt" # the Qt we build is not that one
    qt_source_version >"$qt_prefix/licenses/source-version"
    record_time qt $((SECONDS - started))
    touch "$qt_prefix/.complete"
    rm -rf "$work"
}

# GoogleTest from Debian's own source of it, built with the same toolchain.
gtest_version="$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || true)"
gtest_mark="$qt_prefix/.googletest-$gtest_version"

build_googletest() {
    [ -e "$gtest_mark" ] && return 0
    local started=$SECONDS
    local work="$cache/googletest-build"
    rm -rf "$work"
    # Installed beside Qt, where Qt's toolchain file lets a cross build find packages.
    cmake -S /usr/src/googletest -B "$work" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
    cmake --build "$work" -j "$jobs"
    cmake --install "$work"
    record_time googletest $((SECONDS - started))
    touch "$gtest_mark"
    rm -rf "$work"
}

# A build of the program for this machine: its court picture decoder runs while the Windows
# build is made, its program is the one the black-box run holds quindle.exe against, and its
# process timer runs the start-up benchmark. QUINDLE_LINUX_BUILD names one already made (the
# test command's); else it is made in build-windows/host.
# It is the bench preset's build, which also holds the process timer.
linux_build="${QUINDLE_LINUX_BUILD:-$root/build-bench}"
build_host() { # targets...
    (cd "$root" && cmake --preset bench >/dev/null \
        && cmake --build --preset bench -j "$jobs" --target "$@")
}

build_program() {
    build_googletest
    local started=$SECONDS
    [ -n "${QUINDLE_LINUX_BUILD:-}" ] || build_host rawpicture quindle
    (cd "$root" && QUINDLE_QT_PREFIX="$qt_prefix" QUINDLE_LINUX_BUILD="$linux_build" \
        cmake --preset windows-cross && cmake --build --preset windows-cross -j "$jobs")
    # What the user gets, and what the black-box run drives.
    x86_64-w64-mingw32-strip -o "$build/quindle.exe" "$build/exe/app/quindle.exe"
    mkdir -p "$cache/seconds"
    find "$build/exe/tests" -name '*_test.exe' | wc -l >"$cache/seconds/programs"
    record_time build $((SECONDS - started))
}

# Wine's first process in a fresh wineserver starts background services that inherit the
# output of whatever started it, and would hold CTest's pipe open: they are started first.
start_wine() {
    export WINEPREFIX="$quindle_wineprefix"
    mkdir -p "$cache"
    wineserver -p 2>/dev/null || true # already running: that one is used
    "$root/scripts/wine-run.sh" cmd /c exit </dev/null >/dev/null 2>&1 || true
}

run_tests() {
    start_wine
    (cd "$root" && ctest --preset windows-cross -j "$jobs")
    "$root/scripts/windows-blackbox.sh" "$linux_build" "$build/quindle.exe"
}

# The release: quindle.exe, a README for Windows users, the licence, and Qt's licences
# with where its source comes from, all with Windows line ends.
make_zip() {
    local version name stage
    version="$(sed -n 's/^project(quindle VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
    name="quindle-$version-windows-x64"
    stage="$build/zip/$name"
    rm -rf "$build/zip" && mkdir -p "$stage/licenses"
    cp "$build/quindle.exe" "$stage/"
    # With a byte-order mark, so that every Notepad reads the Russian text as UTF-8.
    { printf '\xEF\xBB\xBF' && sed 's/$/\r/' "$root/packaging/windows/README.txt"; } \
        >"$stage/README.txt"
    sed 's/$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"
    sed -e 's/$/\r/' -e "s/@QT_SOURCE_VERSION@/$(cat "$qt_prefix/licenses/source-version")/" \
        "$root/packaging/windows/Qt.txt" >"$stage/licenses/Qt.txt"
    for licence in "$qt_prefix"/licenses/*.txt; do
        sed 's/$/\r/' "$licence" >"$stage/licenses/Qt-$(basename "$licence")"
    done
    rm -f "$build/$name.zip"
    (cd "$build/zip" && zip -q -9 -r -X "$build/$name.zip" "$name")
    local zip_bytes exe_bytes
    zip_bytes="$(stat -c %s "$build/$name.zip")"
    exe_bytes="$(stat -c %s "$stage/quindle.exe")"
    echo "windows.sh: $build/$name.zip, $zip_bytes bytes (quindle.exe $exe_bytes bytes)"
    awk -v zip="$zip_bytes" -v exe="$exe_bytes" '
        function grouped(n) { s = ""; while (n >= 1000) { s = sprintf(",%03d", n % 1000) s
                              n = int(n / 1000) } return n s }
        BEGIN { printf "The release zip is %.1f MB (%s bytes); the stripped `quindle.exe` in it %.1f MB\n",
                       zip / 1e6, grouped(zip), exe / 1e6
                printf "(%s bytes).\n", grouped(exe) }' | figures_record windows-sizes
}

# Start-up under Wine, as whole processes side by side: the program until its lineup window has
# been painted once, against an empty Qt window built the same way (bench/uibench), 20 turns each
# (QUINDLE_BENCH_RUNS), medians; headless, then on Xvfb with Wine's own display driver. Each
# process is timed from its start to the window shown (uibench --tell-shown, spawnbench
# --to-output): Wine's exit, which takes longer than the start, is no part of start-up. The table
# is kept with the figures, for docs/windows.md.
run_bench() {
    build_host spawnbench
    local results
    results="$(mktemp -d)"
    echo "windows.sh: start-up under Wine, headless" >&2
    QT_QPA_PLATFORM=offscreen "$0" bench-session >"$results/headless.txt"
    echo "windows.sh: start-up under Wine on Xvfb" >&2
    env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1920x1200x24 -dpi 96" "$0" bench-session \
        >"$results/xvfb.txt"
    field() { awk -v n="$2" -v f="$3" 'NR == n { print $f }' "$results/$1.txt"; }
    {
        for display in headless Xvfb; do
            file="${display,,}"
            echo "start-up to window shown under Wine, $display|$(field "$file" 1 1)|$(field "$file" 2 1)"
        done
        for display in headless Xvfb; do
            file="${display,,}"
            echo "peak memory of start-up under Wine, $display|$(field "$file" 1 3)|$(field "$file" 2 3)"
        done
    } | awk -F'|' -f "$root/scripts/benchtable.awk" "$root/bench/budgets.tsv" - \
        | tee /dev/stderr | sed 1d | figures_record windows-bench
    rm -rf "$results"
}

# One side of run_bench, in a Wine session of its own on the display it is given (a session
# started elsewhere takes its screen from there), warmed up by one start first.
bench_session() {
    export WINEPREFIX="$quindle_wineprefix"
    local work uibench=("$root/scripts/wine-run.sh" "$build/exe/bench/uibench.exe")
    work="$(mktemp -d)"
    cp "$root/demo/bazaplayers.dbm" "$work/"
    wineserver -k 2>/dev/null || true
    wineserver -p
    (cd "$work" && "${uibench[@]}" empty >/dev/null 2>&1 \
        && "$root/build-bench/bench/spawnbench" "${QUINDLE_BENCH_RUNS:-20}" --to-output \
            "${uibench[@]}" startup --tell-shown -- "${uibench[@]}" empty --tell-shown)
    wineserver -k
    rm -rf "$work"
}

steps=()
write_docs=0
for arg in "$@"; do
    if [ "$arg" = --write-docs ]; then write_docs=1; else steps+=("$arg"); fi
done
[ ${#steps[@]} -gt 0 ] || steps=(qt build test zip)
for step in "${steps[@]}"; do
    case "$step" in
        qt) install_missing; build_qt ;;
        build) build_program ;;
        test) started=$SECONDS; run_tests; record_time test $((SECONDS - started)) ;;
        zip) started=$SECONDS; make_zip; record_time zip $((SECONDS - started)) ;;
        bench) run_bench ;;
        bench-session) bench_session ;;
        *) echo "windows.sh: unknown step $step" >&2; exit 2 ;;
    esac
done
[ "$write_docs" -eq 0 ] || figures_write_docs
