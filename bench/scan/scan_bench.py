"""Times the subnet scan over 127.0.0.1-254 and the twelve device ports against the kernel floor
of the same connects (bench/scan/connect_floor.c) and against nmap -sT -Pn -n.

Runs only inside the network namespace that ./run makes: every address here is this
namespace's own loopback. Two cases:
  refusing     a few hosts listen on a few ports, every other port refuses at once;
  black-holed  every port of every host has a full accept queue, so each connect times out.
"""
import json
import os
import socket
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from figures import record  # noqa: E402

BRIDGE = sys.argv[1]
FLOOR = sys.argv[2]
PORTS = [9100, 9101, 9102, 4242, 6101, 9999, 515, 631, 9200, 4999, 8008, 8043]
HOSTS = [f"127.0.0.{n}" for n in range(1, 255)]
LISTENING = [("127.0.0.1", 4999), ("127.0.0.9", 9100), ("127.0.0.10", 9100), ("127.0.0.10", 515),
             ("127.0.0.42", 8008), ("127.0.0.100", 631), ("127.0.0.254", 9999)]
TIMEOUT_MS = 50  # the smallest the scan takes
ROUNDS = 5
# The refusing scan takes tens of milliseconds, near the floor: more rounds for a steady median.
REFUSING_ROUNDS = 15
REFUSING_GOAL = 1.1
TIMEOUT_GOAL = 1.1


def listener(host, port, backlog):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((host, port))
    s.listen(backlog)
    return s


def black_hole(host, port):
    """A listener that never accepts, with its one queue place taken: later SYNs are dropped."""
    s = listener(host, port, 0)
    filler = socket.create_connection((host, port), timeout=1)
    return [s, filler]


def run_bridge(prefix):
    line = json.dumps({"cmd": "discover_network_hardware",
                       "args": {"subnetPrefix": prefix, "timeoutMs": TIMEOUT_MS}}) + "\n"
    start = time.perf_counter()
    out = subprocess.run([BRIDGE], input=line, capture_output=True, text=True, check=True).stdout
    return time.perf_counter() - start, json.loads(out)


def bridge_start_up():
    """The driver's own start and end: a call whose prefix is refused before any scan."""
    elapsed, answer = run_bridge("127.0.0.0")
    assert "error" in answer
    return elapsed, None


def scan_with_bridge():
    elapsed, answer = run_bridge("127.0.0")
    if "ok" not in answer:
        raise SystemExit(f"scan failed: {answer}")
    return elapsed, sorted((d["host"], d["port"]) for d in answer["ok"])


def connects_floor():
    """The same connects, same lanes, same concurrency and time-out, as a bare C program."""
    start = time.perf_counter()
    out = subprocess.run([FLOOR, "127.0.0", str(TIMEOUT_MS), *map(str, PORTS)], capture_output=True,
                         text=True, check=True, timeout=300).stdout
    elapsed = time.perf_counter() - start
    return elapsed, sorted((host, int(port)) for host, port in (row.split() for row in out.splitlines()))


# With its defaults nmap retries a filtered port and keeps a round-trip time-out of its own,
# about ten minutes for the black-holed case; these options give it the scan's 50 ms instead.
NMAP_SAME_TIMEOUT = ["-T5", "--max-retries", "0", "--initial-rtt-timeout", f"{TIMEOUT_MS}ms",
                     "--max-rtt-timeout", f"{TIMEOUT_MS}ms"]


def scan_with_nmap(options=()):
    command = ["nmap", "-sT", "-Pn", "-n", *options, "-p", ",".join(map(str, PORTS)), "-oG", "-", "127.0.0.1-254"]
    start = time.perf_counter()
    out = subprocess.run(command, capture_output=True, text=True, check=True, timeout=300).stdout
    elapsed = time.perf_counter() - start
    found = []
    for row in out.splitlines():
        if not row.startswith("Host:") or "Ports:" not in row:
            continue
        host = row.split()[1]
        for entry in row.split("Ports:")[1].split("\t")[0].split(","):
            fields = entry.strip().split("/")
            if len(fields) > 1 and fields[1] == "open":
                found.append((host, int(fields[0])))
    return elapsed, sorted(found)


def measure(name, scan, rounds):
    times, found = [], None
    for _ in range(rounds):
        elapsed, result = scan()
        times.append(elapsed)
        if found is not None and result != found:
            raise SystemExit(f"{name}: results differ between rounds")
        found = result
    return statistics.median(times), found


def alternate(sides, rounds, varying=()):
    """Runs the sides in turn (A B A B ...) so that each meets the same load; per side, its
    times and its one result (for a side named in `varying`, every result it gave)."""
    times = {name: [] for name in sides}
    found = {}
    for _ in range(rounds):
        for name, scan in sides.items():
            elapsed, result = scan()
            times[name].append(elapsed)
            if name in varying:
                found.setdefault(name, [])
                if result not in found[name]:
                    found[name].append(result)
                continue
            if name in found and result != found[name]:
                raise SystemExit(f"{name}: results differ between rounds")
            found[name] = result
    return times, found


def spread(values):
    return f"{statistics.median(values):.2f} ({min(values):.2f}..{max(values):.2f})"


def verdict(met):
    return "MET" if met else "NOT MET"


def main():
    expected = sorted((h, p) for h, p in LISTENING)
    start_up_s, _ = measure("start-up", bridge_start_up, ROUNDS)
    print(f"driver start-up (no scan): {start_up_s * 1000:.0f} ms, counted in every scan figure below; "
          f"'command' figures leave it out; ratios are the median of the alternating rounds (min..max), "
          f"{REFUSING_ROUNDS} refusing, {ROUNDS} black-holed")
    # Never accepted: the queue holds every round's connects of every side.
    sockets = [listener(h, p, 256) for h, p in LISTENING]
    times, found = alternate({"scan": scan_with_bridge, "floor": connects_floor, "nmap": scan_with_nmap}, REFUSING_ROUNDS,
                             varying=("nmap",))
    for s in sockets:
        s.close()
    for name in ("scan", "floor"):
        if found[name] != expected:
            raise SystemExit(f"{name} found {found[name]}, expected {expected}")
    # Under load nmap gives up on some ports now and then; it is only a side note here.
    for result in found["nmap"]:
        if result != expected:
            print(f"note: nmap found {result}")
    ratios = [a / b for a, b in zip(times["scan"], times["floor"])]
    scan_ms = statistics.median(times["scan"]) * 1000
    floor_ms = statistics.median(times["floor"]) * 1000
    nmap_ms = statistics.median(times["nmap"]) * 1000
    met = record("scan-refusing", f"{scan_ms:.0f} ms", f"kernel floor {floor_ms:.0f} ms", ratios, REFUSING_GOAL)
    print(f"refusing     ({len(LISTENING)} open, {len(HOSTS) * len(PORTS) - len(LISTENING)} refused): "
          f"scan {scan_ms:.0f} ms, kernel floor (the same connects, bare) {floor_ms:.0f} ms, "
          f"scan/floor = {spread(ratios)} (goal <= {REFUSING_GOAL:.2f}) {verdict(met)}; "
          f"nmap -sT -Pn -n {nmap_ms:.0f} ms, scan/nmap = "
          f"{spread([a / b for a, b in zip(times['scan'], times['nmap'])])}")

    holes = [s for h in HOSTS for p in PORTS for s in black_hole(h, p)]
    floor_s = len(PORTS) * TIMEOUT_MS / 1000
    times, found = alternate({"scan": scan_with_bridge}, ROUNDS)
    nmap_hole_s, _ = measure("nmap", lambda: scan_with_nmap(NMAP_SAME_TIMEOUT), 1)
    for s in holes:
        s.close()
    if found["scan"]:
        raise SystemExit(f"the scan found {found['scan']} behind full accept queues")
    ratios = [t / floor_s for t in times["scan"]]
    command = [(t - start_up_s) / floor_s for t in times["scan"]]
    met = record("scan-timeout", f"{statistics.median(times['scan']) * 1000:.0f} ms",
                 f"time-out floor {floor_s * 1000:.0f} ms", ratios, TIMEOUT_GOAL)
    print(f"black-holed  ({len(HOSTS) * len(PORTS)} ports time out at {TIMEOUT_MS} ms): "
          f"scan {statistics.median(times['scan']) * 1000:.0f} ms, floor {floor_s * 1000:.0f} ms, "
          f"scan/floor = {spread(ratios)}, command/floor = {spread(command)} "
          f"(goal <= {TIMEOUT_GOAL:.2f}) {verdict(met)}; "
          f"nmap -sT -Pn -n {' '.join(NMAP_SAME_TIMEOUT)} {nmap_hole_s * 1000:.0f} ms")


main()
