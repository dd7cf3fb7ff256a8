// A benchmark's figures for the table at the end of `make bench`: one JSON line per figure,
// appended to the file ZORVU_BENCH_FIGURES names (nothing when it is unset, as when one bench
// runs alone). bench/summary.py reads them; bench/figures.py is the same for the Python benches.
import { appendFileSync } from 'node:fs';

/**
 * `ratios`: one per alternating pair or round (one value when there is one measurement); the
 * figure is their median. `goal`: the ratio that meets it, the lower (or higher) the better.
 * Returns whether the goal is met.
 */
export function record({ key, measured, peer, ratios, goal, better = 'lower', goalText = null }) {
  const ordered = [...ratios].sort((a, b) => a - b);
  const ratio = ordered[Math.floor(ordered.length / 2)];
  const met = better === 'lower' ? ratio <= goal : ratio >= goal;
  const path = process.env.ZORVU_BENCH_FIGURES;
  if (path) {
    appendFileSync(path, `${JSON.stringify({
      key, measured, peer, ratio, low: ordered[0], high: ordered.at(-1), goal, better, goal_text: goalText, met,
    })}\n`);
  }
  return met;
}
