#!/usr/bin/env bash
# An archive of 100,000 recordings (a minute each, 1,440 a day over 70 days, each with a .gps of
# three fixes; the videos are sparse files): rebuilds its index once with `archive reindex`, then
# times `archive list` of one day and `archive list --near` a place that 55 recordings
# pass (200 m), against the 50 ms each may take, and the day's list against `find` of its folder.
# The last lines are `ratio NAME VALUE` for scripts.
# Usage: bench/archive/index-bench.sh [FOLDER]  (FOLDER is made and removed when not given)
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
archive=$work/archive
vehicle="$archive/Car 1"
if [ "$(find "$vehicle" -name '*.AVI' 2>/dev/null | wc -l)" -ne 100000 ]; then
    echo "Writing 100,000 recordings with their .gps into $vehicle"
    rm -rf "$archive"
    mkdir -p "$vehicle"
    # Each day drives in a cell of its own (3 km apart, 7 by 10), a recording every 55 m.
    awk -v vehicle="$vehicle" 'BEGIN {
        split("31 29 31", days, " ")
        for (i = 0; i < 100000; i++) {
            day = int(i / 1440); minute = i % 1440
            month = 1; date = day + 1
            while (date > days[month]) { date -= days[month]; month++ }
            folder = sprintf("%s/2024-%02d-%02d", vehicle, month, date)
            if (minute == 0) system("mkdir -p \"" folder "\"")
            base = sprintf("%s/2024%02d%02d_%02d%02d00_NOR", folder, month, date,
                           int(minute / 60), minute % 60)
            print base ".AVI"
            lat = 37.40 + (day % 7) * 0.03 + (minute % 40) * 0.0005
            lon = 126.90 + int(day / 7) * 0.03 + int(minute / 40) * 0.0005
            gps = base ".gps"
            printf "QX5 GPS LOG\r\nVERSION 1.0\r\nSTART\r\n" > gps
            for (f = 0; f < 3; f++) {
                la = lat + f * 0.0001
                printf "%d:$GPRMC,%02d%02d%02d.000,A,%02d%07.4f,N,%03d%07.4f,E,21.60,0.0,010124,,,A*00\r\n",
                       f * 20000, int(minute / 60), minute % 60, f * 20, int(la),
                       (la - int(la)) * 60, int(lon), (lon - int(lon)) * 60 > gps
            }
            close(gps)
        }
    }' | xargs -d '\n' truncate -s 2K
    rm -f "$archive/index.sqlite"
fi
if [ ! -f "$archive/index.sqlite" ]; then
    start=$(date +%s.%N)
    "$cli" archive reindex --archive "$archive" 2>/dev/null
    echo "archive reindex of 100,000 recordings: $(echo "$(date +%s.%N) - $start" | bc) s"
fi
# Day 40 drives in cell (5, 5); minute 620 of it lies at row 20, column 15.
day=2024-02-10
near=37.56,127.0575,200

results=$(mktemp)
flock /tmp/karvenna-build.lock hyperfine --warmup 3 --min-runs 20 --export-csv "$results" \
    -n "find of the day" "find '$vehicle/$day' -name '*.AVI' -printf '%s %p\n' >/dev/null" \
    -n "archive list of the day" \
    "'$cli' archive list --from $day --to $day --archive '$archive' >/dev/null" \
    -n "archive list --near" "'$cli' archive list --near $near --archive '$archive' >/dev/null"
echo "recordings the day holds: $("$cli" archive list --from $day --to $day --archive "$archive" | grep -c '"name"')," \
     "that pass within 200 m: $("$cli" archive list --near $near --archive "$archive" | grep -c '"name"')"
awk -F, -v load="$(cut -d' ' -f1-3 /proc/loadavg)" '
    NR == 2 { found = $4 } NR == 3 { day = $4 } NR == 4 { near = $4 }
    END { printf "archive list of a day: %.1f ms (find of its folder %.1f ms), --near: %.1f ms (aim: under 50 ms each; load %s)\n",
                 day * 1000, found * 1000, near * 1000, load
          printf "ratio archive_list_day_vs_find %.2f\n", day / found
          printf "ratio archive_list_day_vs_50ms %.2f\n", day / 0.05
          printf "ratio archive_near_vs_50ms %.2f\n", near / 0.05 }' "$results"
rm -f "$results"
