#!/usr/bin/env bash
# Imports a card of 40 recordings of 100 MB (with their .gps and .gsf) into an empty archive on
# the same disk, side by side with what a careful user would do by hand: `cp` of the same files,
# `sync` of the copies, then `sha256sum` of the copies. The import hashes each file while it
# reads it from the card, puts it on the disk, drops it from the kernel's memory and reads it
# back to compare: the same promise. Three runs each, their medians compared; the last line is
# `ratio import_vs_cp_sha256 VALUE` for scripts.
# Usage: bench/archive/import-bench.sh [FOLDER [COUNT [MB]]]  (FOLDER is made and removed when
# not given; COUNT recordings of MB each, 40 and 100 when not given)
set -euo pipefail
cd "$(dirname "$0")/../.."

bench/build.sh karvenna-cli
cli=$PWD/build/bench/app/karvenna-cli

if [ $# -ge 1 ]; then
    work=$1
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
count=${2:-40}
megabytes=${3:-100}
folder=$work/card/Recordings
mkdir -p "$folder"
files=()
for i in $(seq 1 "$count"); do
    base=20240301_$(printf '%02d%02d' $((10 + i / 60)) $((i % 60)))00_NOR
    files+=("$base.AVI" "$base.gps" "$base.gsf")
    if [ "$(stat -c %s "$folder/$base.AVI" 2>/dev/null || echo 0)" -ne $((megabytes << 20)) ]; then
        head -c "${megabytes}M" /dev/urandom > "$folder/$base.AVI"
        head -c 24K /dev/urandom > "$folder/$base.gps"
        head -c 24K /dev/urandom > "$folder/$base.gsf"
    fi
done
list="${files[*]}"

results=$(mktemp)
# Under the build lock: a build beside it would spoil the figures.
flock /tmp/karvenna-build.lock hyperfine --warmup 1 --runs 3 --export-csv "$results" \
    --prepare "rm -rf '$work/to' '$work/archive' && mkdir '$work/to' && sync" \
    -n "cp + sync + sha256sum" \
    "cd '$folder' && cp $list '$work/to' && cd '$work/to' && sync $list && sha256sum $list >/dev/null" \
    -n "karvenna-cli import" "'$cli' import '$work/card' --archive '$work/archive' >/dev/null 2>&1"
# The CSV's columns: command, mean, stddev, median, ...
awk -F, -v load="$(cut -d' ' -f1-3 /proc/loadavg)" -v count="$count" -v mb="$megabytes" '
    NR == 2 { by_hand = $4 } NR == 3 { imported = $4 }
    END { printf "import of %d recordings of %d MB (median of 3): %.1f s, cp + sync + sha256sum %.1f s (aim: at most 0.9; load %s)\n",
                 count, mb, imported, by_hand, load
          printf "ratio import_vs_cp_sha256 %.2f\n", imported / by_hand }' "$results"
rm -f "$results"
rm -rf "$work/to" "$work/archive"
