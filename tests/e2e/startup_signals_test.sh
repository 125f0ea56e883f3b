#!/usr/bin/env bash
# A stop gives the terminal back and a continue takes it again with the screen redrawn; a signal
# that ends the process (SIGQUIT here) restores the terminal first; SIGPIPE is ignored.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"

start_fakeserver
write_settings "$FAKESERVER_URL"
start_client
wait_for_login_screen
assert_alternate
pid="$(app_pid)"
[[ -n "$pid" ]] || fail "no process for the client"

kill -TSTP "$pid"
deadline=$((SECONDS + 10))
until [[ "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{alternate_on}')" == 0 ]]; do
  ((SECONDS < deadline)) || fail "the terminal was not restored at the stop"
  sleep 0.1
done
[[ "$(ps -o stat= -p "$pid")" == T* ]] || fail "the client did not stop"

kill -CONT "$pid"
deadline=$((SECONDS + 10))
until [[ "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{alternate_on}')" == 1 ]]; do
  ((SECONDS < deadline)) || fail "the terminal was not set up again after the continue"
  sleep 0.1
done
wait_for_login_screen
# Still raw: a typed letter reaches the form instead of being echoed by the terminal.
send_text "x"
wait_for "x"

kill -PIPE "$pid"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "SIGPIPE ended the client"

kill -QUIT "$pid"
assert_exit_status 131
assert_not_alternate
