"""A benchmark's figures for the table at the end of `make bench`: one JSON line per figure,
appended to the file ZORVU_BENCH_FIGURES names (nothing when it is unset, as when one bench
runs alone). bench/summary.py reads them; bench/figures.mjs is the same for the node benches."""
import json
import os


def record(key, measured, peer, ratios, goal, better="lower", goal_text=None):
    """`ratios`: one per alternating pair or round (one value when there is one measurement);
    the figure is their median. `goal`: the ratio that meets it, the lower (or higher) the better."""
    ordered = sorted(ratios)
    ratio = ordered[len(ordered) // 2]
    met = ratio <= goal if better == "lower" else ratio >= goal
    path = os.environ.get("ZORVU_BENCH_FIGURES")
    if path:
        with open(path, "a") as out:
            out.write(json.dumps({"key": key, "measured": measured, "peer": peer, "ratio": ratio,
                                  "low": ordered[0], "high": ordered[-1], "goal": goal, "better": better,
                                  "goal_text": goal_text, "met": met}) + "\n")
    return met
