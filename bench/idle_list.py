#!/usr/bin/env python3
"""The idle CPU of VEK with a pop-up list open, measured as bench/compare measures the idle
editor: utime + stime from /proc/PID/stat over IDLE seconds of doing nothing, once the
list shows. The list is the Load command's over a directory of 30 names, and the mouse is
being read all the while (the terminal reports it), as in every open list.

    idle_list.py --vek PATH [--idle 10]
"""
import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare import Tmux, cpu_ticks, end_process  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--vek", required=True)
    ap.add_argument("--idle", type=float, default=10.0)
    args = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="vek-idle-list-") as files:
        for i in range(30):
            open(os.path.join(files, f"name{i:02d}.txt"), "w").close()
        env = dict(os.environ, TERM="xterm-256color")
        tmux = Tmux(f"vek-idle-list-{os.getpid()}", 80, 25, env)
        try:
            pid = tmux.start("run", [os.path.abspath(args.vek)], files)
            deadline = time.time() + 20
            while "F1quit" not in tmux.screen("run"):
                if time.time() > deadline:
                    sys.exit("the editor did not start")
                time.sleep(0.01)
            tmux.keys("run", ["M-F7", "C-End"])
            tmux.keys("run", ["-l", os.path.join(files, "*.txt")])
            tmux.keys("run", ["Enter"])
            while "name00.txt" not in tmux.screen("run"):
                if time.time() > deadline:
                    sys.exit("the list did not open")
                time.sleep(0.01)
            time.sleep(1.0)
            ticks = cpu_ticks(pid)
            t0 = time.perf_counter()
            time.sleep(args.idle)
            used = (cpu_ticks(pid) - ticks) / os.sysconf("SC_CLK_TCK")
            share = used / (time.perf_counter() - t0)
            still_open = "name00.txt" in tmux.screen("run")
            end_process(tmux, "run", pid)
        finally:
            tmux.shut_down()
    print(f"idle CPU with a list open over {args.idle:.0f} s: {share * 100:.2f} % of one core"
          + ("" if still_open else " (the list closed meanwhile!)"))
    return 0 if still_open and share < 0.01 else 1


if __name__ == "__main__":
    sys.exit(main())
