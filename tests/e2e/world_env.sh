# Helpers for the world scenarios: source after lib.sh, client_env.sh and home_env.sh.

# Makes an hour of game time last one second, so journeys end while the scenario waits.
fast_hours() {
  curl -fsS -X POST "$FAKESERVER_URL/__test/world" -H 'Content-Type: application/json' \
    -d '{"secondsPerHour": 1}' >/dev/null || fail "the fake server refused the patch"
}

# Waits until the journey has ended, brings the dashboard up to date by a visit to the location
# page, and claims the journey.
claim_journey() {
  sleep "$1"
  send_keys m
  wait_for "Features"
  send_keys Escape
  wait_for "Completed! Waiting for claim!"
  send_keys Space
}
