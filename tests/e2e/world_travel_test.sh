#!/usr/bin/env bash
# A direct journey: from the dashboard to the travel list, Brindle Ford chosen and started; back on
# the dashboard the journey runs, and once claimed the location header shows the new place.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
source "$(dirname "$0")/world_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=120
E2E_HEIGHT=40

open_dashboard
fast_hours
wait_for "Town | Plains"
send_keys t
wait_for "Travels"
wait_for "tab travel relays"
wait_for "Brindle Ford"
send_keys Down Down Enter
wait_for "Travel to Brindle Ford"
wait_for "Characters"

claim_journey 2
wait_for "You finished: Travel to Brindle Ford"
wait_for "Hamlet | Fields"
wait_for "A ferry crossing on the Brindle."
capture | grep -qF "Town | Plains" && fail "the header still shows Eldmoor"

# From there the journeys of the new place are offered.
send_keys t
wait_for "Eldmoor"
wait_for "45m"
capture | grep -qF "Sarn Hollow" && fail "Eldmoor's journeys offered at Brindle Ford"
send_keys Escape
wait_for "Characters"

send_keys C-c
assert_exit_status 0
