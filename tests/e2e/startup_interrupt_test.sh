#!/usr/bin/env bash
# ctrl+c quits at once even while the client waits for a server that does not answer: the request
# is abandoned and the terminal restored.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"

start_fakeserver
write_settings "$FAKESERVER_URL"
start_client
wait_for_login_screen

# The login answer is held back for 30 seconds.
curl -fsS -X POST "$FAKESERVER_URL/__test/next" -H 'Content-Type: application/json' \
  -d '{"method":"POST","path":"/auth/login","delay_ms":30000}' >/dev/null || fail "the fake server refused"
submit_login "player@example.com" "secret-pass"
sleep 1
start=$SECONDS
send_keys C-c
assert_exit_status 0 5
((SECONDS - start <= 2)) || fail "quitting took $((SECONDS - start)) s"
assert_not_alternate
