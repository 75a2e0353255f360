#!/usr/bin/env bash
# rummy-sim's seats and strength table: unusable --seat arguments end with
# status 2 and a message; a small duplicate table runs clean, rotates every
# style through every seat and names each style once.
set -u
sim=$1
fail=0
expect2() {
  local err
  err=$("$sim" "$@" 2>&1 >/dev/null)
  local got=$?
  if [ "$got" != 2 ]; then
    echo "rummy-sim $*: exit $got, expected 2"; fail=1
  elif ! grep -q '^rummy-sim: ' <<<"$err"; then
    echo "rummy-sim $*: no message"; fail=1
  fi
}
expect2 --seat 1=wizard
expect2 --seat 0=expert
expect2 --seat 7=expert
expect2 --seat x=expert
expect2 --seat expert
expect2 --seat 1=
expect2 --seat 2=cowboy --seat 2=expert
expect2 --variant 1 --seat 3=greedy
expect2 --duplicate --random-rules
expect2 --duplicate --deals 0
out=$("$sim" --variant 1 --seat 1=expert --seat 2=random --duplicate --deals 3 --seed 5 --json)
if [ $? != 0 ]; then echo "duplicate run failed: $out"; fail=1; fi
for want in '"rotations":2' '"games":6,' '"invariant_violations":0' '"invalid_melds":0' \
    '"unfinished_hands":0' '"style":"expert","seats":1,"games":6' '"style":"random","seats":1,"games":6' \
    '"won_ci":[' '"points_ci":[' '"knocks_ci":['; do
  if ! grep -qF -- "$want" <<<"$out"; then echo "duplicate JSON lacks $want: $out"; fail=1; fi
done
# The same seed gives the same table.
again=$("$sim" --variant 1 --seat 1=expert --seat 2=random --duplicate --deals 3 --seed 5 --json)
if [ "$(sed 's/"seconds":[0-9.]*//' <<<"$out")" != "$(sed 's/"seconds":[0-9.]*//' <<<"$again")" ]; then
  echo "duplicate run not reproducible"; fail=1
fi
exit $fail
