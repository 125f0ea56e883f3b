#!/usr/bin/env bash
# The exit statuses of start-up's failures, and the update screen first when the server expects
# another client version.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"

# Runs the client without a terminal; sets status, and out and err to its two streams.
run_client() {
  status=0
  client_env "$KESTRUNE_BIN" </dev/null >"$E2E_TMPDIR/out" 2>"$E2E_TMPDIR/err" || status=$?
  out="$(cat "$E2E_TMPDIR/out")"
  err="$(cat "$E2E_TMPDIR/err")"
}

start_fakeserver

# Settings that are not TOML: status 2 and the parser's complaint.
write_settings "$FAKESERVER_URL"
echo 'language = [' >>"$CLIENT_SETTINGS"
run_client
[[ "$status" == 2 ]] || fail "broken settings: status $status"
[[ "$err" == "error while reading the config file : "* ]] || fail "broken settings: stderr \"$err\""
[[ -z "$out" ]] || fail "broken settings: stdout \"$out\""

# A debug log that cannot be opened: status 1, and the message names the file and what was wanted of it.
write_settings "$FAKESERVER_URL"
mkdir -p "$CLIENT_LOG"
run_client
[[ "$status" == 1 ]] || fail "unopenable log: status $status"
[[ "$err" == "cannot open $CLIENT_LOG to append the log to it: "* ]] || fail "unopenable log: stderr \"$err\""
rmdir "$CLIENT_LOG"

# A version answer that is not a success, or names no client version: the error line, status 0.
script_answer GET /version 500
run_client
[[ "$status" == 0 && "$out" == "Unexpected server response" ]] || fail "version 500: status $status, \"$out\""
curl -fsS -X POST "$FAKESERVER_URL/__test/next" -H 'Content-Type: application/json' \
  -d '{"method":"GET","path":"/version","status":200,"body":"{\"ClientTui\":\"\"}"}' >/dev/null
run_client
[[ "$status" == 0 && "$out" == "Unexpected server response" ]] || fail "empty version: status $status, \"$out\""

# A server that expects another minor version (and a web site out of reach): the update screen says so,
# esc does not get past it, and ctrl+c still quits.
curl -fsS -X POST "$FAKESERVER_URL/__test/next" -H 'Content-Type: application/json' \
  -d '{"method":"GET","path":"/version","status":200,"body":"{\"ClientTui\":\"1.3.0\"}"}' >/dev/null
start_client
wait_for "Version not compatible" "$FIRST_SCREEN_TIMEOUT"
wait_for "Download the new version here:"
wait_for "ctrl+c quit"
send_keys Escape
sleep 0.3
capture | grep -qF "Version not compatible" || fail "esc left a required update"
send_keys C-c
assert_exit_status 0
assert_not_alternate
