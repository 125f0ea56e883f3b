#!/usr/bin/env python3
"""CPU time of the client on its dashboard, as a player sees it, with N lines in the event log and the chat.

Usage: bench/idle_cpu.py BUILD_DIR [BUILD_DIR ...] [--lines 30,300,1000,3000] [--idle 10] [--tabs 10] [--window 1]

For each number of lines and each build in turn (so the builds share the machine's state): starts the fake
game server with that many events and chat messages, the client in a private tmux server at 120x40, logs in
to the dashboard and waits until it has settled; then reads the client's CPU time (the scheduler's count of
each of its threads under /proc/<pid>/task) over --idle seconds of doing nothing, and over --window seconds
after each of --tabs tab keys, less what idling costs in that time, averaged over the keys; and its resident
memory at the end.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import urllib.request


def cpu_ms(pid):
    """The time the process's threads have run, to the nanosecond (the scheduler's count, where /proc/<pid>/stat
    counts in clock ticks of 10 ms); the client's threads live as long as it does."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except FileNotFoundError:
            pass
    return total / 1e6


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def post(url, body):
    req = urllib.request.Request(url, data=json.dumps(body).encode(), headers={"Content-Type": "application/json"})
    urllib.request.urlopen(req).read()


def world_with(url, n):
    world = json.load(urllib.request.urlopen(url + "/__test/world"))
    for i in range(n):
        when = f"2026-12-14T{10 + i // 3600 % 10}:{i // 60 % 60:02d}:{i % 60:02d}Z"
        world["characters"][0]["EventLog"].append(
            {"Timestamp": when, "Order": i + 3,
             "Value": f"You mined {i % 17 + 1} Copper Ore and found a little more on the way."})
        world["chat"].append({"Timestamp": when, "Name": "Brann Oakheart" if i % 2 else "Sela Quill",
                              "Message": "Anyone selling copper ingots near the eastern gate today? Paying well.",
                              "LocationName": "Eldmoor"})
    post(url + "/__test/world", {"characters": world["characters"], "chat": world["chat"]})


class Client:
    def __init__(self, build, tmp):
        self.socket = f"kestrune-idle-{os.getpid()}"
        self.tmp = tmp
        conf = os.path.join(tmp, "tmux.conf")
        with open(conf, "w") as f:
            f.write("set -g escape-time 0\nset -g status off\nset -g history-limit 0\n"
                    "set -g default-terminal tmux-256color\n")
        self.conf = conf
        env = (f"env -u TMUX XDG_CONFIG_HOME={tmp}/config XDG_DATA_HOME={tmp}/data "
               f"{os.path.join(build, 'src/kestrune')}")
        self.tmux("new-session", "-d", "-s", "idle", "-x", "120", "-y", "40", env)
        shell = self.tmux("display-message", "-p", "-t", "idle", "#{pane_pid}").strip()
        self.pid = None
        for _ in range(100):
            kids = subprocess.run(["pgrep", "-P", shell], capture_output=True, text=True).stdout.split()
            if kids:
                self.pid = int(kids[0])
                break
            time.sleep(0.05)
        if self.pid is None:
            self.pid = int(shell)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket, "-f", self.conf, *args], capture_output=True, text=True,
                              check=True).stdout

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "idle")

    def wait_for(self, text, limit=40.0):
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            if text in self.screen():
                return
            time.sleep(0.1)
        raise SystemExit(f"idle_cpu: {text!r} did not show:\n{self.screen()}")

    def keys(self, *keys, literal=False):
        self.tmux("send-keys", "-t", "idle", *(["-l", "--"] if literal else []), *keys)

    def stop(self):
        subprocess.run(["tmux", "-L", self.socket, "-f", self.conf, "kill-server"], capture_output=True)


def measure(build, n, idle, tabs, window):
    tmp = tempfile.mkdtemp(prefix="kestrune-idle-")
    server = subprocess.Popen([os.path.join(build, "tests/fakeserver/kestrune-fakeserver")], stdout=subprocess.PIPE,
                              text=True)
    client = None
    try:
        port = None
        for line in server.stdout:
            m = re.search(r"listening on 127\.0\.0\.1:(\d+)", line)
            if m:
                port = m.group(1)
                break
        url = f"http://127.0.0.1:{port}"
        world_with(url, n)
        settings = os.path.join(tmp, "config/kestrune_tui/kestrune.toml")
        os.makedirs(os.path.dirname(settings))
        with open(settings, "w") as f:
            f.write(f'baseurl = "{url}"\n')
        client = Client(build, tmp)
        client.wait_for("[EN]")
        client.keys("player@example.com", literal=True)
        client.keys("Tab")
        client.keys("secret-pass", literal=True)
        client.keys("Enter")
        client.wait_for("Aldric Venn")
        client.wait_for("Events")
        time.sleep(3.0)
        start = cpu_ms(client.pid)
        time.sleep(idle)
        idle_ms = cpu_ms(client.pid) - start
        rate = idle_ms / idle
        spent = []
        for _ in range(tabs):
            before = cpu_ms(client.pid)
            client.keys("Tab")
            time.sleep(window)
            spent.append(cpu_ms(client.pid) - before - rate * window)
        return idle_ms, sum(spent) / len(spent), rss_mib(client.pid)
    finally:
        if client:
            client.stop()
        server.terminate()
        server.wait()
        shutil.rmtree(tmp, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("builds", nargs="+")
    parser.add_argument("--lines", default="30,300,1000,3000")
    parser.add_argument("--idle", type=float, default=10.0)
    parser.add_argument("--tabs", type=int, default=10)
    parser.add_argument("--window", type=float, default=1.0)
    args = parser.parse_args()
    builds = [os.path.abspath(b) for b in args.builds]
    print(f"{'lines':>6}  " + "  ".join(f"{os.path.basename(os.path.dirname(os.path.dirname(b))) + '/' + os.path.basename(b):>44}" for b in builds))
    print(f"{'':>6}  " + "  ".join(f"{'idle ms / ' + str(int(args.idle)) + ' s':>18}{'tab ms':>16}{'RSS MiB':>10}" for _ in builds))
    for n in [int(x) for x in args.lines.split(",")]:
        row = []
        for b in builds:
            idle_ms, tab_ms, rss = measure(b, n, args.idle, args.tabs, args.window)
            row.append(f"{idle_ms:>18.1f}{tab_ms:>16.2f}{rss:>10.1f}")
        print(f"{n:>6}  " + "  ".join(row), flush=True)


if __name__ == "__main__":
    main()
