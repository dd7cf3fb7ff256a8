#!/usr/bin/env python3
"""First paint and memory of the program (its test build) against a bare WebKitGTK window
showing the same page (zorvu-bare-window: the built web half at the program's origin), under
Xvfb + openbox, both driven by WebKitWebDriver. The two start in turn (A B A B ...), each
with fresh storage, so that each pair meets the same moment of the machine's load; the first
pair only warms the disk cache.

First paint is the page's first contentful paint (the static first frame of index.html),
timed from the page's start (its navigation start) and from the process's start (its start
time in /proc, to the kernel's 10 ms tick). Memory is the proportional set size of the
process and its web processes once the page has loaded and the size has settled.

    startup.py <zorvu-pos-automation> <zorvu-bare-window> <site folder> [rounds]
"""
import os
import shutil
import statistics
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, ".."))
sys.path.insert(0, os.path.join(here, "../../native/tests/shell/window"))
from figures import record  # noqa: E402
from harness import Display, WebDriver, wait_for  # noqa: E402

PAINT = """
const paint = () => performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');
const loaded = () => performance.getEntriesByType('navigation')[0]?.domContentLoadedEventEnd;
const poll = () => { const p = paint(); if (p && loaded()) done([performance.timeOrigin, p.startTime, loaded()]); else setTimeout(poll, 20); };
poll();
"""
LOADED = """
if (document.readyState === 'complete') done(true); else addEventListener('load', () => done(true), { once: true });
"""
MEMORY_GOAL_MIB = 30
FIRST_PAINT_GOAL = 1.2


def descendants(pid):
    found = [pid]
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return found
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/children") as children:
                for child in children.read().split():
                    found += descendants(int(child))
        except FileNotFoundError:
            pass
    return found


def pss_kib(pid):
    total = 0
    for p in descendants(pid):
        try:
            with open(f"/proc/{p}/smaps_rollup") as rollup:
                total += sum(int(line.split()[1]) for line in rollup if line.startswith("Pss:"))
        except (FileNotFoundError, ProcessLookupError, PermissionError):
            pass
    return total


def settled_pss_kib(pid):
    """The size once two readings 0.2 s apart differ by less than 1 MiB (at most 10 s)."""
    previous = pss_kib(pid)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        time.sleep(0.2)
        current = pss_kib(pid)
        if abs(current - previous) < 1024:
            return current
        previous = current
    return previous


def process_start_ms(pid):
    """The process's start on the wall clock, in ms since the epoch."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    since_boot_s = int(fields[19]) / os.sysconf("SC_CLK_TCK")
    return (time.time() - (time.clock_gettime(time.CLOCK_BOOTTIME) - since_boot_s)) * 1000


def one_run(display, program, log, env):
    driver = WebDriver(display, program, log, env)
    try:
        origin, paint, parsed = driver.async_script(PAINT)
        window = wait_for(lambda: display.windows(), what="the window")[0]
        pid = int(display.prop(window, "_NET_WM_PID").split("=")[1])
        from_process = origin + paint - process_start_ms(pid)
        driver.async_script(LOADED)
        return {"page": paint, "parsed": parsed, "process": from_process, "memory": settled_pss_kib(pid)}
    finally:
        driver.quit()
        wait_for(lambda: not display.windows(), what="the window to close")


def spread(values, show):
    return f"{show(statistics.median(values))} ({show(min(values))}..{show(max(values))})"


def ms(value):
    return f"{value:.0f} ms"


def mib(value):
    return f"{value / 1024:.0f} MiB"


def ratio(value):
    return f"{value:.2f}"


def main():
    program, bare, site = sys.argv[1], sys.argv[2], sys.argv[3]
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    sides = {"program": (program, {}), "bare window": (bare, {"ZORVU_BARE_SITE": site})}
    display = Display()
    results = {name: [] for name in sides}
    try:
        for i in range(rounds + 1):
            for name, (binary, env) in sides.items():
                # Fresh storage each start: a first start, every time.
                for folder in ("XDG_DATA_HOME", "XDG_CACHE_HOME"):
                    shutil.rmtree(display.env[folder], ignore_errors=True)
                log = os.path.join(display.root, f"{name.replace(' ', '-')}-{i}.log")
                measured = one_run(display, binary, log, env)
                if i > 0:
                    results[name].append(measured)
    finally:
        display.close()

    print(f"{rounds} alternating pairs, median (min..max):")
    for name in sides:
        runs = results[name]
        print(f"  {name:12} first paint from page start {spread([r['page'] for r in runs], ms)} "
              f"(DOMContentLoaded at {spread([r['parsed'] for r in runs], ms)}), "
              f"from process start {spread([r['process'] for r in runs], ms)} "
              f"(the page starts {spread([r['process'] - r['page'] for r in runs], ms)} after the process); "
              f"PSS with web processes {spread([r['memory'] for r in runs], mib)}")
    pairs = list(zip(results["program"], results["bare window"]))
    for key, label, part in (("first-paint-page", "from page start", "page"),
                             ("first-paint-process", "from process start", "process")):
        ratios = [a[part] / b[part] for a, b in pairs]
        met = record(key, ms(statistics.median(r[part] for r in results["program"])),
                     ms(statistics.median(r[part] for r in results["bare window"])), ratios, FIRST_PAINT_GOAL)
        print(f"  first paint {label}: program / bare window = {spread(ratios, ratio)} "
              f"(goal <= {FIRST_PAINT_GOAL}) {'MET' if met else 'NOT MET'}")
    program_kib = statistics.median(r["memory"] for r in results["program"])
    bare_kib = statistics.median(r["memory"] for r in results["bare window"])
    ratios = [a["memory"] / b["memory"] for a, b in pairs]
    goal = (bare_kib + MEMORY_GOAL_MIB * 1024) / bare_kib
    met = record("memory", mib(program_kib), mib(bare_kib), ratios, goal,
                 goal_text=f"<= bare + {MEMORY_GOAL_MIB} MiB ({goal:.2f})")
    print(f"  memory: program - bare window = {(program_kib - bare_kib) / 1024:.0f} MiB, program / bare window = "
          f"{spread(ratios, ratio)} (goal <= bare + {MEMORY_GOAL_MIB} MiB, {goal:.2f}) {'MET' if met else 'NOT MET'}")


if __name__ == "__main__":
    main()
