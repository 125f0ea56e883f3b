#!/usr/bin/env bash
# No game server: the client prints the connection error on standard output and ends with status 0
# without ever entering the alternate screen.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"

# Port 1 on loopback: nothing listens there.
write_settings "http://127.0.0.1:1"

# Exactly one line on standard output, nothing else (no terminal set-up sequences).
status=0
client_env "$KESTRUNE_BIN" </dev/null >"$E2E_TMPDIR/stdout" 2>"$E2E_TMPDIR/stderr" || status=$?
[[ "$status" == 0 ]] || fail "exit status $status"
printf 'Cannot connect to Kestrune server\n' | cmp -s - "$E2E_TMPDIR/stdout" ||
  fail "standard output was: $(od -c "$E2E_TMPDIR/stdout" | head -5)"
[[ ! -s "$E2E_TMPDIR/stderr" ]] || fail "standard error was: $(cat "$E2E_TMPDIR/stderr")"
grep -q 'request GET http://127.0.0.1:1/version failed' "$CLIENT_LOG" || fail "the debug log lacks the failed request"

# The same on a terminal: the line stays on the normal screen.
start_client
wait_for "Cannot connect to Kestrune server"
assert_exit_status 0
assert_not_alternate
