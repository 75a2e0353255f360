#!/usr/bin/env bash
# The game on a desktop with a window manager: under Xvfb with openbox, the
# main menu's Start is pressed with the keyboard and the table dealt. The
# table writes what it measured (RUMMY_TABLE_REPORT) after the deal; the
# test fails when its client area is not the whole screen (full screen, the
# window manager's title bar and panels out of the way), when the layout is
# not the one for that client area, or when a card, label or button is cut
# off or does not match the game. A forced smaller size is followed too.
#
# Usage: check_desktop_table.sh <rummy program>
# Exit 77 (skipped) when Xvfb or openbox is not installed.
set -u
rummy=$1
for tool in xvfb-run Xvfb openbox xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (scripts/setup installs it)"
    exit 77
  fi
done

fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: screen size, expected client size ("screen" for the whole
# screen), then extra arguments for the game. Writes the report to $work.
run() {
  local screen=$1 want=$2; shift 2
  local name=${screen}${1:+-$1}
  local report="$work/$name.report" data="$work/$name-data"
  mkdir -p "$data"
  # The inner script starts openbox, the game, presses Start (Return on the
  # main menu), waits for the report and ends the game; timeout guards all.
  timeout 150 xvfb-run -a -s "-screen 0 ${screen}x24" bash -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
    report=$1 data=$2 rummy=$3; shift 3
    RUMMY_TABLE_REPORT=$report "$rummy" --data-dir "$data" --seed 7 --display-time 0 \
      --variant 8 "$@" >/dev/null 2>&1 &
    game=$!
    # Past the splash, the main menu takes Return as its Start; pressed
    # again after a while if the first press came too early.
    for tick in $(seq 1 100); do
      sleep 0.5
      if grep -q "^window-misfits" "$report" 2>/dev/null; then break; fi
      case $tick in 12|40|70) xdotool key Return >/dev/null 2>&1 ;; esac
    done
    kill "$game" 2>/dev/null
    sleep 0.3
    kill -9 "$game" 2>/dev/null
    kill "$wm" 2>/dev/null
    wait 2>/dev/null
    exit 0' _ "$report" "$data" "$rummy" "$@" >/dev/null 2>&1
  if ! grep -q "^window-misfits" "$report" 2>/dev/null; then
    echo "$name: the table wrote no report after the deal"
    fail=1
    return
  fi
  local client screenline
  client=$(awk '/^client/ {print $4 "x" $5; exit}' "$report")
  screenline=$(awk '/^screen/ {print $4 "x" $5; exit}' "$report")
  [ "$want" = screen ] && want=$screenline
  if [ "$client" != "$want" ]; then
    echo "$name: the table's client area is $client, not $want"
    fail=1
  fi
  if [ "$want" = "$screenline" ] && ! grep -q "^fullscreen 1" "$report"; then
    echo "$name: the table is not shown full screen"
    fail=1
  fi
  if grep -q "^mismatch\|^misfit" "$report"; then
    echo "$name:"
    grep "^mismatch\|^misfit" "$report" | head -5
    fail=1
  fi
}

run 1366x768 screen
run 1024x768 screen
run 2560x1440 screen
# A forced size smaller than the screen: the window is that size and the
# table is laid out for what the window really shows.
run 1366x768 1000x700 RESOLUTION1000X700

if [ $fail = 0 ]; then echo "the table fills the screen under a window manager; nothing cut off"; fi
exit $fail
