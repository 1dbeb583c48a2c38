# Installs the Debian 12 packages Quindle needs that are not there yet. Sourced by the scripts.
quindle_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev qt6-translations-l10n
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    fonts-wine fontconfig
    xvfb xauth xdotool imagemagick
    lintian appstream desktop-file-utils
    dosfstools fusefat
)

# Installs the packages named, or quindle_packages when none are.
quindle_install_missing() {
    local wanted=("$@") missing=()
    [ ${#wanted[@]} -gt 0 ] || wanted=("${quindle_packages[@]}")
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Where the Windows build keeps what outlives a checkout (Qt for Windows, GoogleTest) and the Wine
# prefix everything Windows runs in, unless WINEPREFIX names another.
quindle_windows_cache="${QUINDLE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quindle-windows}"
quindle_wineprefix="${WINEPREFIX:-$quindle_windows_cache/wineprefix}"

# What the Windows build adds: the MinGW-w64 cross compiler, Wine to run what it builds, and
# the tools to fetch and unpack Debian's own Qt source; Tk's clipboard for the black-box run,
# which reads the status log through it.
quindle_windows_packages=(
    g++-mingw-w64-x86-64-posix wine64 wine fonts-wine dpkg-dev zip
    xvfb xauth xdotool imagemagick python3-tk
)

# Qt for Windows is built from Debian's own qt6-base source package, the same Qt version as the
# build machine's moc, rcc and uic. apt fetches sources only where a deb-src entry names the
# archive: one is added beside each deb entry of the main archive, in a file of its own.
quindle_add_source_entry() {
    local entry=/etc/apt/sources.list.d/quindle-src.sources
    [ -e "$entry" ] && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo tee "$entry" >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
}
