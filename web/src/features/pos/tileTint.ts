// Tiles without a picture are told apart by colour: every category keeps one tint.
const TINTS = ['#d97706', '#0d9488', '#4f46e5', '#db2777', '#059669', '#0284c7', '#7c3aed', '#ea580c'];

export function tileTint(category: string): string {
  let hash = 0;
  for (const char of category) hash = (hash * 31 + (char.codePointAt(0) ?? 0)) >>> 0;
  return TINTS[hash % TINTS.length] ?? TINTS[0]!;
}
