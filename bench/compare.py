#!/usr/bin/env python3
"""VEK beside vim, neovim, nano, micro, dte, ne and mcedit, as a user meets them, all
measured in one run.

Each editor is started in a private tmux server on the same generated file (CR LF lines of
typical lengths) in a window of the same size, with the file's bytes read once just before
so that every editor finds them in the page cache. For each editor and file it measures:

  first screen  from starting the editor until the file's first line shows in the pane
  end key       from sending the editor's end-of-text key until the last line shows; the
                start-of-text key likewise; both again once a second has passed since the
                first screen, and after one key typed at the start
  typed key     one character typed at the start of the text until it shows
  paste         10 000 characters pasted at the start (tmux paste-buffer, in brackets
                where the editor asks for them) until their last line shows; up to
                PASTES_PER_START times a start, back at the start between them, while
                their time stays within a second: the median of all of them
  peak memory   VmHWM of the editor's own process (tmux is not counted)
  idle CPU      utime + stime of the editor over IDLE seconds of doing nothing, once the
                last line shows

and prints one table with VEK's figures as ratios to the best peer's, and the typed key
beside a plain memmove of the whole text. Keys, pastes and looks at the pane go through
one tmux client in control mode, kept for the run and watching the editor's session: the
pane is looked at whenever tmux reports new output of it, and a step ends when the output
that showed its text came, so what a step costs tmux and the terminal's two directions
(about 0.2 ms) is all the figures share. Each editor is still started by a tmux process
of its own. bench/compare installs what this needs and builds VEK first; see
bench/README.md.

    compare.py --vek PATH [--sizes 10,100,1024] [--editors vek,vim,neovim,...]
               [--runs 5] [--idle 10] [--columns 80] [--rows 25]

The editor vek-lf (not among the default ones) is VEK on the same text with LF line ends,
a file of its own beside the CR LF one: --editors vek,vek-lf puts the two side by side.
"""
import argparse
import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

MB = 1 << 20
FIRST_LINE = "The first line of the text."
LAST_LINE = "The last line of the text."
TYPED = "Q"  # the one key typed at the start; then the first line reads TYPED + FIRST_LINE
PASTE_CHARACTERS = 10000
PASTE_END = "The end of the paste."
# A paste takes well under a millisecond in the fastest editors, and one paste varies from
# the next by a tenth of one: each start pastes again, back at the start of the text, while
# its pastes have taken less than PASTE_TIME seconds.
PASTES_PER_START = 8
PASTE_TIME = 1.0
SETTLED = 1.0  # seconds after the first screen for the jumps "once loaded"
WORDS = ["alpha ", "beta ", "gamma ", "delta ", "epsilon ", "zeta "]

# How each editor is started on a file, what it takes for "to the end of the text" and
# "to its start", and, for an editor with modes, the keys into and out of the mode that
# types (with the text it then shows). The keys are tmux key names: C-NPage is Ctrl-PgDn.
EDITORS = {
    "vek": {"argv": lambda vek, f: [vek, f], "end_key": ["C-NPage"], "start_key": ["C-PPage"]},
    "vek-lf": {"argv": lambda vek, f: [vek, lf_twin_path(f)], "end_key": ["C-NPage"], "start_key": ["C-PPage"]},
    "vim": {"argv": lambda vek, f: ["vim", f], "end_key": ["G"], "start_key": ["g", "g"],
            "insert": (["i"], "-- INSERT --"), "leave": ["Escape"]},
    "neovim": {"argv": lambda vek, f: ["nvim", f], "end_key": ["G"], "start_key": ["g", "g"],
               "insert": (["i"], "-- INSERT --"), "leave": ["Escape"]},
    "nano": {"argv": lambda vek, f: ["nano", f], "end_key": ["C-End"], "start_key": ["C-Home"]},
    "micro": {"argv": lambda vek, f: ["micro", f], "end_key": ["C-End"], "start_key": ["C-Home"]},
    "dte": {"argv": lambda vek, f: ["dte", f], "end_key": ["M-e"], "start_key": ["M-b"]},
    "ne": {"argv": lambda vek, f: ["ne", f], "end_key": ["M-e"], "start_key": ["M-a"]},
    "mcedit": {"argv": lambda vek, f: ["mcedit", f], "end_key": ["C-End"], "start_key": ["C-Home"],
               # Asks whether to open a file over its threshold (64 MB by default).
               "largest": 64 * (1 << 20)},
}
# Resident memory each is expected to need, as a multiple of the file: a run is skipped
# when the machine cannot give that much without swapping.
MEMORY_FACTOR = {"vek": 1.1, "vek-lf": 1.1, "vim": 1.5, "neovim": 1.5, "nano": 3.0, "micro": 5.0, "dte": 3.0,
                 "ne": 3.0, "mcedit": 3.0}
TIMEOUT = 60.0  # seconds for a first screen or an end key before the run is given up
STEP_TIMEOUT = 60.0  # the same for each later step (keys, the paste)


class Skip(Exception):
    pass


def available_memory():
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemAvailable:"):
                return int(line.split()[1]) * 1024
    return 0


def typical_chunk(lines):
    """CR LF lines of 4 to 12 words (20 to 90 columns), the same as the microbenchmarks'."""
    out, w = [], 0
    for n in range(lines):
        words = 4 + (n * 7) % 9
        out.append("".join(WORDS[(w + i) % 6] for i in range(words)).rstrip() + "\r\n")
        w += words
    return "".join(out).encode()


def paste_text():
    """PASTE_CHARACTERS characters of the same typical lines (LF between them, as a
    terminal's selection has them), the last line ending in PASTE_END."""
    lines = typical_chunk(400).decode().split("\r\n")
    tail = PASTE_END + " "
    out = ""
    for line in lines:
        if len(out) + len(line) + 1 + 60 > PASTE_CHARACTERS:
            break
        out += line + "\n"
    return out + "x" * (PASTE_CHARACTERS - len(out) - len(tail)) + tail


def lf_twin_path(path):
    """Where the LF twin of a text file lies: beside it, "-lf" before its ending."""
    root, ending = os.path.splitext(path)
    return root + "-lf" + ending


def make_file(path, size, lf=False):
    """CR LF lines of `size` bytes; with lf, the same lines with LF ends (fewer bytes)."""
    chunk = typical_chunk(20000)  # about 1 MB; a whole number of lines
    head = (FIRST_LINE + "\r\n").encode()
    tail = (LAST_LINE + "\r\n").encode()
    left = size - len(head) - len(tail)
    with open(path, "wb") as f:
        def put(b):
            f.write(b.replace(b"\r\n", b"\n") if lf else b)
        put(head)
        while left >= len(chunk):
            put(chunk)
            left -= len(chunk)
        if left > 0:  # whole lines up to the size, then one line of x to make it exact
            part = chunk[:left]
            cut = part.rfind(b"\r\n") + 2
            put(part[:cut])
            rest = left - cut
            put(b"x" * (rest - 2) + b"\r\n" if rest >= 2 else b" " * rest)
        put(tail)


def read_through(path):
    """Reads the file once so that it is in the page cache for whoever opens it next."""
    with open(path, "rb", buffering=0) as f:
        while f.read(8 * MB):
            pass


def tmux_word(arg):
    """An argument as tmux's command parser takes it whole: quoted unless it is plain."""
    if arg and all(c.isalnum() or c in "-_./:=#{}" for c in arg) and not arg.startswith("#"):
        return arg
    return "'" + arg.replace("'", "'\\''") + "'"


class Control:
    """One tmux client in control mode, kept for the whole run: a command is a line written
    to it and its answer read back (a look at the pane about 0.09 ms), where a tmux process
    per command took 2 to 3 ms. It also reports the output of the session it watches, which
    tells when to look again."""

    def __init__(self, base, env):
        # Its size counts for no window: each keeps the size it was made with.
        self.proc = subprocess.Popen(base + ["-C", "attach-session", "-f", "ignore-size", "-t", "hold"],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, bufsize=0)
        self.pending = b""
        self.read_at = 0.0  # when the bytes last read came
        self.output_at = None  # when the last %output came: the pane watched had new output
        # The attach's own answer comes first: read answers up to that of a marker, sent
        # once, so that from here on each answer read is that of the command just sent.
        self.send("display-message", "-p", "vek-ready")
        while "vek-ready" not in self.answer(("display-message",), check=False):
            pass

    def line(self, timeout=None):
        """The next line from tmux; None when none came within `timeout` seconds."""
        while b"\n" not in self.pending:
            if timeout is not None and not select.select([self.proc.stdout], [], [], max(0.0, timeout))[0]:
                return None
            data = os.read(self.proc.stdout.fileno(), 1 << 16)
            if not data:
                raise RuntimeError("the tmux control client ended")
            self.read_at = time.perf_counter()
            self.pending += data
        line, self.pending = self.pending.split(b"\n", 1)
        line = line.decode(errors="replace")
        if line.startswith("%output "):
            self.output_at = self.read_at
        return line

    def next_output(self, timeout):
        """Waits up to `timeout` seconds for new output of the pane watched; whether it came."""
        end = time.perf_counter() + timeout
        while True:
            line = self.line(end - time.perf_counter())
            if line is None:
                return False
            if line.startswith("%output "):
                return True

    def send(self, *args):
        self.proc.stdin.write((" ".join(tmux_word(a) for a in args) + "\n").encode())

    def answer(self, args, check=True):
        """The answer to the oldest command sent and not yet answered."""
        # Notifications (%output, %session-changed, ...) stand outside the %begin ... %end
        # (or %error) block of an answer, whose guard lines carry its number; the last
        # field, 1, marks the answer to a command of this client (the attach's is 0). A
        # pane's output before the answer was in the pane when the command ran.
        while True:
            head = self.line().split()
            if len(head) >= 4 and head[0] == "%begin" and head[3] == "1":
                break
        number = head[2]
        out = []
        while True:
            line = self.line()
            words = line.split()
            if len(words) >= 3 and words[0] in ("%end", "%error") and words[2] == number:
                if words[0] == "%error" and check:
                    raise RuntimeError(f"tmux {' '.join(args)}: {' '.join(out)}")
                return "\n".join(out) + ("\n" if out else "")
            out.append(line)

    def call(self, *args, check=True):
        self.send(*args)
        return self.answer(args, check)

    def close(self):
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        self.proc.wait()


class Tmux:
    def __init__(self, name, columns, rows, env):
        self.base = ["tmux", "-L", name, "-f", "/dev/null"]
        self.columns, self.rows, self.env = columns, rows, env
        self.control = None
        # A session that only holds the server up, so no run pays for its start.
        self.call("new-session", "-d", "-s", "hold", "-x", str(columns), "-y", str(rows), "sleep", "1000000")
        self.call("set-option", "-g", "default-terminal", env["TERM"])
        self.call("set-option", "-g", "escape-time", "0")
        # The control client goes back to "hold" when the session it watches ends.
        self.call("set-option", "-g", "detach-on-destroy", "off")
        self.control = Control(self.base, env)

    def call(self, *args, capture=False):
        if self.control:
            return self.control.call(*args, check=not capture)
        r = subprocess.run(self.base + list(args), env=self.env, capture_output=True, text=True)
        if r.returncode != 0 and not capture:
            raise RuntimeError(f"tmux {' '.join(args)}: {r.stderr.strip()}")
        return r.stdout

    def start(self, session, argv, cwd):
        # In the files' directory: what an editor leaves beside its file (an autosave, a
        # swap file) goes where the restore between starts clears it. Started by a tmux
        # process of its own as before, with the run's environment, so that the first
        # screen is timed as it always was.
        r = subprocess.run(self.base + ["new-session", "-d", "-s", session, "-x", str(self.columns),
                                        "-y", str(self.rows), "-c", cwd, "-P", "-F", "#{pane_pid}", "--", *argv],
                           env=self.env, capture_output=True, text=True)
        if r.returncode != 0:
            raise RuntimeError(f"tmux new-session: {r.stderr.strip()}")
        return int(r.stdout.strip())

    def watch(self, session):
        """The control client reports the session's output (%output) from now on."""
        self.call("switch-client", "-t", session)

    def screen(self, session):
        return self.call("capture-pane", "-p", "-t", session, capture=True)

    def keys(self, session, keys):
        self.call("send-keys", "-t", session, *keys)

    def load_buffer(self, path):
        self.call("load-buffer", "-b", "paste", path)

    def paste(self, session):
        # -p: in brackets, where the program asked for bracketed paste; LFs become CRs, as
        # a terminal sends Enter.
        self.call("paste-buffer", "-p", "-b", "paste", "-t", session)

    def stop(self, session):
        self.call("switch-client", "-t", "hold", capture=True)
        self.call("kill-session", "-t", session, capture=True)

    def shut_down(self):
        subprocess.run(self.base + ["kill-server"], env=self.env, capture_output=True)
        if self.control:
            self.control.close()


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().split(") ", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().split(") ", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def peak_resident(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    return 0


def wait_until(tmux, session, pid, shown, since, timeout=TIMEOUT):
    """Seconds from `since` until the pane shows what `shown` looks for: the time the output
    that showed it reached the control client. The pane is looked at again whenever new
    output of it comes, so the figure is not rounded to the time between looks."""
    control = tmux.control
    while True:
        if shown(tmux.screen(session)):
            # The last output before the look's answer; without any since `since` (it came
            # before the session was watched), the time of the look.
            at = control.output_at
            return (at if at is not None and at >= since else time.perf_counter()) - since
        if not alive(pid):
            raise Skip("the editor ended")
        left = timeout - (time.perf_counter() - since)
        if left <= 0:
            raise Skip(f"nothing after {timeout:.0f} s")
        control.next_output(min(left, 0.05))


def wait_for(tmux, session, pid, text, since, timeout=TIMEOUT):
    """Seconds from `since` until `text` shows in the pane."""
    return wait_until(tmux, session, pid, lambda screen: text in screen, since, timeout)


def end_process(tmux, session, pid):
    tmux.stop(session)
    for _ in range(500):
        if not alive(pid):
            return
        time.sleep(0.01)
    try:
        os.kill(pid, signal.SIGKILL)  # the editor we started, and only it
    except ProcessLookupError:
        pass


class State:
    """What an editor leaves behind between starts (vim's viminfo with the last cursor
    position, its swap file after a hang-up, micro's and nano's histories) is put back to
    how it was after the warm-up before every start, so that none starts anywhere but at
    the top of the file and none is met by a question."""

    def __init__(self, home, files):
        self.home, self.files, self.template = home, files, home + ".template"

    def keep(self):
        shutil.rmtree(self.template, ignore_errors=True)
        shutil.copytree(self.home, self.template, symlinks=True)

    def restore(self, keep_files):
        shutil.rmtree(self.home, ignore_errors=True)
        shutil.copytree(self.template, self.home, symlinks=True)
        for name in os.listdir(self.files):
            if os.path.join(self.files, name) not in keep_files:
                os.remove(os.path.join(self.files, name))


def measure(tmux, editor, argv, path, idle, state=None, paste=None):
    """One start of an editor on a file: the figures as a dict. After the first screen:
    the end and start keys at once, again once SETTLED seconds have passed since the first
    screen, one key typed at the start, the end and start keys after it, and a paste at
    the start."""
    if state:
        state.restore([path, lf_twin_path(path)])
    read_through(lf_twin_path(path) if editor == "vek-lf" else path)
    session = "run"
    ed = EDITORS[editor]
    since = time.perf_counter()
    pid = tmux.start(session, argv, os.path.dirname(path))
    tmux.watch(session)

    def timed(keys, text, send=None):
        t0 = time.perf_counter()
        (send or (lambda: tmux.keys(session, keys)))()
        return wait_for(tmux, session, pid, text, t0, STEP_TIMEOUT)

    def typing(on):
        if "insert" not in ed:
            return
        if on:
            keys, shown = ed["insert"]
            tmux.keys(session, keys)
            wait_for(tmux, session, pid, shown, time.perf_counter(), STEP_TIMEOUT)
        else:
            tmux.keys(session, ed["leave"])
            t0 = time.perf_counter()
            while ed["insert"][1] in tmux.screen(session) and time.perf_counter() - t0 < 5:
                time.sleep(0.005)

    try:
        first = wait_for(tmux, session, pid, FIRST_LINE, since)
        shown_at = time.perf_counter()
        figures = {"first": first}
        figures["end"] = timed(ed["end_key"], LAST_LINE)
        if paste:
            figures["start"] = timed(ed["start_key"], FIRST_LINE)
            time.sleep(max(0.0, shown_at + SETTLED - time.perf_counter()))
            figures["end_settled"] = timed(ed["end_key"], LAST_LINE)
            figures["start_settled"] = timed(ed["start_key"], FIRST_LINE)
            typing(True)
            figures["typed"] = timed([TYPED], TYPED + FIRST_LINE)
            typing(False)
            figures["end_edited"] = timed(ed["end_key"], LAST_LINE)
            figures["start_edited"] = timed(ed["start_key"], TYPED + FIRST_LINE)
            tmux.load_buffer(paste)
            pastes = []
            while True:
                typing(True)
                pastes.append(timed(None, PASTE_END, lambda: tmux.paste(session)))
                if len(pastes) == PASTES_PER_START or sum(pastes) > PASTE_TIME:
                    break
                typing(False)
                # Back at the start, the end of the paste is out of sight (the paste is
                # longer than the window).
                tmux.keys(session, ed["start_key"])
                wait_until(tmux, session, pid, lambda screen: PASTE_END not in screen, time.perf_counter(),
                           STEP_TIMEOUT)
            figures["paste"] = pastes
        if idle:
            time.sleep(1.0)  # let a message or a timer of the editor settle
            ticks = cpu_ticks(pid)
            t0 = time.perf_counter()
            time.sleep(idle)
            used = (cpu_ticks(pid) - ticks) / os.sysconf("SC_CLK_TCK")
            figures["idle"] = used / (time.perf_counter() - t0)
        figures["peak"] = peak_resident(pid)
        return figures
    finally:
        end_process(tmux, session, pid)


def plain_memmove(size, runs):
    """Seconds for one memmove of the whole text by one byte, in memory already faulted
    in: what one typed key at the start of one block of text cannot beat."""
    buf = ctypes.create_string_buffer(size + 1)
    ctypes.memset(buf, 0x61, size + 1)
    addr = ctypes.addressof(buf)
    times = []
    for _ in range(runs):
        t0 = time.perf_counter()
        ctypes.memmove(addr + 1, addr, size)
        times.append(time.perf_counter() - t0)
    return median(times)


def median(values):
    v = sorted(values)
    return v[len(v) // 2]


TIMES = ["first", "end", "start", "end_settled", "start_settled", "typed", "end_edited",
         "start_edited", "paste"]


def run_editors(tmux, editors, vek, path, size, runs, idle, state, paste):
    """Each editor started `runs` times on the file, one editor after the other (each one's
    loads meet the memory as its own last start left it): for each its figures (medians),
    or why it was skipped."""
    results, measured = {}, {}
    for editor in editors:
        largest = EDITORS[editor].get("largest")
        need = MEMORY_FACTOR[editor] * size + 256 * MB
        if largest and size > largest:
            results[editor] = f"skipped: asks before it opens a file over {largest // MB} MB"
        elif available_memory() < need:
            results[editor] = f"skipped: needs about {need / MB:.0f} MB, {available_memory() / MB:.0f} MB free"
        else:
            measured[editor] = []
    for editor in list(measured):
        print(f"  {editor} on {shown_size(size)}", file=sys.stderr)
        try:
            argv = EDITORS[editor]["argv"](vek, path)
            for i in range(runs):
                measured[editor].append(measure(tmux, editor, argv, path, idle if i == 0 else 0, state, paste))
        except Skip as why:
            results[editor] = f"skipped: {why}"
            del measured[editor]
    for editor, figures in measured.items():
        out = {k: median([r[k] for r in figures]) for k in TIMES if k in figures[0] and k != "paste"}
        if "paste" in figures[0]:
            out["paste"] = median([t for r in figures for t in r["paste"]])
        out["peak"] = max(r["peak"] for r in figures)
        out["idle"] = figures[0].get("idle")
        results[editor] = out
    for editor, r in results.items():
        if isinstance(r, str):
            print(f"    {editor}: {r}", file=sys.stderr)
    return results


def shown_time(t):
    if t < 0.01:
        return f"{t * 1000:.2f} ms"
    return f"{t * 1000:.0f} ms" if t < 10 else f"{t:.1f} s"


def shown_size(size):
    return f"{size // (1024 * MB)} GB" if size >= 1024 * MB and size % (1024 * MB) == 0 else f"{size // MB} MB"


MEASURES = [
    ("first", "first screen", shown_time),
    ("end", "end-of-text key", shown_time),
    ("start", "start-of-text key", shown_time),
    ("end_settled", f"end-of-text key {SETTLED:.0f} s after the first screen", shown_time),
    ("start_settled", f"start-of-text key {SETTLED:.0f} s after the first screen", shown_time),
    ("typed", "one key typed at the start", shown_time),
    ("end_edited", "end-of-text key after the key", shown_time),
    ("start_edited", "start-of-text key after the key", shown_time),
    ("paste", f"paste of {PASTE_CHARACTERS} characters at the start", shown_time),
    ("peak", "peak memory", lambda b: f"{b / MB:.0f} MB"),
    ("idle", "idle CPU", lambda c: f"{c * 100:.2f} %"),
]


def best_peer(results, peers, size, key):
    """The peer with the smallest figure on this row, and the figure."""
    figures = [(r[key], p) for p in peers
               for r in [results.get((p, size))] if isinstance(r, dict) and r.get(key) is not None]
    return min(figures) if figures else None


def print_table(results, sizes, editors, cores, columns, rows):
    peers = [e for e in editors if not e.startswith("vek")]
    print(f"{time.strftime('%Y-%m-%d')}, {cores} cores, {columns}×{rows} tmux window; "
          "the ratio is VEK's figure over the best peer's on the row (below 1: VEK is faster or smaller)")
    print()
    head = ["file", "measure"] + editors + (["best peer", "VEK / best"] if "vek" in editors and peers else [])
    print("| " + " | ".join(head) + " |")
    print("|" + "---|" * len(head))
    for size in sizes:
        for key, label, fmt in MEASURES:
            cells = [shown_size(size), label]
            for e in editors:
                r = results.get((e, size))
                if isinstance(r, str):
                    cells.append(r)
                elif r and r.get(key) is not None:
                    cells.append(fmt(r[key]))
                else:
                    cells.append("")
            if not any(isinstance(results.get((e, size)), dict) and results[(e, size)].get(key) is not None
                       for e in editors):
                continue
            if "vek" in editors and peers:
                v = results.get(("vek", size))
                best = best_peer(results, peers, size, key)
                cells.append(best[1] if best else "")
                ok = isinstance(v, dict) and v.get(key) is not None and best and best[0]
                cells.append(f"{v[key] / best[0]:.2f} ×" if ok else "")
            print("| " + " | ".join(cells) + " |")


def print_targets(results, sizes, memmoves):
    gb = 1024 * MB
    peers = [e for (e, _) in results if not e.startswith("vek")]
    v, vim = results.get(("vek", gb)), results.get(("vim", gb))
    print()
    if memmoves:
        print("One key typed at the start beside a plain memmove of the whole text (the limit of")
        print("one block), measured in the same run:")
        print()
        print("| file | typed key | memmove | ratio |")
        print("|---|---|---|---|")
        for size, m in memmoves.items():
            r = results.get(("vek", size))
            if isinstance(r, dict) and r.get("typed") is not None:
                print(f"| {shown_size(size)} | {shown_time(r['typed'])} | {m * 1000:.1f} ms | {r['typed'] / m:.2f} × |")
        print()
    lines = []
    if isinstance(v, dict) and isinstance(vim, dict):
        faster = vim["first"] / v["first"]
        lines.append(("first screen of 1 GB at least 5 × faster than vim's", faster >= 5, f"{faster:.1f} × faster"))
    if isinstance(v, dict):
        limit = 1.05 * gb + 8 * MB
        lines.append(("peak memory at most 1.05 × the file + 8 MB", v["peak"] <= limit,
                      f"{v['peak'] / MB:.0f} MB of at most {limit / MB:.0f} MB"))
        lines.append(("end-of-text key on 1 GB within 0.3 s", v["end"] <= 0.3, shown_time(v["end"])))
        for key, what in [("end_settled", f"{SETTLED:.0f} s after the first screen"), ("end_edited", "after an edit")]:
            if v.get(key) is not None:
                lines.append((f"end-of-text key on 1 GB {what} within 20 ms", v[key] <= 0.02, shown_time(v[key])))
    ten = results.get(("vek", 10 * MB))
    best = best_peer(results, set(peers), 10 * MB, "paste")
    if isinstance(ten, dict) and ten.get("paste") is not None and best:
        lines.append((f"paste at the start of 10 MB no slower than the best peer ({best[1]})",
                      ten["paste"] <= best[0], f"{shown_time(ten['paste'])} against {shown_time(best[0])}"))
    hundred = results.get(("vek", 100 * MB))
    if isinstance(hundred, dict) and hundred.get("paste") is not None:
        lines.append(("paste at the start of 100 MB shown within 0.1 s", hundred["paste"] <= 0.1,
                      shown_time(hundred["paste"])))
    for size, m in memmoves.items():
        r = results.get(("vek", size))
        if size >= 100 * MB and isinstance(r, dict) and r.get("typed") is not None:
            lines.append((f"typed key at the start of {shown_size(size)} within 1.5 × the memmove",
                          r["typed"] <= 1.5 * m, f"{r['typed'] / m:.2f} ×"))
    idle = [results[("vek", s)]["idle"] for s in sizes
            if isinstance(results.get(("vek", s)), dict) and results[("vek", s)].get("idle") is not None]
    if idle:
        lines.append(("idle CPU below 1 % of one core", max(idle) < 0.01, f"at most {max(idle) * 100:.2f} %"))
    if not lines:
        print("The targets need VEK's figures.")
    for what, met, figure in lines:
        print(f"- {what}: {'met' if met else 'MISSED'} ({figure})")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--vek", required=True)
    ap.add_argument("--sizes", default="10,100,1024", help="file sizes in MB")
    ap.add_argument("--editors", default=",".join(e for e in EDITORS if e != "vek-lf"))
    ap.add_argument("--runs", type=int, default=5, help="starts per editor and file; the median is shown")
    ap.add_argument("--idle", type=float, default=10.0, help="seconds of idle CPU measured")
    ap.add_argument("--columns", type=int, default=80)
    ap.add_argument("--rows", type=int, default=25)
    args = ap.parse_args()
    editors = [e for e in args.editors.split(",") if e]
    for e in editors:
        if e not in EDITORS:
            sys.exit(f"no such editor: {e}")
    sizes = [int(s) * MB for s in args.sizes.split(",")]
    vek = os.path.abspath(args.vek)

    # A signal ends the run through the clean-up below, like an error does.
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, lambda *_: sys.exit(1))

    work = tempfile.mkdtemp(prefix="vek-compare-")
    tmux = None
    try:
        free = shutil.disk_usage(work).free
        kept, total = [], 0
        twins = 2 if "vek-lf" in editors else 1
        for s in sorted(sizes):
            if total + twins * s + 512 * MB > free:
                print(f"skipping the {shown_size(s)} file: {free // MB} MB of disk free in {work}", file=sys.stderr)
                continue
            kept.append(s)
            total += twins * s
        sizes = kept
        home, files = os.path.join(work, "home"), os.path.join(work, "files")
        os.mkdir(home)
        os.mkdir(files)
        state = State(home, files)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "LANG": "C.UTF-8",
               "TERM": "tmux-256color" if subprocess.run(["infocmp", "tmux-256color"], capture_output=True).returncode == 0
               else "screen-256color"}
        tmux = Tmux(f"vek-compare-{os.getpid()}", args.columns, args.rows, env)

        # One start of each on a small file first: their programs and their own start-up
        # files are then in the cache for every measured run alike.
        small = os.path.join(files, "warm-up.txt")
        make_file(small, 64 * 1024)
        if "vek-lf" in editors:
            make_file(lf_twin_path(small), 64 * 1024, lf=True)
        for e in editors:
            try:
                measure(tmux, e, EDITORS[e]["argv"](vek, small), small, 0)
            except Skip as why:
                print(f"{e}: the warm-up failed ({why})", file=sys.stderr)
        os.remove(small)
        if "vek-lf" in editors:
            os.remove(lf_twin_path(small))
        state.keep()
        paste = os.path.join(work, "paste.txt")
        with open(paste, "w") as f:
            f.write(paste_text())

        results, memmoves = {}, {}
        for size in sizes:
            path = os.path.join(files, f"text-{shown_size(size).replace(' ', '')}.txt")
            print(f"writing {shown_size(size)}", file=sys.stderr)
            make_file(path, size)
            if "vek-lf" in editors:
                make_file(lf_twin_path(path), size, lf=True)
            os.sync()  # no write-back of the new files under the first editor's runs
            for e, r in run_editors(tmux, editors, vek, path, size, args.runs, args.idle, state, paste).items():
                results[(e, size)] = r
            os.remove(path)  # only one big file (and its twin) on the disk at a time
            if "vek-lf" in editors:
                os.remove(lf_twin_path(path))
            if "vek" in editors and available_memory() > size + 256 * MB:
                memmoves[size] = plain_memmove(size, args.runs)
        print_table(results, sizes, editors, os.cpu_count(), args.columns, args.rows)
        print_targets(results, sizes, memmoves)
    finally:
        if tmux:
            tmux.shut_down()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
