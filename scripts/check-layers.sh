#!/usr/bin/env bash
# Fails when a source file includes a folder that comes after its own in the
# layer order: util, platform, settings, walk, pages, app, then the front ends
# (gui, terminal: neither includes the other), then main. The fakes of testing/
# are for tests only: no product file includes them.
set -uo pipefail
cd "$(dirname "$0")/.."

rank() {
  case "$1" in
    util) echo 0 ;; platform) echo 1 ;; settings) echo 2 ;; walk) echo 3 ;; pages) echo 4 ;;
    app) echo 5 ;; gui | terminal) echo 6 ;; main) echo 7 ;; testing) echo 6 ;;
    *) echo -1 ;;
  esac
}

status=0
checked=0
for dir in util platform settings walk pages app gui terminal main testing; do
  [ -d "$dir" ] || continue
  own=$(rank "$dir")
  for file in "$dir"/*.h "$dir"/*.cc; do
    [ -f "$file" ] || continue
    checked=$((checked + 1))
    is_test=0
    case "$file" in *_test.cc) is_test=1 ;; esac
    while IFS= read -r line; do
      target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]+"([^/"]+)\/.*/\1/' <<<"$line")
      [ "$target" = "$line" ] && continue  # a header of the same folder or a system header
      [ "$target" = "$dir" ] && continue
      if [ "$target" = testing ]; then
        if [ $is_test -eq 0 ] && [ "$dir" != testing ]; then
          echo "$file: includes test code: $line"
          status=1
        fi
        continue
      fi
      theirs=$(rank "$target")
      if [ "$theirs" -lt 0 ] || [ "$theirs" -ge "$own" ]; then
        echo "$file: $dir may not include $target/: $line"
        status=1
      fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$file")
  done
done
[ $status -eq 0 ] && echo "layers: $checked files, every include looks down"
exit $status
