#!/usr/bin/env bash
# The dashboard's minute refresh against a slow server: while its answers are awaited, keys are
# answered at once; what it brings is shown when they come back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

# Waits until the fake server has received METHOD PATH since its log was last cleared.
wait_request() {
  local deadline=$((SECONDS + $3))
  while ((SECONDS < deadline)); do
    if curl -fsS "$FAKESERVER_URL/__test/requests" | grep -qF "\"method\":\"$1\",\"path\":\"$2\""; then return 0; fi
    sleep 0.2
  done
  fail "$1 $2 did not reach the server within $3s"
}

open_dashboard
wait_for "No running task"

# The next refresh finds a task, but the server holds that answer back for 20 seconds.
give_task 1.5 "Chop birch"
curl -fsS -X DELETE "$FAKESERVER_URL/__test/requests" >/dev/null || fail "the request log was not cleared"
curl -fsS -X POST "$FAKESERVER_URL/__test/fault" -H 'Content-Type: application/json' \
  -d '{"method":"GET","path":"/task/running","delay_ms":20000}' >/dev/null || fail "the fake server refused the fault"

# The minute's tick sends the refresh; its request for the running task is now held by the server.
wait_request GET /task/running 75
send_keys "?"
wait_for "user settings" 5
send_keys "?"
wait_for "Sela Quill - Nyman" 5
capture | grep -qF "No running task" || fail "the refresh was shown before its answers came back"

wait_for "Chop birch" 30
wait_gone "No running task"

send_keys C-c
assert_exit_status 0
assert_not_alternate
