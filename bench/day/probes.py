"""What the day bench reads off the machine: the memory of the program and its WebKit helper
processes, and the size of a folder."""
import os
import time

from startup.startup import descendants


def _rollup(pid):
    """{'Rss': KiB, 'Pss': KiB} of one process, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/smaps_rollup") as rollup:
            fields = dict(line.split()[:2] for line in rollup if line.startswith(("Rss:", "Pss:")))
    except (FileNotFoundError, ProcessLookupError, PermissionError):
        return None
    return {key.rstrip(":"): int(value) for key, value in fields.items()}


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
    """KiB of RSS and PSS by kind of process ('ui', 'web', 'network', 'other') and in total."""
    found = {}
    for pid in descendants(root):
        kind, sizes = _kind(pid, root), _rollup(pid)
        if kind is None or sizes is None:
            continue
        into = found.setdefault(kind, {"Rss": 0, "Pss": 0})
        for key in into:
            into[key] += sizes.get(key, 0)
    found["total"] = {key: sum(part[key] for part in found.values()) for key in ("Rss", "Pss")}
    return found


def settled_memory(root, timeout=15):
    """The reading once two taken 0.5 s apart differ by less than 1 MiB of PSS in total."""
    previous = memory(root)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        time.sleep(0.5)
        current = memory(root)
        if abs(current["total"]["Pss"] - previous["total"]["Pss"]) < 1024:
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
