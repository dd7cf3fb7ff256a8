/** Preset fraction as its label: 0.175 reads "18%". */
export function presetLabel(preset: number): string {
  return `${Math.round(preset * 100)}%`;
}

/** The tip a custom text stands for: its leading number when 0 or more, else 0. */
export function customTip(text: string): number {
  const leading = /^\s*[+-]?(\d+\.?\d*|\.\d+)/.exec(text);
  const value = leading ? Number(leading[0]) : Number.NaN;
  return Number.isFinite(value) && value >= 0 ? value : 0;
}
