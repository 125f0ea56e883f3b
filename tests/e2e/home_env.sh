# Helpers for the home-screen scenarios: source after lib.sh and client_env.sh.

# Logs in as the player whose active character (Aldric Venn, in Eldmoor) goes straight to the
# dashboard, and waits for it.
login_to_dashboard() {
  wait_for_login_screen
  submit_login "player@example.com" "secret-pass"
  wait_for "Aldric Venn"
  wait_for "Characters"
}

# The fake server up, the client started on it and logged in to the dashboard.
open_dashboard() {
  start_fakeserver
  start_client_on_fakeserver
  login_to_dashboard
}

# Changes the fake server's world: CODE is Python that edits `world` (the world as the server holds it) in place;
# the top-level KEYS it changed are sent back whole. Values reach CODE through the environment (os.environ).
patch_world() {
  curl -fsS "$FAKESERVER_URL/__test/world" >"$E2E_TMPDIR/world.json" || fail "no world"
  python3 - "$E2E_TMPDIR/world.json" "$1" "$2" >"$E2E_TMPDIR/patch.json" <<'PY' || fail "could not build the patch"
import json, os, sys
with open(sys.argv[1]) as f:
    world = json.load(f)
exec(sys.argv[3])
print(json.dumps({key: world[key] for key in sys.argv[2].split()}))
PY
  curl -fsS -X POST "$FAKESERVER_URL/__test/world" -H 'Content-Type: application/json' \
    --data-binary "@$E2E_TMPDIR/patch.json" >/dev/null || fail "the fake server refused the patch"
}

# Gives Aldric a task with the given hours left (0: finished, waiting to be claimed).
give_task() {
  TASK_HOURS="$1" TASK_TITLE="$2" patch_world characters '
for c in world["characters"]:
    if c["ID"] == 1:
        c["Task"] = {"Title": os.environ["TASK_TITLE"], "HoursLeft": float(os.environ["TASK_HOURS"]), "Reward": []}'
}
