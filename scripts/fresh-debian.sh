#!/usr/bin/env bash
# Tries the README's two set-up commands on a plain Debian 12: makes a root
# with debootstrap (minbase: the required packages and apt) in the folder it
# is given, installs there only what a developer starts from (a compiler,
# CMake, git, Node.js and npm as Debian has them), copies a clean clone of
# this repository in, runs scripts/run-example.sh, then scripts/test.sh, as a
# fresh machine would, and prints each one's verdict. It takes a while (the
# packages, then every test): run it by hand, as root, on a machine with room
# for a few gigabytes.
#
# The root gets this machine's certificate authorities, name resolution and
# npm settings, as any fresh machine here has them, so that it reaches the
# package registries. The root stays for another try: a second run reuses it
# (the clone is made anew).
#
# Usage: scripts/fresh-debian.sh ROOT_FOLDER [REVISION]   (REVISION: HEAD)
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 ROOT_FOLDER [REVISION]" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "$0: run it as root (debootstrap and chroot)" >&2; exit 2; }
root=$(realpath -m "$1")
revision=${2:-HEAD}
repo=$(cd "$(dirname "$0")/.." && pwd)
started=$SECONDS

"$repo/scripts/install-deps.sh" git
. "$repo/scripts/debian-root.sh"
mounted=()
trap release_root EXIT
debian_root "$root"

echo "== what a developer starts from (Debian's packages)"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  g++ cmake ninja-build git python3 googletest libgtest-dev clang clang-format nodejs npm sudo \
  ca-certificates > "$root.packages.log" 2>&1 || { tail -20 "$root.packages.log"; exit 1; }
in_root update-ca-certificates > /dev/null 2>&1
echo "node $(in_root node --version), npm $(in_root npm --version)"

echo "== a clean clone of $revision"
rm -rf "$root/work/quorvo"
mkdir -p "$root/work"
git clone -q "$repo" "$root/work/quorvo"
git -C "$root/work/quorvo" checkout -q "$(git -C "$repo" rev-parse "$revision")"
git -C "$root/work/quorvo" log --oneline -1

verdicts=()
for command in scripts/run-example.sh scripts/test.sh; do
  log="$root.$(basename "$command" .sh).log"
  echo "== $command (output in $log)"
  from=$SECONDS
  if in_root bash -c "cd /work/quorvo && $command" > "$log" 2>&1; then status=0; else status=$?; fi
  verdict="$command: exit $status in $(((SECONDS - from) / 60)) min $(((SECONDS - from) % 60)) s"
  verdicts+=("$verdict")
  echo "$verdict"
  grep -aE "tests passed|tests failed|^== |passed|FAILED|failed" "$log" | tail -25 || true
done
echo "== verdicts (Debian $(cat "$root/etc/debian_version"), $(((SECONDS - started) / 60)) min in all)"
printf '%s\n' "${verdicts[@]}"
for verdict in "${verdicts[@]}"; do [[ $verdict == *": exit 0 "* ]] || exit 1; done
