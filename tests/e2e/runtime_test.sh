#!/usr/bin/env bash
# The runtime alone: keys, a resize, a bracketed paste, and ctrl+c leaving the terminal restored.
source "$(dirname "$0")/lib.sh"
[[ -n "${RUNTIME_DEMO_BIN:-}" ]] || fail "RUNTIME_DEMO_BIN is not set"

e2e_start "$RUNTIME_DEMO_BIN"
wait_for "size: ${E2E_WIDTH}x${E2E_HEIGHT}"
wait_for "bottom row ${E2E_HEIGHT}"
assert_alternate

send_keys a
wait_for "key: [a]"
send_keys Space
wait_for "key: [ ]"
send_keys Up
wait_for "key: [up]"
send_keys C-Left
wait_for "key: [ctrl+left]"
send_keys S-Up
wait_for "key: [shift+up]"
send_keys M-b
wait_for "key: [alt+b]"
send_keys Escape
wait_for "key: [esc]"
send_keys BTab
wait_for "key: [shift+tab]"
send_keys Enter
wait_for "key: [enter]"
send_keys F5
wait_for "key: [f5]"
send_text "é"
wait_for "key: [é]"
wait_for "keys: 11"

resize 80 20
wait_for "size: 80x20"
wait_for "bottom row 20"
wait_gone "bottom row ${E2E_HEIGHT}"

# A pasted "y" and ctrl+c-like text arrive as one paste, never as keys.
send_paste "pasted y text"
wait_for "paste: [pasted y text]"
wait_for "keys: 11"
wait_for "key: [é]"

send_keys C-c
status="$(wait_exit)"
[[ "$status" == 0 ]] || fail "exit status $status"
assert_not_alternate
