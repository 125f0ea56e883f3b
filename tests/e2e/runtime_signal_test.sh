#!/usr/bin/env bash
# Ended by a signal, the runtime still restores the terminal and ends with the conventional status.
source "$(dirname "$0")/lib.sh"
[[ -n "${RUNTIME_DEMO_BIN:-}" ]] || fail "RUNTIME_DEMO_BIN is not set"

e2e_start "$RUNTIME_DEMO_BIN"
wait_for "runtime demo"
assert_alternate
pid="$(app_pid)"
[[ -n "$pid" ]] || fail "no process for the demo"
kill -TERM "$pid"
status="$(wait_exit)"
[[ "$status" == 143 ]] || fail "exit status $status, expected 143 (SIGTERM)"
assert_not_alternate
