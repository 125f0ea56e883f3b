#!/usr/bin/env bash
# A proxy in front of the server answers the character information with an HTML page: back on the
# dashboard the player reads "Unexpected server response" and still sees the character as it was.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

open_dashboard
wait_for "Nyman - Male"

send_keys i
wait_for "Stacks (6 / 20)"
curl -fsS -X POST "$FAKESERVER_URL/__test/next" -H 'Content-Type: application/json' \
  -d '{"method":"GET","path":"/character/info","status":200,"content_type":"text/html","body":"<html><body><h1>502 Bad Gateway</h1></body></html>"}' \
  >/dev/null || fail "the fake server refused the scripted answer"

send_keys Escape
wait_for "Unexpected server response"
capture | grep -qF "Aldric Venn" || fail "the character's name is gone"
capture | grep -qF "Nyman - Male" || fail "the character's race is gone"
grep -qF "/character/info gave no record: status 200 with a body that is not JSON (text/html" "$CLIENT_LOG" ||
  fail "the debug log does not name the reason"

send_keys C-c
assert_exit_status 0
