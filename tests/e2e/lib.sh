# Helpers for end-to-end scenarios: source this file from a *_test.sh.
#
# Each scenario gets a private tmux server (its own socket), a fixed window size, escape-time 0 (so
# "esc" is neither held back nor merged with the next key) and a temporary directory; all of it,
# and every background process started here, is cleaned up on exit.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_start "$KESTRUNE_BIN"
#   wait_for "Login"
#   send_keys Tab "name" Enter
#   send_keys C-c
#   wait_exit
#   assert_not_alternate

set -euo pipefail

E2E_SOCKET="kestrune-e2e-$$"
E2E_SESSION="e2e"
E2E_WIDTH="${E2E_WIDTH:-100}"
E2E_HEIGHT="${E2E_HEIGHT:-30}"
E2E_TIMEOUT="${E2E_TIMEOUT:-10}"
E2E_TMPDIR="$(mktemp -d "${TMPDIR:-/tmp}/kestrune-e2e.XXXXXX")"
E2E_BG_PIDS=()
E2E_BG_NAMES=()

e2e_tmux() { tmux -L "$E2E_SOCKET" -f "$E2E_TMPDIR/tmux.conf" "$@"; }

e2e_cleanup() {
  local status=$?
  local i
  for i in "${!E2E_BG_PIDS[@]}"; do
    kill "${E2E_BG_PIDS[$i]}" 2>/dev/null || true
    wait "${E2E_BG_PIDS[$i]}" 2>/dev/null || true
  done
  e2e_tmux kill-server 2>/dev/null || true
  rm -rf "$E2E_TMPDIR"
  exit "$status"
}
trap e2e_cleanup EXIT

cat >"$E2E_TMPDIR/tmux.conf" <<CONF
set -g escape-time 0
set -g default-shell /bin/bash
set -g remain-on-exit on
set -g status off
set -g history-limit 0
set -g default-terminal tmux-256color
CONF

# Prints a message and the current screen, then ends the scenario as failed.
fail() {
  echo "FAIL: $*" >&2
  if e2e_tmux has-session -t "$E2E_SESSION" 2>/dev/null; then
    echo "---- screen ----" >&2
    capture >&2 || true
    echo "----------------" >&2
  fi
  # The client's own account of what went wrong (a failed request, a check that gave up).
  local log
  while IFS= read -r log; do
    echo "---- ${log#"$E2E_TMPDIR"/} (last lines) ----" >&2
    tail -n 20 "$log" >&2 || true
  done < <(find "$E2E_TMPDIR" -name 'debug_kestrune.log' 2>/dev/null)
  exit 1
}

# Starts a command (program and arguments) in the scenario's tmux window at the fixed size.
e2e_start() {
  local cmd
  cmd="$(printf '%q ' "$@")"
  rm -f "$E2E_TMPDIR/exit-status"
  # The status goes through a file: tmux can miss the exit of a pane's process under load. The shell
  # then holds the terminal open a little longer, or tmux may lose the last output of a program that
  # ends at once.
  e2e_tmux new-session -d -s "$E2E_SESSION" -x "$E2E_WIDTH" -y "$E2E_HEIGHT" \
    "$cmd; echo \$? >$(printf '%q' "$E2E_TMPDIR/exit-status"); sleep 2"
}

# Ends the scenario's tmux server and waits until it has gone: a session started while the server is on its way
# out joins it and is lost with it ("server exited unexpectedly").
e2e_end_tmux() {
  e2e_tmux kill-server 2>/dev/null || true
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while pgrep -f -- "-L $E2E_SOCKET " >/dev/null; do
    ((SECONDS < deadline)) || fail "the tmux server did not end within ${E2E_TIMEOUT}s"
    sleep 0.1
  done
}

# The process id of the started command (its shell's only child).
app_pid() {
  local shell_pid
  shell_pid="$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_pid}')"
  pgrep -P "$shell_pid" | head -n1
}

# Keys as tmux names them ("a", "Enter", "Escape", "C-c", "Up", "M-b"); each argument is one key
# or a string of literal characters when it names no key.
send_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }

# Types text literally, character by character.
send_text() { e2e_tmux send-keys -t "$E2E_SESSION" -l -- "$1"; }

# Pastes text the way a terminal pastes it: inside paste brackets when the program asked for them.
send_paste() {
  e2e_tmux set-buffer -b e2e-paste -- "$1"
  e2e_tmux paste-buffer -p -d -b e2e-paste -t "$E2E_SESSION"
}

# The visible screen as plain text.
capture() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }

# Waits until the screen shows TEXT (a fixed string), polling; fails after TIMEOUT seconds.
wait_for() {
  local text="$1" timeout="${2:-$E2E_TIMEOUT}"
  local deadline=$((SECONDS + timeout))
  while ((SECONDS < deadline)); do
    if capture | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  fail "\"$text\" did not appear within ${timeout}s"
}

# Waits until the screen no longer shows TEXT.
wait_gone() {
  local text="$1" timeout="${2:-$E2E_TIMEOUT}"
  local deadline=$((SECONDS + timeout))
  while ((SECONDS < deadline)); do
    if ! capture | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  fail "\"$text\" was still shown after ${timeout}s"
}

# Resizes the tmux window; the program sees SIGWINCH.
resize() { e2e_tmux resize-window -t "$E2E_SESSION" -x "$1" -y "$2"; }

# Waits until the started command has ended; prints its exit status (128 + N for signal N).
wait_exit() {
  local timeout="${1:-$E2E_TIMEOUT}"
  local deadline=$((SECONDS + timeout))
  while ((SECONDS < deadline)); do
    if [[ -s "$E2E_TMPDIR/exit-status" ]]; then
      cat "$E2E_TMPDIR/exit-status"
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end within ${timeout}s"
}

assert_exit_status() {
  local want="$1" got
  got="$(wait_exit "${2:-$E2E_TIMEOUT}")"
  [[ "$got" == "$want" ]] || fail "exit status $got, expected $want"
}

# The terminal has left the alternate screen (the program restored it).
assert_not_alternate() {
  [[ "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{alternate_on}')" == 0 ]] ||
    fail "the terminal is still in the alternate screen"
}

assert_alternate() {
  [[ "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{alternate_on}')" == 1 ]] ||
    fail "the terminal is not in the alternate screen"
}

# Background processes: bg_start NAME COMMAND...; output goes to $E2E_TMPDIR/NAME.log.
bg_start() {
  local name="$1"
  shift
  "$@" >"$E2E_TMPDIR/$name.log" 2>&1 &
  E2E_BG_PIDS+=("$!")
  E2E_BG_NAMES+=("$name")
}

# Waits until NAME's output holds a line matching the extended regular expression; prints the line.
bg_wait_output() {
  local name="$1" pattern="$2" timeout="${3:-$E2E_TIMEOUT}"
  local deadline=$((SECONDS + timeout)) line
  while ((SECONDS < deadline)); do
    if line="$(grep -E -m1 -- "$pattern" "$E2E_TMPDIR/$name.log" 2>/dev/null)"; then
      echo "$line"
      return 0
    fi
    sleep 0.1
  done
  echo "---- $name output ----" >&2
  cat "$E2E_TMPDIR/$name.log" >&2 || true
  fail "$name did not print /$pattern/ within ${timeout}s"
}

bg_stop() {
  local name="$1" i
  for i in "${!E2E_BG_NAMES[@]}"; do
    if [[ "${E2E_BG_NAMES[$i]}" == "$name" ]]; then
      kill "${E2E_BG_PIDS[$i]}" 2>/dev/null || true
      wait "${E2E_BG_PIDS[$i]}" 2>/dev/null || true
      unset "E2E_BG_PIDS[$i]" "E2E_BG_NAMES[$i]"
    fi
  done
}

# Starts the fake game server on a free port and sets FAKESERVER_URL (extra arguments are passed on).
start_fakeserver() {
  [[ -n "${FAKESERVER_BIN:-}" ]] || fail "FAKESERVER_BIN is not set"
  bg_start fakeserver "$FAKESERVER_BIN" "$@"
  local line
  line="$(bg_wait_output fakeserver 'listening on 127\.0\.0\.1:[0-9]+')"
  FAKESERVER_URL="http://127.0.0.1:${line##*:}"
  export FAKESERVER_URL
}
