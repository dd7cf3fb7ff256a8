#!/usr/bin/env python3
"""Time from process start to the first contentful paint of the page, under Xvfb + openbox:
the program (its test build, drivable like the floor) against a minimal WebKitGTK window with
an equally small page. Also the resident memory of each, with its web processes.

    startup.py <zorvu-pos-automation> <floor> [runs]
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../../native/tests/shell/window"))
from harness import Display, WebDriver, wait_for  # noqa: E402

PAINT = """
const paint = () => performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');
const poll = () => { const p = paint(); if (p) done(performance.timeOrigin + p.startTime); else setTimeout(poll, 20); };
poll();
"""


def descendants(pid):
    found = [pid]
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/children") as children:
                for child in children.read().split():
                    found += descendants(int(child))
        except FileNotFoundError:
            pass
    return found


def rss_kib(pid):
    total = 0
    for p in descendants(pid):
        try:
            with open(f"/proc/{p}/status") as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass
    return total


def one_run(display, program, log):
    started = time.time() * 1000
    driver = WebDriver(display, program, log)
    try:
        painted = driver.async_script(PAINT)
        window = wait_for(lambda: display.windows(), what="the window")[0]
        pid = int(display.prop(window, "_NET_WM_PID").split("=")[1])
        time.sleep(1.0)  # settle before reading memory
        return painted - started, rss_kib(pid)
    finally:
        driver.quit()
        wait_for(lambda: not display.windows(), what="the window to close")


def main():
    program, floor = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    display = Display()
    results = {"program": [], "floor": []}
    try:
        for i in range(runs + 1):
            for name, binary in (("program", program), ("floor", floor)):
                # Fresh storage each run: a first start, every time.
                for folder in ("data", "cache"):
                    os.system(f"rm -rf {display.env['XDG_' + folder.upper() + '_HOME']}")
                measured = one_run(display, binary, os.path.join(display.root, f"{name}-{i}.log"))
                if i > 0:  # the first round only warms the disk cache
                    results[name].append(measured)
    finally:
        display.close()
    median = {name: statistics.median(ms for ms, _ in values) for name, values in results.items()}
    memory = {name: statistics.median(kib for _, kib in values) for name, values in results.items()}
    for name in ("program", "floor"):
        spread = ", ".join(f"{ms:.0f}" for ms, _ in results[name])
        print(f"{name:8} first paint {median[name]:7.0f} ms (median of {runs}: {spread}); "
              f"resident memory with web processes {memory[name] / 1024:6.1f} MiB")
    print(f"ratio    program / floor = {median['program'] / median['floor']:.2f} (target: at most 1.3)")


if __name__ == "__main__":
    main()
