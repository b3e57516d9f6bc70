# Sourced by scripts/test-windows-desktop and scripts/test-windows-installer: an X display of
# their own (Xvfb with openbox, as on a desktop), a fresh wine prefix on it, Linux tally-sims on
# 127.0.0.1, and a look at a window as the screen shows it. Everything started here is stopped on
# exit. Needs: $sim (tally-sim), $gen (dms-demo), $pictures (where grabs go).
# Sets: $work (scratch folder), DISPLAY, WINEPREFIX; wd_start_sim sets $port.

work=$(mktemp -d)
wd_pids=()
wd_cleanup() {
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k 2>/dev/null || true; fi
  for pid in "${wd_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${wd_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap wd_cleanup EXIT

wine=$(command -v wine || echo /usr/lib/wine/wine64)
export WINEDEBUG=-all
# No Mono or Gecko: a fresh prefix would ask to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# wine reads command lines and environment in the locale's character set.
export LC_ALL=C.UTF-8

fail() {
  echo "$0: $*" >&2
  exit 1
}

# The path as a Windows program sees it: wine shows / as drive Z:.
windows_path() {
  local path=${1//\//\\}
  echo "Z:$path"
}

wd_start_display() {
  local number_file="$work/display"
  Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$number_file" 2>"$work/xvfb.log" &
  wd_pids+=($!)
  for _ in $(seq 1 100); do
    [ -s "$number_file" ] && break
    sleep 0.1
  done
  [ -s "$number_file" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$number_file")"
  openbox >"$work/openbox.log" 2>&1 &
  wd_pids+=($!)
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "openbox did not start: $(cat "$work/openbox.log")"
}

wd_start_prefix() {
  export WINEPREFIX="$work/wine"
  "$wine" wineboot --init >"$work/wineboot.log" 2>&1 || fail "wineboot failed: $(tail -5 "$work/wineboot.log")"
  wineserver -w
}

# wd_start_sim NAME [tally-sim options...]: a tally-sim of its own for the demo company.
wd_start_sim() {
  local name=$1 log
  shift
  log="$work/sim-$name.log"
  "$sim" --port 0 --company "Zentrail Demo Traders" "$@" >"$log" 2>&1 &
  wd_pids+=($!)
  port=""
  for _ in $(seq 1 100); do
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log" | head -n 1)
    [ -n "$port" ] && return 0
    sleep 0.1
  done
  fail "tally-sim did not start: $(cat "$log")"
}

# wd_config FILE DATABASE: settings for the demo database and the latest tally-sim.
wd_config() {
  mkdir -p "$(dirname "$1")"
  printf 'SERVER:127.0.0.1\r\nPORT:%s\r\nCOMPANY:Zentrail Demo Traders\r\nSQL_ODBC:%s\r\nLEDGER_ID:YES\r\n' \
    "$port" "$2" >"$1"
}

# wd_window TITLE [SECONDS]: the id of the visible window named exactly TITLE, once it is there.
wd_window() {
  local id=""
  for _ in $(seq 1 $((${2:-60} * 5))); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && break
    sleep 0.2
  done
  [ -n "$id" ] || fail "no window '$1' came on the screen"
  echo "$id"
}

# wd_painted ID NAME: waits until the window, grabbed from the screen by its id, shows more than
# one colour; the grab is kept as $pictures/NAME.png.
wd_painted() {
  local id=$1 name=$2 colours=0 grab="$work/$2.xwd"
  mkdir -p "$pictures"
  for _ in $(seq 1 60); do
    if xwd -silent -id "$id" >"$grab" 2>/dev/null; then
      colours=$(identify -format '%k' "xwd:$grab" 2>/dev/null || echo 0)
      [ "$colours" -gt 1 ] && break
    fi
    sleep 0.5
  done
  [ -s "$grab" ] && /usr/bin/convert "xwd:$grab" "$pictures/$name.png" 2>/dev/null || true
  [ "$colours" -gt 1 ] || fail "$name did not paint: its window shows $colours colour(s)"
  echo "$name painted ($colours colours): $pictures/$name.png"
}

# wd_stop PID: ends a program started under wine in the background, with every Windows process of
# the prefix, and waits for it (a bare `wait` would wait for the display and the tally-sims too).
wd_stop() {
  kill "$1" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
