#!/usr/bin/env bash
# The tavern's keys spend only while the services menu shows them with their costs: at 40x10 the menu's keys flow
# into its two rows, the night in the tavern with its cost and the regeneration cut away, and "r" sends nothing;
# back at 60x16 every service is on screen and "t" sleeps in the tavern, once.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=60
E2E_HEIGHT=16

# How many times the fake server was asked to do what "$1" names.
sent() {
  curl -fsS "$FAKESERVER_URL/__test/requests" |
    python3 -c 'import json, sys; print(sum(r["method"] + " " + r["path"] == sys.argv[1] for r in json.load(sys.stdin)))' "$1"
}

start_fakeserver
start_client_on_fakeserver
wait_for_login_screen
submit_login "player@example.com" "secret-pass"
wait_for "You mined 12 Copper Ore."

send_keys l
wait_for "t sleep in tavern (cost: 10Ǥ)"
wait_for "r regen HP and MP (cost: 20Ǥ)"
wait_for "m      mailbox"

resize 40 10
wait_for "t sleep in tavern (cost: 10Ǥ) • …"
capture | grep -qF "regen HP and MP" && fail "the regeneration should be cut at 40x10"
send_keys r
# A key that is refused leaves the menu as it was; one that acted would have closed it.
sleep 1
capture | grep -qF "t sleep in tavern (cost: 10Ǥ) • …" || fail "the menu changed after a refused key"
[[ "$(sent "POST /location/tavern/regen")" == 0 ]] || fail "r bought regeneration while cut away"

resize 60 16
wait_for "t sleep in tavern (cost: 10Ǥ)"
send_keys t
wait_for "New respawn location set !"
[[ "$(sent "POST /location/tavern/sleep")" == 1 ]] || fail "t did not sleep in the tavern once"
[[ "$(sent "POST /location/tavern/regen")" == 0 ]] || fail "regeneration was bought"

send_keys C-c
assert_exit_status 0
