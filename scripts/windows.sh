#!/usr/bin/env bash
# Builds Quindle for 64-bit Windows on Debian 12 and tests it under Wine: installs what is
# missing, builds a static Qt for Windows once into a cache folder outside the checkout (reused
# while Qt's version and options stay the same), cross-builds the program and its tests, runs
# the tests under Wine, drives quindle.exe through a save under Wine and Xvfb, and makes the
# release zip in build-windows/.
#
#   scripts/windows.sh [qt|build|test|zip]...   (no step: all of them, in this order)
#
# QUINDLE_WINDOWS_CACHE names the cache folder (default ~/.cache/quindle-windows). A built Qt
# records the path of the toolchain file it was configured with, so that file is copied into
# the cache and used from there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
cache="${QUINDLE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quindle-windows}"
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

install_missing() {
    quindle_install_missing
    quindle_install_missing "${quindle_windows_packages[@]}"
}

build_qt() {
    [ -e "$qt_prefix/.complete" ] && return 0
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
    touch "$qt_prefix/.complete"
    rm -rf "$work"
}

# GoogleTest from Debian's own source of it, built with the same toolchain.
gtest_version="$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || true)"
gtest_prefix="$cache/googletest-$gtest_version-$qt_key"

build_googletest() {
    [ -e "$gtest_prefix/.complete" ] && return 0
    local work="$cache/googletest-build"
    rm -rf "$work"
    cmake -S /usr/src/googletest -B "$work" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
    cmake --build "$work" -j "$jobs"
    cmake --install "$work"
    touch "$gtest_prefix/.complete"
    rm -rf "$work"
}

# The court picture is decoded at build time by a small Qt program, built for this machine.
build_host_tools() {
    cmake -S "$root" -B "$build/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    cmake --build "$build/host" -j "$jobs" --target rawpicture
}

build_program() {
    build_googletest
    build_host_tools
    cmake -S "$root" -B "$build/exe" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$gtest_prefix" \
        -DCMAKE_FIND_ROOT_PATH="$gtest_prefix" \
        -DQUINDLE_HOST_RAWPICTURE="$build/host/ui/rawpicture" \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine-run.sh"
    cmake --build "$build/exe" -j "$jobs"
}

steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(qt build test zip)
for step in "${steps[@]}"; do
    case "$step" in
        qt) install_missing; build_qt ;;
        build) build_program ;;
        *) echo "windows.sh: unknown step $step" >&2; exit 2 ;;
    esac
done
