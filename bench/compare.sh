# What the start-up benchmarks share, sourced by them: the timed runs, a program's peak
# memory and the table that judges it against the baseline. Uses $runs, and $work/time.csv
# (written by timed_rounds) with the commands named baseline and TavikApp.

# timed_rounds HYPERFINE_ARGS...: $runs runs of each command, taken in five rounds of the
# commands in turn, so that a machine growing slower or faster while they run weighs on
# every command alike rather than on the one whose runs came then; $work/time.csv holds
# each command's mean over all its runs, in seconds. A program under test may end with its
# own status (the dialog's result): -i.
timed_rounds() {
    local rounds=5 round
    local each=$(((runs + rounds - 1) / rounds))
    echo "== time (hyperfine, $((each * rounds)) runs each in $rounds rounds) =="
    rm -f "$work"/round-*.csv
    for ((round = 1; round <= rounds; round++)); do
        hyperfine -N -i --style none --warmup "$((round == 1 ? 3 : 1))" --runs "$each" \
            --export-csv "$work/round-$round.csv" "$@"
        awk -F, -v round="$round" 'FNR > 1 { line = line sprintf("  %s %.1f ms", $1, $2 * 1000) }
            END { print "round " round ":" line }' "$work/round-$round.csv"
    done
    awk -F, 'FNR > 1 {
            if (!($1 in n)) { names[++k] = $1 }
            sum[$1] += $2; n[$1]++
        }
        END { print "command,mean"; for (i = 1; i <= k; i++) print names[i] "," sum[names[i]] / n[names[i]] }' \
        "$work"/round-*.csv >"$work/time.csv"
}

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
