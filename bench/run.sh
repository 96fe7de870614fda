#!/usr/bin/env bash
# The whole run, measured side by side on generated sites:
#   quorvo   - `quorvo --no-cache /auto` (headless), every page read: wall time,
#              CPU time, peak memory;
#   rerun    - `quorvo /auto` again after 1 % of the pages were edited (touched),
#              the titles of the others taken from the cache;
#   options  - `quorvo --no-cache /auto` with every option of the settings on
#              (pages for phones, the feed, the sitemap): what they add;
#   floor    - the floor of the run's work, bench/floor.c: each folder listed
#              once, one stat a name that can be a page or a folder, the pages
#              the walk takes, each of the 600-day window opened relative to its
#              folder and read until its title ends and, a page without a
#              keywords meta, to its end; two threads a processor the
#              process may use, on one queue, the walk
#              and the reads overlapping; nothing written;
#   floor-title - the same, each page read only until its title ends;
# Medians of RUNS runs (default 3), page cache warm. Then, up to SLOW_MAX pages
# (default 100000), a slow disk: bench/slow_open.c preloaded makes each open
# of a page wait 1 ms, as a network disk's round trip does; the bare walk
# (find -printf), the floor with 64 opens at once, the first run (no cache
# yet), the re-run with 1 % edited with and without the cache, and the re-run
# against the walk round by round (RATIO_RUNS rounds, default 9). And the pages a re-run opens, counted by strace.
# Quorvo against the floor round by round too (RATIO_RUNS rounds): the median
# ratio of wall times and of CPU times, and their spread.
# CPUS (a list for taskset, "2" or "2-3") runs everything on those processors.
# Environment: SIZES (default "10000 100000 1000000"), PAGE_BYTES (6000),
# BENCH_DIR (/tmp/quorvo-bench), QUORVO (the program to measure, default
# build/quorvo).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build test time findutils strace >/dev/null
. tests/lib.sh
scripts/build.sh default >/dev/null
sizes="${SIZES:-10000 100000 1000000}"
runs="${RUNS:-3}"
bytes="${PAGE_BYTES:-6000}"
slow_max="${SLOW_MAX:-100000}"
work="${BENCH_DIR:-/tmp/quorvo-bench}"
mkdir -p "$work"
export XDG_CACHE_HOME="$work/xdg-cache"
cc -shared -fPIC -O2 -o "$work/slow_open.so" bench/slow_open.c -ldl
cc -O2 -pthread -o "$work/floor" bench/floor.c
# Everything measured runs on the processors CPUS names, when given.
pin=()
[ -z "${CPUS:-}" ] || pin=(taskset -c "$CPUS")

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
# measure_after BEFORE COMMAND...: runs BEFORE (a command, ":" for none),
# then COMMAND under GNU time, RUNS times; prints the medians "wall cpu
# peak_kb" of COMMAND.
measure_after() {
  local before="$1" out="$work/measure.txt"
  shift
  : > "$out"
  for _ in $(seq "$runs"); do
    $before
    /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "${pin[@]}" "$@" > /dev/null 2>&1 || true
    tail -n 1 "$work/time.txt" >> "$out"
  done
  echo "$(awk '{print $1}' "$out" | median) $(awk '{print $2 + $3}' "$out" | median) $(awk '{print $4}' "$out" | median)"
}
measure() { measure_after : "$@"; }
# Edits one page in a hundred (the list in $work/edited), for a re-run.
edit_pages() { xargs -0 touch < "$work/edited"; }
# Deletes the cache of the site measured, for a first run.
drop_cache() { rm -f "$XDG_CACHE_HOME/quorvo/$(basename "$site")"-*.cache; }


printf '%-9s %-13s %9s %9s %10s %12s\n' pages what wall_s cpu_s peak_MB us_per_page
for pages in $sizes; do
  site="$work/site-$pages-$bytes"
  [ -d "$site" ] || build/make_site "$site" --pages "$pages" --size "$bytes" --seed 7 > /dev/null
  prog="$work/prog"
  mkdir -p "$prog"
  cp "${QUORVO:-build/quorvo}" "$prog/quorvo"
  cp build/meta_r.txt "$prog/"
  settings_file "$prog/quorvo.INI" "$site"
  "$prog/quorvo" /auto 2> /dev/null  # warms the page cache, writes the pages

  # The floor skips the folders the settings of the bench skip (frame).
  floor=("$work/floor" --skip frame --keywords "$site")
  floor_title=("$work/floor" --skip frame "$site")

  # One page in a hundred, edited before each re-run.
  find "$site" -name '*.htm' -print0 | sort -z | awk -v RS='\0' -v ORS='\0' 'NR % 100 == 0' > "$work/edited"
  "$prog/quorvo" /auto 2> /dev/null  # the cache
  read -r q_wall q_cpu q_kb <<< "$(measure "$prog/quorvo" --no-cache /auto)"
  read -r r_wall r_cpu r_kb <<< "$(measure_after edit_pages "$prog/quorvo" /auto)"
  # Every option on, the same program in a folder of its own; its feed and
  # sitemap files are .xml, which the other runs do not take as pages.
  mkdir -p "$work/prog-options"
  cp "$prog/quorvo" "$prog/meta_r.txt" "$work/prog-options/"
  settings_file "$work/prog-options/quorvo.INI" "$site"
  printf 'ADRESSE=https://www.exemple.fr/\r\nMOBILE=1\r\nFLUX=nouveautes.xml\r\nPLAN=sitemap.xml\r\n' \
    >> "$work/prog-options/quorvo.INI"
  read -r o_wall o_cpu o_kb <<< "$(measure "$work/prog-options/quorvo" --no-cache /auto)"
  read -r f_wall f_cpu f_kb <<< "$(measure "${floor[@]}")"
  read -r g_wall g_cpu g_kb <<< "$(measure "${floor_title[@]}")"
  row() { awk -v p="$pages" -v w="$2" -v c="$3" -v k="$4" -v name="$1" \
    'BEGIN { printf "%-9s %-13s %9.2f %9.2f %10.1f %12.1f\n", p, name, w, c, k / 1024, w * 1e6 / p }'; }
  row quorvo "$q_wall" "$q_cpu" "$q_kb"
  row rerun "$r_wall" "$r_cpu" "$r_kb"
  row options "$o_wall" "$o_cpu" "$o_kb"
  row floor "$f_wall" "$f_cpu" "$f_kb"
  row floor-title "$g_wall" "$g_cpu" "$g_kb"
  ratios="quorvo/floor $(awk -v a="$q_wall" -v b="$f_wall" 'BEGIN { printf "%.2f", a / b }')"
  ratios="$ratios  quorvo/floor-title $(awk -v a="$q_wall" -v b="$g_wall" 'BEGIN { printf "%.2f", a / b }')"
  ratios="$ratios  options/quorvo $(awk -v a="$o_wall" -v b="$q_wall" 'BEGIN { printf "%.2f", a / b }')"
  ratios="$ratios  bytes/page $(awk -v k="$q_kb" -v p="$pages" 'BEGIN { printf "%.0f", k * 1024 / p }')"
  echo "          $ratios"
  # Quorvo and the floor in turn, round by round, so that a machine whose
  # speed drifts weighs on both alike: the median ratio and its spread.
  : > "$work/floor-ratios.txt"
  for _ in $(seq "${RATIO_RUNS:-9}"); do
    /usr/bin/time -f "%e %U %S" -o "$work/q.time" "${pin[@]}" "$prog/quorvo" --no-cache /auto > /dev/null 2>&1 || true
    /usr/bin/time -f "%e %U %S" -o "$work/f.time" "${pin[@]}" "${floor[@]}" > /dev/null 2>&1 || true
    echo "$(tail -n 1 "$work/q.time") $(tail -n 1 "$work/f.time")" >> "$work/floor-ratios.txt"
  done
  spread() { sort -n > "$work/sorted.txt"; printf '%.2f (%.2f-%.2f)' "$(median < "$work/sorted.txt")" \
    "$(head -n 1 "$work/sorted.txt")" "$(tail -n 1 "$work/sorted.txt")"; }
  echo "          round by round: quorvo/floor wall $(awk '{print $1 / $4}' "$work/floor-ratios.txt" | spread)," \
    "CPU $(awk '{print ($2 + $3) / ($5 + $6)}' "$work/floor-ratios.txt" | spread)"

  # The pages a re-run opens: openat calls of page files (the replacements
  # the run writes are dot-files ending in .tmp), and all openat calls.
  edit_pages
  strace -f -e trace=openat -o "$work/strace.txt" "$prog/quorvo" /auto 2> /dev/null > /dev/null
  edited=$(tr -cd '\0' < "$work/edited" | wc -c)
  echo "          re-run with $edited pages edited: $(grep -c '\.htm"' "$work/strace.txt") pages opened," \
    "$(grep -c 'openat(' "$work/strace.txt") openat calls in all"

  if [ "$pages" -le "$slow_max" ]; then
    slow=(env LD_PRELOAD="$work/slow_open.so")
    read -r w_wall w_cpu w_kb <<< "$(measure "${slow[@]}" find "$site" -printf '%T@ %p\n')"
    read -r sf_wall sf_cpu sf_kb <<< "$(measure "${slow[@]}" "$work/floor" --threads 64 --skip frame --keywords "$site")"
    read -r s1_wall s1_cpu s1_kb <<< "$(measure_after drop_cache "${slow[@]}" "$prog/quorvo" /auto)"
    read -r sr_wall sr_cpu sr_kb <<< "$(measure_after edit_pages "${slow[@]}" "$prog/quorvo" /auto)"
    read -r sn_wall sn_cpu sn_kb <<< "$(measure_after edit_pages "${slow[@]}" "$prog/quorvo" --no-cache /auto)"
    row slow:find "$w_wall" "$w_cpu" "$w_kb"
    row slow:floor "$sf_wall" "$sf_cpu" "$sf_kb"
    row slow:first "$s1_wall" "$s1_cpu" "$s1_kb"
    row slow:rerun "$sr_wall" "$sr_cpu" "$sr_kb"
    row slow:nocache "$sn_wall" "$sn_cpu" "$sn_kb"
    echo "          slow disk: first/floor with 64 opens at once $(awk -v a="$s1_wall" -v b="$sf_wall" 'BEGIN { printf "%.2f", a / b }')"
    echo "          slow disk: re-run/find $(awk -v a="$sr_wall" -v b="$w_wall" 'BEGIN { printf "%.2f", a / b }')" \
      " re-run without cache/find $(awk -v a="$sn_wall" -v b="$w_wall" 'BEGIN { printf "%.2f", a / b }')"
    # The same ratio round by round, the walk then the re-run, so that a
    # machine whose speed drifts from minute to minute (a shared one) weighs
    # on both alike: the median of RATIO_RUNS rounds, and their spread.
    : > "$work/ratios.txt"
    for _ in $(seq "${RATIO_RUNS:-9}"); do
      /usr/bin/time -f "%e" -o "$work/find.time" "${slow[@]}" find "$site" -printf '%T@ %p\n' > /dev/null 2>&1
      edit_pages
      /usr/bin/time -f "%e" -o "$work/rerun.time" "${slow[@]}" "$prog/quorvo" /auto > /dev/null 2>&1 || true
      echo "$(tail -n 1 "$work/find.time") $(tail -n 1 "$work/rerun.time")" >> "$work/ratios.txt"
    done
    awk '{print $2 / $1}' "$work/ratios.txt" | sort -n > "$work/ratios.sorted"
    echo "          slow disk, round by round: re-run/find median $(median < "$work/ratios.sorted" | xargs printf '%.2f')" \
      "(from $(head -n 1 "$work/ratios.sorted" | xargs printf '%.2f') to $(tail -n 1 "$work/ratios.sorted" | xargs printf '%.2f')," \
      "find median $(awk '{print $1}' "$work/ratios.txt" | median) s, re-run median $(awk '{print $2}' "$work/ratios.txt" | median) s)"
  fi
done
