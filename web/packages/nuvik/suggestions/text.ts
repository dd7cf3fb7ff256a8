import type { PromptSuggestion } from './types';

/** A text longer than n characters: its first n - 1, trimmed, and "...". */
export function cut(text: string, n = 42): string {
  return text.length > n ? `${text.slice(0, n - 1).trim()}...` : text;
}

export function slug(text: string): string {
  return text.trim().toLowerCase().replace(/[^a-z0-9]+/g, '-');
}

/** Repeats removed (prompts compared without regard to case, the first kept), blank prompts dropped. */
export function distinctPrompts(list: PromptSuggestion[]): PromptSuggestion[] {
  const seen = new Set<string>();
  return list.filter((item) => {
    const key = item.prompt.trim().toLowerCase();
    if (key === '' || seen.has(key)) return false;
    seen.add(key);
    return true;
  });
}
