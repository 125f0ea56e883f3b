#!/usr/bin/env bash
# The chat's 15-second refresh against a slow server: while its answer is held back for 20 seconds,
# what the player types shows at once; what the refresh brings is shown when its answers come back.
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
send_keys y
wait_for "send message"
wait_for "The winter market opens tomorrow!"
wait_for "No running task"

# The next refresh finds a task, but the server holds its chat answer back for 20 seconds; the task is
# asked for after the chat.
give_task 1.5 "Chop birch"
curl -fsS -X DELETE "$FAKESERVER_URL/__test/requests" >/dev/null || fail "the request log was not cleared"
curl -fsS -X POST "$FAKESERVER_URL/__test/fault" -H 'Content-Type: application/json' \
  -d '{"method":"GET","path":"/chat/messages","delay_ms":20000}' >/dev/null || fail "the fake server refused the fault"

wait_request GET /chat/messages 30
send_text "typed while the server thinks"
wait_for "typed while the server thinks" 5
send_keys C-y
send_text "and a second line"
wait_for "and a second line" 5
capture | grep -qF "No running task" || fail "the refresh was shown before its answers came back"

wait_for "Chop birch" 40
wait_gone "No running task"
capture | grep -qF "and a second line" || fail "the typed text was lost when the refresh came back"

send_keys C-c
assert_exit_status 0
assert_not_alternate
