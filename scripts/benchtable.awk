# The performance table from lines "name|measured|baseline" and the budgets in bench/budgets.tsv:
# the measured figure beside its baseline (or "-"), the ratio, and whether the figure's budget
# was met. A figure without a budget row is an error.
#   ... | awk -F'|' -f scripts/benchtable.awk bench/budgets.tsv -
function show(v, unit) {
    if (v == "-") return ""
    if (unit == "KB") return sprintf("%.1f MB", v / 1024)
    if (unit == "us") return sprintf("%.1f us", v)
    return sprintf("%.2f ms", v)
}
BEGIN {
    format = "| %-48s | %11s | %11s | %6s | %9s | %-6s |\n"
    printf "\n" format, "figure", "measured", "baseline", "ratio", "budget", "result"
    printf "|%s|%s|%s|%s|%s|%s|\n", "--------------------------------------------------",
        "-------------", "-------------", "--------", "-----------", "--------"
}
# The budgets, read first: figure, unit, budget kind, budget, tab-separated, after a heading.
FNR == NR {
    if ($0 ~ /^#/ || $0 == "" || ++heading == 1) next
    split($0, b, "\t")
    unit[b[1]] = b[2]; kind[b[1]] = b[3]; limit[b[1]] = b[4]
    next
}
!($1 in unit) {
    printf "benchtable: no budget for \"%s\" in bench/budgets.tsv\n", $1 > "/dev/stderr"
    exit 1
}
{
    u = unit[$1]; k = kind[$1]; l = limit[$1] + 0
    ratio = ($3 == "-" || $3 == 0) ? "" : sprintf("%.2fx", $2 / $3)
    if (k == "ratio") { budget = "<= " limit[$1] "x"; result = $2 / $3 <= l ? "pass" : "miss" }
    else if (k == "most") {
        budget = "<= " (u == "KB" ? l / 1024 " MB" : limit[$1] " " u)
        result = $2 <= l ? "pass" : "miss"
    } else { budget = ""; result = "" }
    printf format, $1, show($2, u), show($3, u), ratio, budget, result
}
