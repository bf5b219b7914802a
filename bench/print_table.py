#!/usr/bin/env python3
"""Prints the JSON output of vek_bench as one table: each benchmark beside the plain pass
it is measured against (memchr, memmove, read, write) from the same run, and the ratio.

    print_table.py RESULTS.json
"""
import json
import sys

# A benchmark and its yardstick: the one of the same arguments, or the one without any.
# Where both report bytes per second the ratio is per byte, so a yardstick over 1 GB also
# measures a pass over 100 MB.
BASELINES = {
    "typedKey": "memmoveOfTheRest",
    "countLinesOverText": "memchrOverText",
    "textEndKey": "memchrOverWholeText",
    "textEndKeyLf": "textEndKey",
    "loadToFirstScreen": "readIntoHugePages",
    "loadLfToFirstScreen": "loadToFirstScreen",
    "loadUntilIndexed": "loadToFirstScreen",
    "plainRead": "readIntoHugePages",
    "typedKeyAtStartOf": "memmoveOfAll",
    "textEndKeyAfterEdit": "textEndKey",
    "textEndKeyWhileCounted": "memchrOverWholeText",
    "indexWholeText": "memchrOverWholeText",
    "saveWithF7": "plainWriteAndFsync",
    "openFileList": "plainReaddir",
    "exactAbsentFirstByte": "memchrOverWholeText",
    "exactRareFirstByte": "memchrOverWholeText",
    "exactCommonFirstByte": "memchrOverWholeText",
    "foldedRareFirstByte": "memchrOverWholeText",
    "foldedCommonFirstByte": "memchrOverWholeText",
    "printJob": "plainPipeToCat",
    "repaintUtf8": "repaintCp437",
    "rightKeysUtf8": "rightKeysCp437",
    "downKeysUtf8": "downKeysCp437",
    "loadUtf8ToFirstScreen": "loadCp437ToFirstScreen",
}

# What a user must never wait longer for, in seconds.
TARGETS = {
    "typedKey/0": (0.016, "one frame"),
    "textEndKey/1024": (0.02, "20 ms"),
    "textEndKeyAfterEdit/1024": (0.02, "20 ms"),
    "textEndKeyLf/1024": (0.02, "20 ms"),
    "pasteAtStart/100": (0.1, "0.1 s"),
    "openFileList/100000": (0.2, "0.2 s"),
    "windowFrameShown/80/25": (0.016, "one frame"),
    "windowFrameShown/132/60": (0.016, "one frame"),
}

# At most this many times the yardstick of the same run.
RATIO_TARGETS = {
    "loadToFirstScreen/1024": (1.5, "1.5 × the limit"),
    "typedKeyAtStartOf/100": (1.5, "1.5 × the memmove"),
    "typedKeyAtStartOf/1024": (1.5, "1.5 × the memmove"),
}

# At most this many seconds more than the yardstick of the same run.
LATER_TARGETS = {
    "loadUntilIndexed/1024": (1.0, "indexed within 1 s of the first screen"),
}

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def seconds(b):
    return b["real_time"] * UNIT_SECONDS[b["time_unit"]]


def shown(t):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6), ("ns", 1e-9)):
        if t >= scale or unit == "ns":
            v = t / scale
            return f"{v:.3g} {unit}" if v < 100 else f"{v:.0f} {unit}"
    return ""


def family(name):
    return name.split("/", 1)[0]


def arguments(name):
    return name.split("/", 1)[1] if "/" in name else ""


def yardstick(b, runs):
    base = BASELINES.get(family(b["name"]))
    if not base:
        return None
    same = runs.get(base + ("/" + arguments(b["name"]) if arguments(b["name"]) else ""))
    if same:
        return same
    # Otherwise the one over the most bytes: a pass over a large text measures the speed
    # of memory, as the benchmark over a large text does.
    candidates = [r for r in runs.values() if family(r["name"]) == base]
    if "bytes_per_second" in b:
        candidates = [r for r in candidates if "bytes_per_second" in r]
    candidates.sort(key=lambda r: [int(a) if a.isdigit() else 0 for a in arguments(r["name"]).split("/")])
    return candidates[-1] if candidates else None


def ratio(b, base):
    if "bytes_per_second" in b and "bytes_per_second" in base:
        return base["bytes_per_second"] / b["bytes_per_second"]
    if seconds(base) < 1e-7:  # nothing to move: no meaningful yardstick
        return None
    return seconds(b) / seconds(base)


def main():
    data = json.load(open(sys.argv[1]))
    rows = [b for b in data["benchmarks"] if b.get("run_type", "iteration") == "iteration"]
    runs = {b["name"]: b for b in rows}
    ctx = data["context"]
    print(f"vek_bench, {ctx['date']}, {ctx['num_cpus']} cores seen (the editor's thread, and up to four for a load or a long move)")
    print()
    print("| benchmark | note | time | yardstick | its time | ratio | target |")
    print("|---|---|---|---|---|---|---|")
    for b in rows:
        name = b["name"].split("/iterations:")[0]
        if b.get("error_occurred"):
            print(f"| {name} | {b.get('error_message', 'failed')} | | | | | |")
            continue
        base = yardstick(b, runs)
        r = ratio(b, base) if base else None
        notes = [b["label"]] if b.get("label") else []
        if "cells" in b:
            notes.append(f"{shown(seconds(b) / b['cells'])} a cell")
        if "cpu_percent" in b:
            notes.append(f"{b['cpu_percent']:.2f} % CPU")
        if "peak_per_file" in b:
            notes.append(f"peak {b['peak_per_file']:.3g} × the file")
        if "per_limit" in b:
            # The limit read after each load, on the same machine moment: the ratio of
            # their medians says more than two benchmarks minutes apart.
            notes.append(f"{b['per_limit']:.2f} × the huge-page read after each load "
                         f"({shown(b['limit_ms'] / 1000)})")
        note = ", ".join(notes)
        target = ""
        if name in TARGETS:
            limit, what = TARGETS[name]
            target = f"{what}: {'met' if seconds(b) <= limit else 'missed'} ({seconds(b) / limit:.2f} ×)"
        if name in RATIO_TARGETS and (r or "per_limit" in b):
            limit, what = RATIO_TARGETS[name]
            got = b.get("per_limit", r)
            target = f"{what}: {'met' if got <= limit else 'missed'} ({got:.2f} ×)"
        if name in LATER_TARGETS and base:
            limit, what = LATER_TARGETS[name]
            later = seconds(b) - seconds(base)
            target = f"{what}: {'met' if later <= limit else 'missed'} ({shown(max(later, 0))} later)"
        print(f"| {b['name']} | {note} | {shown(seconds(b))} | {base['name'] if base else ''} | "
              f"{shown(seconds(base)) if base else ''} | {f'{r:.2f} ×' if r else ''} | {target} |")


if __name__ == "__main__":
    main()
