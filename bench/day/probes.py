"""What the day bench reads off the machine: the memory of the program and its WebKit helper
processes, and the size of a folder."""
import os
import time

from startup.startup import descendants


KEYS = ("Rss", "Pss", "Private")


def _rollup(pid):
    """{'Rss', 'Pss', 'Private'}: KiB of one process, or None once it is gone. Private (its own
    pages, clean or dirty) is the one no other program on the machine can move: PSS shares the
    libraries' pages out among every process mapping them, other WebKit programs included."""
    try:
        with open(f"/proc/{pid}/smaps_rollup") as rollup:
            fields = {name.rstrip(":"): int(value) for name, value, *_ in (line.split() for line in rollup)
                      if name in ("Rss:", "Pss:", "Private_Clean:", "Private_Dirty:")}
    except (FileNotFoundError, ProcessLookupError, PermissionError):
        return None
    return {"Rss": fields.get("Rss", 0), "Pss": fields.get("Pss", 0),
            "Private": fields.get("Private_Clean", 0) + fields.get("Private_Dirty", 0)}


def _kind(pid, root):
    if pid == root:
        return "ui"
    try:
        with open(f"/proc/{pid}/comm") as comm:
            name = comm.read().strip()
    except FileNotFoundError:
        return None
    return "web" if name.startswith("WebKitWebProces") else "network" if name.startswith("WebKitNetworkP") else "other"


def memory(root):
    """KiB of RSS, PSS and private memory by kind of process ('ui', 'web', 'network', 'other') and in total."""
    found = {}
    for pid in descendants(root):
        kind, sizes = _kind(pid, root), _rollup(pid)
        if kind is None or sizes is None:
            continue
        into = found.setdefault(kind, dict.fromkeys(KEYS, 0))
        for key in into:
            into[key] += sizes.get(key, 0)
    found["total"] = {key: sum(part[key] for part in found.values()) for key in KEYS}
    return found


def settled_memory(root, timeout=15):
    """The reading once two taken 0.5 s apart differ by less than 1 MiB of private memory in total."""
    previous = memory(root)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        time.sleep(0.5)
        current = memory(root)
        if abs(current["total"]["Private"] - previous["total"]["Private"]) < 1024:
            return current
        previous = current
    return previous


def folder_bytes(path):
    """The files' sizes under path, added up (files that vanish while it is read count nothing)."""
    total = 0
    for folder, _, files in os.walk(path):
        for name in files:
            try:
                total += os.stat(os.path.join(folder, name)).st_size
            except FileNotFoundError:
                pass
    return total
