# shellcheck shell=bash
# What the shell tests (and the scripts that set up a site) share: counting
# checks, and a settings file as the parameters dialog saves it.
# Source it: . "$(dirname "$0")/lib.sh"

passed=0
failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
pass() { passed=$((passed + 1)); }
# expect NAME COMMAND...: passes when the command succeeds. One command: a
# second check joined with && or || would be run, but not counted.
expect() {
  local name="$1"
  shift
  if "$@"; then pass; else fail "$name"; fi
}
# skip WHY: the test cannot run on this machine. Its closing line says
# "skipped: WHY" and it exits with 77, which ctest (the tests' SKIP_RETURN_CODE)
# and scripts/test.sh report as a skip, never as a pass.
skip() {
  echo "skipped: $*"
  exit 77
}
# Prints the count; fails when a check failed.
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" = 0 ]
}

# settings_file FILE BASE [KEY=VALUE...]: the settings of the site in the
# folder BASE, the usual values but for those given (UTF-8 here, written in
# Windows-1252 with CR LF line ends, as the program saves them).
settings_file() {
  local file="$1" base="$2"
  shift 2
  local -A value=([SEARCH]=search.htm [ALL]=all.htm [NEWS]=recent.htm [REPERTOIRE]="$base\\" [AUTORISE]=OUI
    [IMAGES]=1 [FRAME]=0 [JAVA]=1 [SOUND]=1 [PERSO]="" [LIBRE]="" [ACTIF]=0)
  local pair key
  for pair in "$@"; do value[${pair%%=*}]="${pair#*=}"; done
  for key in SEARCH ALL NEWS REPERTOIRE AUTORISE IMAGES FRAME JAVA SOUND PERSO LIBRE ACTIF; do
    printf '%s=%s\r\n' "$key" "${value[$key]}"
  done | iconv -f UTF-8 -t WINDOWS-1252 > "$file"
}
