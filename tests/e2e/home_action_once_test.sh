#!/usr/bin/env bash
# An action whose answer is lost: the fake server carries out a tavern regeneration, then closes the
# connection without answering. The action went out once, it was paid once, the player is told to check,
# and the dashboard shows the money the server now holds.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

open_dashboard
wait_for "12500 Ǥ"
curl -fsS -X POST "$FAKESERVER_URL/__test/fault" -H 'Content-Type: application/json' \
  -d '{"method":"POST","path":"/location/tavern/regen","drop":true}' >/dev/null || fail "the fake server refused the fault"

send_keys "l"
wait_for "Location services"
send_keys "r"
wait_for "No answer from Kestrune server: check whether it was done"
wait_for "12480 Ǥ"

sent="$(curl -fsS "$FAKESERVER_URL/__test/requests" | python3 -c '
import json, sys
print(sum(1 for r in json.load(sys.stdin) if r["method"] == "POST" and r["path"] == "/location/tavern/regen"))')"
[[ "$sent" == 1 ]] || fail "the regeneration reached the server $sent times"
money="$(curl -fsS "$FAKESERVER_URL/__test/world" | python3 -c '
import json, sys
print(next(c["Money"] for c in json.load(sys.stdin)["characters"] if c["ID"] == 1))')"
[[ "$money" == 12480 ]] || fail "the character has $money left, not 12480"

send_keys C-c
assert_exit_status 0
assert_not_alternate
