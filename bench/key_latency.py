#!/usr/bin/env python3
"""Key to first byte in a pty: the client on its login form against a bare program that echoes each key.

Usage: bench/key_latency.py BUILD_DIR [KEYS]

Starts the fake game server, the client at 80x24 on its login form, types letters and backspaces into
the e-mail field one at a time, and times each from writing the key to the first byte read back; then
the same for bench/echo_keys. Each key is typed once the output of the one before has been quiet for a
while, so a frame is never still being written.
"""
import os
import pty
import re
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import fcntl
import time


def spawn(argv, env):
    pid, fd = pty.fork()
    if pid == 0:
        os.execvpe(argv[0], argv, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    return pid, fd


def drain(fd, quiet, until=None, limit=30.0):
    """Reads until nothing came for `quiet` seconds (and `until` was seen, when given)."""
    seen = b""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        r, _, _ = select.select([fd], [], [], quiet)
        if not r:
            if until is None or until in seen:
                return seen
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return seen
        seen += chunk
    raise SystemExit(f"key_latency: no quiet output within {limit}s (waiting for {until!r})")


def measure(fd, keys):
    times = []
    for i in range(keys):
        key = b"a" if i % 2 == 0 else b"\x7f"
        drain(fd, 0.03)
        t0 = time.perf_counter()
        os.write(fd, key)
        select.select([fd], [], [], 5.0)
        t1 = time.perf_counter()
        os.read(fd, 65536)
        times.append((t1 - t0) * 1000.0)
    return times


def stop(pid, fd):
    try:
        os.write(fd, b"\x03")
        drain(fd, 0.2, limit=5.0)
    except OSError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)


def report(name, times):
    times = sorted(times)
    q = statistics.quantiles(times, n=10)
    print(f"{name:8s} median {statistics.median(times):.3f} ms  p10 {q[0]:.3f}  p90 {q[-1]:.3f}  (n={len(times)})")
    return statistics.median(times)


def main():
    build = os.path.abspath(sys.argv[1])
    keys = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    tmp = tempfile.mkdtemp(prefix="kestrune-latency-")
    server = subprocess.Popen([os.path.join(build, "tests/fakeserver/kestrune-fakeserver")],
                              stdout=subprocess.PIPE, text=True)
    try:
        port = None
        for line in server.stdout:
            m = re.search(r"listening on 127\.0\.0\.1:(\d+)", line)
            if m:
                port = m.group(1)
                break
        settings = os.path.join(tmp, "config/kestrune_tui/kestrune.toml")
        os.makedirs(os.path.dirname(settings))
        with open(settings, "w") as f:
            f.write(f'baseurl = "http://127.0.0.1:{port}"\n')
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(tmp, "config"), XDG_DATA_HOME=os.path.join(tmp, "data"),
                   TERM="xterm-256color", COLORTERM="truecolor")
        env.pop("TMUX", None)

        pid, fd = spawn([os.path.join(build, "src/kestrune")], env)
        drain(fd, 0.3, until=b"[EN]")
        client = measure(fd, keys)
        stop(pid, fd)

        pid, fd = spawn([os.path.join(build, "bench/echo_keys")], env)
        drain(fd, 0.2)
        bare = measure(fd, keys)
        stop(pid, fd)

        c = report("client", client)
        b = report("bare", bare)
        print(f"ratio    {c / b:.2f}x")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
