#!/usr/bin/env bash
# A purchase whose answer is lost: the fake server hands over three potions and takes the money, then
# closes the connection without answering. The player is told to check, the header shows the money the
# server now holds, and the purchase went out once.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

open_dashboard

send_keys l
wait_for "Location services"
send_keys s
wait_for "Shop - Buy"
wait_for "12500 Ǥ"
wait_for "Buy price : 30Ǥ"

send_keys Down Right Right Right
wait_for "< 3 >"
send_keys Enter
wait_for "90Ǥ ?"
curl -fsS -X DELETE "$FAKESERVER_URL/__test/requests" >/dev/null || fail "the request log was not cleared"
curl -fsS -X POST "$FAKESERVER_URL/__test/fault" -H 'Content-Type: application/json' \
  -d '{"method":"POST","path":"/location/merchant/buyItem","drop":true}' >/dev/null || fail "the fake server refused the fault"
send_keys y
wait_for "No answer from Kestrune server: check whether it was done"
wait_for "12410 Ǥ"
capture | grep -qF "Cannot connect" && fail "a lost answer was told as a failed connection"

read -r sent reread <<<"$(curl -fsS "$FAKESERVER_URL/__test/requests" | python3 -c '
import json, sys
log = [r["method"] + " " + r["path"] for r in json.load(sys.stdin)]
post = "POST /location/merchant/buyItem"
first = log.index(post) if post in log else len(log)
print(log.count(post), int("GET /character/info" in log[first + 1:]))')"
[[ "$sent" == 1 ]] || fail "the purchase reached the server $sent times"
[[ "$reread" == 1 ]] || fail "the character was not read again after the purchase"

send_keys Escape
wait_for "Characters"
send_keys C-c
assert_exit_status 0
