#!/usr/bin/env python3
"""A paste's own time in VEK and in its peers, without a terminal emulator in between.

bench/compare sees a paste through tmux, whose own part (the paste written to the pane,
the editor's answer parsed, the looks at the pane) is most of what it measures. This
starts each editor on a pseudo-terminal of its own, on the same
generated text, and takes the time from the write of a bracketed paste of 10 000 characters
(the one of bench/compare) at the start of the text until the last byte the editor writes
for it (nothing more for 50 ms after it). The editors take turns, so that all meet the
machine alike; medians.

  paste_latency.py --vek build/release/vek [--size 10] [--editors vek,dte,neovim] [--runs 21]
"""
import argparse
import fcntl
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compare  # noqa: E402  (the text, the paste and each editor's keys)

QUIET = 0.05  # seconds without output that end an answer
KEYS = {"C-PPage": b"\x1b[5;5~", "M-b": b"\x1bb", "g": b"g", "i": b"i", "Escape": b"\x1b"}


class Editor:
    def __init__(self, name, argv, home):
        self.name = name
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ.update({"TERM": "xterm-256color", "HOME": home, "LANG": "C.UTF-8"})
            os.execvp(argv[0], argv)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    def answer(self, seconds):
        """Reads what the editor writes until QUIET seconds pass without more (at most
        `seconds` for the first byte); the time of its last byte, or None."""
        last, end = None, time.perf_counter() + seconds
        while True:
            left = end - time.perf_counter()
            if left <= 0:
                return last
            ready, _, _ = select.select([self.fd], [], [], left)
            if not ready:
                continue
            try:
                data = os.read(self.fd, 1 << 16)
            except OSError:
                return last
            last = time.perf_counter()
            if b"\x1b[c" in data:
                os.write(self.fd, b"\x1b[?62;22c")  # a VT220's device attributes
            end = last + QUIET

    def keys(self, names):
        os.write(self.fd, b"".join(KEYS[k] for k in names))
        self.answer(1.0)

    def stop(self):
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--vek", required=True)
    ap.add_argument("--size", type=int, default=10, help="of the text, in MB")
    ap.add_argument("--editors", default="vek,dte,neovim")
    ap.add_argument("--runs", type=int, default=21)
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="vek-paste-")
    path = os.path.join(work, "text.txt")
    compare.make_file(path, args.size * compare.MB)
    paste = b"\x1b[200~" + compare.paste_text().replace("\n", "\r").encode() + b"\x1b[201~"
    names = [e for e in args.editors.split(",") if e]
    editors = []
    try:
        for name in names:
            home = os.path.join(work, "home-" + name)
            os.mkdir(home)
            e = Editor(name, compare.EDITORS[name]["argv"](os.path.abspath(args.vek), path), home)
            e.answer(5.0)
            editors.append(e)
        times = {e.name: [] for e in editors}
        for _ in range(args.runs):
            for e in editors:
                how = compare.EDITORS[e.name]  # its keys: to the start, into typing
                if "insert" in how:
                    e.keys(how["leave"])
                e.keys(how["start_key"])
                if "insert" in how:
                    e.keys(how["insert"][0])
                time.sleep(0.7)  # past VEK's showing of Ctrl after Ctrl-PgUp
                t0 = time.perf_counter()
                os.write(e.fd, paste)
                last = e.answer(2.0)
                times[e.name].append((last - t0) * 1000 if last else float("nan"))
    finally:
        for e in editors:
            e.stop()
        shutil.rmtree(work, ignore_errors=True)
    print(f"paste of {compare.PASTE_CHARACTERS} characters at the start of {args.size} MB, "
          f"until the editor's last byte, {args.runs} turns each:")
    for name, ts in times.items():
        print(f"  {name:8} median {statistics.median(ts):.2f} ms  (fastest {min(ts):.2f}, slowest {max(ts):.2f})")


if __name__ == "__main__":
    main()
