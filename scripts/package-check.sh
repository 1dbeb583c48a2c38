#!/usr/bin/env bash
# Makes the Debian package of a build and holds it to what a distribution accepts:
#
#   scripts/package-check.sh [build-dir]      build-dir defaults to build-pkg/
#
# - lintian, with the informational tags shown: no error and no warning;
# - appstreamcli: the metainfo file valid on its own and together with the desktop entry and
#   icon it names, as installed (no network, so the screenshots' addresses are not fetched);
# - desktop-file-validate: the desktop entry without error or warning;
# - the package's version is the newest one of its changelog and of the metainfo's releases,
#   and the one the manual page names.
# The package goes into a temporary folder; the build folder is only read.
# Exits 77 (a skipped test for CTest) when one of the tools is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build-pkg}" && pwd)"

for tool in cpack dpkg-deb dpkg-parsechangelog lintian appstreamcli desktop-file-validate; do
    if ! command -v "$tool" >/dev/null; then
        echo "package-check: $tool is missing, nothing checked" >&2
        exit 77
    fi
done

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failed=()

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp" >"$tmp/cpack.log" \
    || { cat "$tmp/cpack.log" >&2; exit 1; }
deb="$(echo "$tmp"/*.deb)"
echo "package-check: $(basename "$deb")"

echo "== lintian"
lintian --display-info --fail-on error,warning "$deb" || failed+=(lintian)

dpkg-deb -x "$deb" "$tmp/root"
share="$tmp/root/usr/share"
echo "== appstreamcli"
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml || failed+=(appstreamcli)
appstreamcli validate-tree --no-net "$tmp/root" || failed+=("appstreamcli validate-tree")

# desktop-file-validate fails only on errors; its warnings count here too.
echo "== desktop-file-validate"
desktop_report="$(desktop-file-validate "$share"/applications/*.desktop 2>&1)" \
    || failed+=(desktop-file-validate)
if [ -n "$desktop_report" ]; then
    echo "$desktop_report"
    [[ "$desktop_report" =~ (error|warning): ]] && failed+=(desktop-file-validate)
fi

echo "== versions"
version="$(dpkg-deb -f "$deb" Version)"
changelog_version="$(zcat "$share/doc/quindle/changelog.gz" \
    | dpkg-parsechangelog -l - -S Version)"
release_version="$(grep -o -m1 '<release version="[^"]*"' "$share"/metainfo/*.metainfo.xml \
    | cut -d'"' -f2)"
manual_version="$(zcat "$share/man/man1/quindle.1.gz" | sed -n 's/^\.TH .* "Quindle \([^"]*\)".*/\1/p')"
echo "package $version, changelog $changelog_version, metainfo $release_version," \
    "manual page $manual_version"
[ "$changelog_version" = "$version" ] || failed+=("changelog version")
[ "$release_version" = "$version" ] || failed+=("metainfo release")
[ "$manual_version" = "$version" ] || failed+=("manual page version")

if [ ${#failed[@]} -gt 0 ]; then
    echo "package-check: failed: ${failed[*]}" >&2
    exit 1
fi
echo "package-check: passed"
