#!/usr/bin/env bash
# Listing an item for auction: the confirmation names the tax, "no" sends nothing, "yes" lists it;
# the listing shows under manage and is withdrawn there.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

listings() { curl -fsS "$FAKESERVER_URL/__test/requests" | grep -c '/auction/start' || true; }

open_dashboard

send_keys l
wait_for "Location services"
send_keys a
wait_for "(M)anage"
send_keys s
wait_for "Create an auction"
wait_for "Please select an item"

send_keys Space
wait_for "Copper Ore"
send_keys Enter
wait_for "Total quantity to sell (max: 42)"
wait_for "1 requested auction(s) | 1 auction(s) will be created | Ǥ2 total tax"

send_keys Enter
wait_for "tax of 2Ǥ ?"
send_keys n
wait_gone "tax of 2Ǥ ?"
[[ "$(listings)" == "0" ]] || fail "answering no sent a listing"

send_keys Enter
wait_for "tax of 2Ǥ ?"
send_keys y
wait_for "Auctions successfully created !"
wait_for "Please select an item"
[[ "$(listings)" == "1" ]] || fail "answering yes did not send exactly one listing"

send_keys Escape
wait_for "(M)anage"
send_keys m
wait_for "Your auctions (2)"
wait_for "Copper Ore x42"
send_keys Down c
wait_for "Cancel the auction for Copper"
send_keys y
wait_for "Auction cancelled, check your mail"
wait_for "Your auctions (1)"
wait_gone "Copper Ore x42"

send_keys Escape
wait_for "(B)uy"
send_keys C-c
assert_exit_status 0
