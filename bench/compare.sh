# What the start-up benchmarks share, sourced by them: a program's peak memory and the table
# that judges it against the baseline. Uses $runs, and $work/time.csv written by hyperfine
# with the commands named baseline and TavikApp.

# The median over $runs runs of the command's peak resident memory in KiB.
peak_memory() {
    local i
    for ((i = 0; i < runs; i++)); do
        /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1 || true
        tail -n 1 "$work/rss"
    done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

mean_of() { awk -F, -v name="$1" '$1 == name { print $2 }' "$work/time.csv"; }

# judge TIME_GOAL MEMORY_GOAL BASELINE_MEMORY APP_MEMORY [NAME NAME_MEMORY]...
# Prints the table, with each further command of time.csv shown like for like but not
# judged, and returns 0 when both goals are met, 3 when one is missed.
judge() {
    local others=
    local i
    for ((i = 5; i < $#; i += 2)); do
        local name=${!i} next=$((i + 1))
        others+="$name $(mean_of "$name") ${!next} "
    done
    awk -v tg="$1" -v mg="$2" -v bm="$3" -v am="$4" -v bt="$(mean_of baseline)" \
        -v at="$(mean_of TavikApp)" -v others="$others" '
BEGIN {
    tr = at / bt; mr = am / bm
    printf "\n== result ==\n"
    printf "%-14s %10s %14s\n", "", "mean time", "peak memory"
    printf "%-14s %8.1f ms %11d KiB\n", "baseline", bt * 1000, bm
    printf "%-14s %8.1f ms %11d KiB\n", "TavikApp", at * 1000, am
    printf "%-14s %9.2fx %13.2fx\n", "ratio", tr, mr
    printf "%-14s %9.2fx %13.2fx\n", "goal", tg, mg
    n = split(others, o, " ")
    for (k = 1; k + 2 <= n; k += 3) {
        printf "%-14s %8.1f ms %11d KiB\n", o[k], o[k + 1] * 1000, o[k + 2]
        printf "%-14s %9.2fx %13.2fx   (like for like, not judged)\n", "ratio to it",
            at / o[k + 1], am / o[k + 2]
    }
    met = tr <= tg && mr <= mg
    print met ? "goals met" : "goal missed"
    exit met ? 0 : 3
}'
}
