#!/usr/bin/env bash
# Each program and library finds ours beside it and the rest where the system keeps them:
# its RUNPATH names only $ORIGIN or absolute folders. An empty or relative entry is read
# from the folder a program starts in, where anyone may have put a library.
#   RunPath.sh FILE...
set -euo pipefail
status=0
for file in "$@"; do
    runpath=$(readelf -d "$file" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p')
    rpath=$(readelf -d "$file" | sed -n 's/.*(RPATH).*\[\(.*\)\]$/\1/p')
    if [[ -n $rpath ]]; then
        echo "$file: RPATH [$rpath], which LD_LIBRARY_PATH cannot override" >&2
        status=1
    fi
    [[ -n $runpath ]] || continue
    IFS=: read -r -a entries <<<"$runpath:"
    # The trailing colon keeps an empty last entry, which read would drop.
    for entry in "${entries[@]}"; do
        if [[ $entry != '$ORIGIN' && $entry != '$ORIGIN/'* && $entry != /* ]]; then
            echo "$file: RUNPATH [$runpath] has the entry \"$entry\"" >&2
            status=1
        fi
    done
done
exit $status
