# shellcheck shell=bash
# Sourced: a plain Debian 12 root made with debootstrap (minbase: the required
# packages and apt), for what must be tried on a fresh system. Needs root.
#   debian_root ROOT   makes the root in ROOT unless one is there, mounts
#                      /proc, /sys and /dev in it (release_root lets them go:
#                      call it on exit), and gives it this machine's certificate
#                      authorities, name resolution, apt sources and npm
#                      settings, as any fresh machine here has them, so that
#                      it reaches the package registries
#   in_root COMMAND... a command in the root, with a login's plain environment
# The debootstrap log goes to ROOT.debootstrap.log.

debian_root() {
  root=$(realpath -m "$1")
  local repo mirror
  repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  "$repo/scripts/install-deps.sh" debootstrap
  # The Debian mirror this machine's apt uses.
  mirror=$(cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2> /dev/null |
             sed -n 's/^URIs: *\(\S*\).*/\1/p; s/^deb \(\[[^]]*\] \)\?\(http\S*\) bookworm .*/\2/p' |
             grep -v security | head -1 || true)
  mirror=${mirror:-http://deb.debian.org/debian}
  if [ ! -e "$root/etc/debian_version" ]; then
    echo "== debootstrap --variant=minbase bookworm $root $mirror"
    mkdir -p "$(dirname "$root")"
    debootstrap --variant=minbase bookworm "$root" "$mirror" > "$root.debootstrap.log" 2>&1 ||
      { tail -20 "$root.debootstrap.log"; return 1; }
  fi
  mounted=()
  _mount_in /proc -t proc proc
  _mount_in /sys -t sysfs sysfs
  _mount_in /dev --bind /dev
  _mount_in /dev/pts --bind /dev/pts
  _mount_in /dev/shm -t tmpfs -o mode=1777 tmpfs
  # What reaches the registries here.
  cp /etc/resolv.conf /etc/hosts "$root/etc/"
  rm -f "$root/etc/apt/sources.list"
  cp -r /etc/apt/sources.list.d "$root/etc/apt/" 2> /dev/null || true
  [ ! -e /etc/apt/sources.list ] || cp /etc/apt/sources.list "$root/etc/apt/"
  local conf npmrc
  for conf in /etc/apt/apt.conf.d/*; do
    case "$(basename "$conf")" in docker-*|*packagekit*|*appstream*|*postgresql*) ;; *) cp "$conf" "$root/etc/apt/apt.conf.d/" ;; esac
  done
  mkdir -p "$root/usr/local/share/ca-certificates" "$root/usr/etc"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/" 2> /dev/null || true
  for npmrc in /etc/npmrc /usr/etc/npmrc /root/.npmrc; do
    [ ! -e "$npmrc" ] || cp "$npmrc" "$root$npmrc"
  done
}

release_root() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2> /dev/null || true; done
  mounted=()
}

_mount_in() {  # _mount_in TARGET MOUNT-ARGS...
  local target="$root$1"
  shift
  mkdir -p "$target"
  mountpoint -q "$target" || { mount "$@" "$target"; mounted+=("$target"); }
}

in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}
