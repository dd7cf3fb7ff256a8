#!/usr/bin/env python3
"""The table at the end of `make bench`: every figure the benchmarks recorded (bench/figures.py,
bench/figures.mjs) as a ratio against its peer or floor, the goal beside it, met or not.

    summary.py FIGURES.jsonl [--load TEXT]... [--failed NAME]...
"""
import argparse
import json

# The figures in the order they are read, each with what it compares.
FIGURES = [
    ("receipt-typical", "typical receipt: decode, check, render", "fastest npm ESC/POS encoder / ours"),
    ("receipt-largest", "largest receipt the checks accept", "ours / 20 ms"),
    ("print-receipt", "print_receipt via zorvu-bridge", "/ plain TCP send of the same bytes"),
    ("first-paint-page", "first paint, from page start", "/ bare WebKitGTK window, same page"),
    ("first-paint-process", "first paint, from process start", "/ bare WebKitGTK window, same page"),
    ("pin-screen-cold", "PIN screen interactive, HTTP cache off", "/ static page of the same origin"),
    ("pin-screen-warm", "PIN screen interactive, HTTP cache on", "/ static page of the same origin"),
    ("grid-shown", "sales grid shown, 2,000 menu items", "/ the same with 31 items"),
    ("grid-keystroke", "one search keystroke, 2,000 menu items", "/ the same with 31 items"),
    ("offline-queueing", "queueing one offline sale, last 100 of 1,000", "/ the first 100"),
    ("replay", "replay of queued writes, local time per row", "/ 2 ms"),
    ("replay-vs-direct", "replay of queued writes, rounds of 200 sales", "/ the same writes sent direct"),
    ("cached-read", "cached read of a 1,000-item catalogue", "/ 5 ms"),
    ("cached-read-restart", "first cached read after a restart", "/ bare IndexedDB open and get, same row"),
    ("scan-refusing", "/24 scan, every port refusing", "/ kernel floor, the same connects bare"),
    ("scan-timeout", "/24 scan, every port timing out", "/ the time-out floor"),
    ("memory", "memory (PSS with web processes)", "/ bare WebKitGTK window, same page"),
    ("day-tap-to-paper", "tap-to-paper, median of the last 50 of 500 sales", "/ the first 50"),
    ("day-tap-to-paper-floor-early", "tap-to-paper, first 50 sales", "/ same create, preflight, payment + TCP"),
    ("day-tap-to-paper-floor-late", "tap-to-paper, last 50 of 500 sales", "/ same create, preflight, payment + TCP"),
    ("day-memory", "memory (private, all processes) after 500 sales", "/ after 10 sales"),
    ("day-data-growth", "data folder growth per sale, last 50 of 500", "/ the first 50"),
]


def ratio_text(value):
    return f"{value:.1f}" if value >= 10 else f"{value:.2f}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("figures")
    parser.add_argument("--load", action="append", default=[])
    parser.add_argument("--failed", action="append", default=[])
    args = parser.parse_args()
    recorded = {}
    with open(args.figures) as lines:
        for line in lines:
            figure = json.loads(line)
            recorded[figure["key"]] = figure
    known = {key for key, _, _ in FIGURES}
    rows = [(title, versus, recorded.get(key)) for key, title, versus in FIGURES]
    rows += [(key, "", figure) for key, figure in recorded.items() if key not in known]

    header = ("figure", "measured", "peer or floor", "ratio of", "median (min..max)", "goal", "goal met")
    table = [header]
    met, missed, unmeasured = [], [], []
    for title, versus, figure in rows:
        if figure is None:
            table.append((title, "-", "-", versus, "not measured", "-", "NOT MEASURED"))
            unmeasured.append(title)
            continue
        goal = figure["goal_text"] or f"{'<=' if figure['better'] == 'lower' else '>='} {ratio_text(figure['goal'])}"
        spread = (f"{ratio_text(figure['ratio'])} ({ratio_text(figure['low'])}..{ratio_text(figure['high'])})"
                  if figure["low"] != figure["high"] else ratio_text(figure["ratio"]))
        table.append((title, figure["measured"], figure["peer"], versus, spread, goal,
                      "MET" if figure["met"] else "NOT MET"))
        (met if figure["met"] else missed).append(title)

    widths = [max(len(row[i]) for row in table) for i in range(len(header))]
    print("\nSummary of every figure (each side measured in the same run, the two alternating; the ratio is the "
          "median of the per-pair or per-round ratios, so it may differ from measured / peer)")
    for text in args.load:
        print(f"  load: {text.strip()}")
    for i, row in enumerate(table):
        print("  " + "  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())
        if i == 0:
            print("  " + "  ".join("-" * width for width in widths))
    print(f"  goals met: {len(met)} of {len(rows)}")
    for label, titles in (("not met", missed), ("not measured", unmeasured)):
        if titles:
            print(f"  {label}: {'; '.join(titles)}")
    if args.failed:
        print(f"  benchmarks that failed: {', '.join(args.failed)}")


if __name__ == "__main__":
    main()
