import type { AssistantModeId } from '../types';

const AGENT_WORDS = [
  'add', 'approve', 'book', 'cancel', 'change', 'create', 'draft', 'make', 'mark', 'move', 'notify', 'record', 'refund',
  'remember', 'remove', 'save', 'schedule', 'send', 'set', 'transfer', 'update',
];
const ANALYST_PHRASES = [
  'best seller', 'breakdown', 'compare', 'dashboard', 'forecast', 'how many', 'how much', 'kpi', 'margin', 'metric',
  'owner brief', 'report', 'revenue', 'sales', 'show my top', 'slow mover', 'summarize', 'total', 'trend', 'what changed',
];
const SUPPORT_PHRASES = [
  'can i find', 'explain this page', 'help me find', 'how can i', 'how do i', 'how does', 'show me where',
  'what does this mean', 'what is this', 'where can i', 'where do i', 'why can',
];
// On the normalised text: words are separated by exactly one space and the text is padded by one.
const RANKING = / (top|bottom) \d+ /;
const PERIOD = / (this|last|next) (day|week|month|quarter|year) /;

/** Lower case, every run of other characters than a-z, 0-9, "$" and "%" one space, padded by one space. */
export function normaliseForModes(text: string): string {
  const words = text.toLowerCase().replace(/[^a-z0-9$%]+/g, ' ').trim();
  return words === '' ? '' : ` ${words} `;
}

const matchesAny = (normalised: string, phrases: readonly string[]) => phrases.some((phrase) => normalised.includes(` ${phrase} `));

/** The mode a prompt asks for, by its words; the fallback when nothing points elsewhere. */
export function inferMode(text: string, fallback: AssistantModeId): AssistantModeId {
  const normalised = normaliseForModes(text);
  if (normalised === '') return fallback;
  if (matchesAny(normalised, AGENT_WORDS)) return 'agent';
  if (matchesAny(normalised, ANALYST_PHRASES) || RANKING.test(normalised) || PERIOD.test(normalised)) return 'analyst';
  if (matchesAny(normalised, SUPPORT_PHRASES)) return 'support';
  return fallback;
}
