const PLACEHOLDER_TITLES = new Set(['', 'Auto-generated session', 'Untitled chat']);
const MAX_TITLE = 80;

/** A saved chat's title as the panel shows it: one line, placeholders read "New chat", at most 80 code points. */
export function normalizeChatTitle(title: unknown): string {
  const text = typeof title === 'string' ? title.replace(/\s+/g, ' ').trim() : '';
  if (PLACEHOLDER_TITLES.has(text)) return 'New chat';
  const points = Array.from(text);
  return points.length > MAX_TITLE ? `${points.slice(0, MAX_TITLE).join('')}...` : text;
}
