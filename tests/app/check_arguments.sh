#!/usr/bin/env bash
# The game program refuses unusable arguments with status 2 and a message,
# and answers --help and --version.
set -u
rummy=$1
fail=0
expect() {
  local want=$1; shift
  local err
  err=$("$rummy" "$@" 2>&1 >/dev/null)
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "rummy $*: exit $got, expected $want"; fail=1
  elif [ "$want" = 2 ] && ! grep -q '^rummy: ' <<<"$err"; then
    echo "rummy $*: no message"; fail=1
  fi
}
expect 0 --help
expect 0 --version
expect 2 --bogus
expect 2 --seed
expect 2 --seed abc
expect 2 --quit-after-hands 0
expect 2 --quit-after-hands -3
expect 2 --display-time 6
expect 2 --display-time x
expect 2 RESOLUTION0X768
expect 2 /resolution-5x600
expect 2 RESOLUTION1024
expect 2 --data-dir
expect 2 --variant 12
expect 2 --variant -1
expect 2 --variant
# --help names every option, the data folder and the exit statuses.
help=$("$rummy" --help)
for word in RESOLUTION --seed --autoplay --data-dir --quit-after-hands --display-time --variant \
    --version "Data folder" "Exit status"; do
  if ! grep -q -- "$word" <<<"$help"; then echo "rummy --help does not mention $word"; fail=1; fi
done
# A forced size larger than the screen is cut down to it, with one line.
data=$(mktemp -d)
err=$("$rummy" RESOLUTION99999X99999 --autoplay --quit-after-hands 1 --display-time 0 \
      --seed 2 --data-dir "$data" 2>&1 >/dev/null)
if [ "$(grep -c 'larger than the screen' <<<"$err")" != 1 ]; then
  echo "rummy RESOLUTION99999X99999: no single line about the reduced size: $err"; fail=1
fi
# A forced size below 640 x 480 is raised to it, with one line.
err=$("$rummy" RESOLUTION999X99 --autoplay --quit-after-hands 1 --display-time 0 \
      --seed 2 --data-dir "$data" 2>&1 >/dev/null)
if [ "$(grep -c 'smaller than 640 x 480; the table is 999 x 480' <<<"$err")" != 1 ]; then
  echo "rummy RESOLUTION999X99: no single line about the raised size: $err"; fail=1
fi
rm -rf "$data"
# The refusal of a size names the limits.
err=$("$rummy" RESOLUTION100000X100000 2>&1 >/dev/null)
if ! grep -q 'from 1 to 99999' <<<"$err"; then
  echo "rummy RESOLUTION100000X100000: the message does not name the limit: $err"; fail=1
fi
# Without any screen an unusable argument still ends with status 2 and its
# message, before a window system is asked for; Qt's own options are left
# to Qt.
for args in "--bogus" "--seed abc" "-platform offscreen --bogus"; do
  # shellcheck disable=SC2086
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$rummy" $args 2>&1 >/dev/null)
  got=$?
  if [ "$got" != 2 ] || ! grep -q '^rummy: ' <<<"$err"; then
    echo "rummy $args without a screen: exit $got, message: $err"; fail=1
  fi
done
exit $fail
