# Figures the scripts measure (the test command's time, the Windows build's times and sizes,
# start-up under Wine) are kept outside the checkout, one file a figure in the figures folder,
# so that running the tests changes nothing in the checkout. Only the explicit --write-docs of
# scripts/test.sh or scripts/windows.sh writes them into docs/, each in place of what stands
# between the lines "<!-- KEY -->" and "<!-- /KEY -->" of the page that holds that place, so
# that no figure there is copied by hand. Sourced.
quindle_figures="${QUINDLE_FIGURES:-${XDG_CACHE_HOME:-$HOME/.cache}/quindle-figures}"

# Keeps the text read as the figure KEY, in place of the one kept before.
#   ... | figures_record KEY
figures_record() {
    mkdir -p "$quindle_figures"
    cat >"$quindle_figures/$1.new" && mv "$quindle_figures/$1.new" "$quindle_figures/$1"
}

# Writes every figure kept (or the KEYs named) into the page of docs/ that has its place. A figure
# no page has a place for is an error, and nothing more is written.
#   figures_write_docs [KEY...]
figures_write_docs() {
    local docs keys=("$@") key page
    docs="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/docs"
    if [ ${#keys[@]} -eq 0 ]; then
        [ -d "$quindle_figures" ] || return 0
        for key in "$quindle_figures"/*; do
            [ -f "$key" ] && [[ "$key" != *.new ]] && keys+=("$(basename "$key")")
        done
    fi
    for key in "${keys[@]}"; do
        if [ ! -f "$quindle_figures/$key" ]; then
            echo "figures: no figure $key kept in $quindle_figures" >&2
            return 1
        fi
        page="$(grep -lx -- "<!-- $key -->" "$docs"/*.md | head -n 1 || true)"
        if [ -z "$page" ] || ! grep -qx -- "<!-- /$key -->" "$page"; then
            echo "figures: no page of docs/ has a place marked $key" >&2
            return 1
        fi
        TEXT="$(cat "$quindle_figures/$key")" awk -v opening="<!-- $key -->" -v closing="<!-- /$key -->" '
            $0 == opening { print; print ENVIRON["TEXT"]; skip = 1; next }
            $0 == closing { skip = 0 }
            !skip' "$page" >"$page.new" && mv "$page.new" "$page"
        echo "figures: $key written into docs/$(basename "$page")" >&2
    done
}
