# Writes figures a script has just measured into README.md, in place of what stands between the
# lines "<!-- KEY -->" and "<!-- /KEY -->", so that no figure there is copied by hand. Sourced.
#   ... | readme_write KEY
readme_write() {
    local key="$1" readme
    readme="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/README.md"
    local text
    text="$(cat)"
    grep -qx "<!-- $key -->" "$readme" && grep -qx "<!-- /$key -->" "$readme" || {
        echo "readme_write: README.md has no place marked $key" >&2
        return 1
    }
    TEXT="$text" awk -v opening="<!-- $key -->" -v closing="<!-- /$key -->" '
        $0 == opening { print; print ENVIRON["TEXT"]; skip = 1; next }
        $0 == closing { skip = 0 }
        !skip' "$readme" >"$readme.new" && mv "$readme.new" "$readme"
}
