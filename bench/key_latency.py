#!/usr/bin/env python3
"""VEK's own time from a key to its answer, without a terminal emulator in between.

bench/compare measures what a user sees, through tmux; its floor (a tmux client started
for every key, a capture-pane process for every look) is 5 to 8 ms, and rows below it tie.
This drives the editor on a pseudo-terminal of its own and takes the time from the write
of a key until the first byte of the editor's answer (it writes each frame at once):
medians of many keys, to a fraction of a millisecond.

  key_latency.py --vek build/release/vek FILE [--keys 40]
"""
import argparse
import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import sys
import termios
import time

CTRL_PGDN, CTRL_PGUP, DOWN, UP = b"\x1b[6;5~", b"\x1b[5;5~", b"\x1b[B", b"\x1b[A"


def start(vek, path):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.execv(vek, [vek, path])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd


def drain(fd, seconds):
    """Reads what the editor writes for `seconds`, answering its terminal queries."""
    end = time.perf_counter() + seconds
    while time.perf_counter() < end:
        ready, _, _ = select.select([fd], [], [], 0.01)
        if ready:
            try:
                data = os.read(fd, 1 << 16)
            except OSError:
                return
            if b"\x1b[c" in data:
                os.write(fd, b"\x1b[?62;22c")  # a VT220's device attributes


def answer_time(fd, keys):
    drain(fd, 0.03)
    t0 = time.perf_counter()
    os.write(fd, keys)
    select.select([fd], [], [], 5)
    return (time.perf_counter() - t0) * 1000


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--vek", required=True)
    ap.add_argument("file")
    ap.add_argument("--keys", type=int, default=40)
    args = ap.parse_args()
    paste_lines = ["alpha beta gamma delta epsilon zeta"] * 300
    paste = "\r".join(paste_lines)[:10000].encode()
    pid, fd = start(args.vek, args.file)
    try:
        drain(fd, 2.0)
        n = args.keys
        rows = {
            "Ctrl-PgDn / Ctrl-PgUp": [answer_time(fd, CTRL_PGDN if i % 2 == 0 else CTRL_PGUP) for i in range(n)],
            "Down / Up": [answer_time(fd, DOWN if i % 2 == 0 else UP) for i in range(n)],
        }
        answer_time(fd, CTRL_PGUP)
        rows["one key typed at the start"] = [answer_time(fd, b"Q") for _ in range(n)]
        pasted = []
        for _ in range(max(5, n // 4)):
            answer_time(fd, CTRL_PGUP)
            pasted.append(answer_time(fd, b"\x1b[200~" + paste + b"\x1b[201~"))
        rows["paste of 10000 characters at the start"] = pasted
    finally:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    size = os.path.getsize(args.file)
    print(f"{args.vek} on {size / 2**20:.0f} MB, medians of {n} keys ({max(5, n // 4)} pastes):")
    for name, times in rows.items():
        print(f"  {name}: {statistics.median(times):.2f} ms")


if __name__ == "__main__":
    sys.exit(main())
