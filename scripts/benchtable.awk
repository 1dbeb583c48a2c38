# The performance table from lines "name|measured|baseline|unit|budget kind|budget": the
# measured figure beside its baseline (or "-"), the ratio, and whether the budget was met. The
# unit is ms, us or KB; the budget kind is ratio (at most that many times the baseline), most (at
# most that much, in the unit) or none.
#   ... | awk -F'|' -f scripts/benchtable.awk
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
{
    ratio = ($3 == "-" || $3 == 0) ? "" : sprintf("%.2fx", $2 / $3)
    if ($5 == "ratio") { budget = "<= " $6 "x"; result = $2 / $3 <= $6 ? "pass" : "miss" }
    else if ($5 == "most") {
        budget = "<= " ($4 == "KB" ? $6 / 1024 " MB" : $6 " " $4)
        result = $2 <= $6 ? "pass" : "miss"
    } else { budget = ""; result = "" }
    printf format, $1, show($2, $4), show($3, $4), ratio, budget, result
}
