import type { PageContext } from '../pageContext/types';
import type { ChatMessage, MessageBlock } from '../types';
import { distinctPrompts } from './text';
import type { PromptSuggestion } from './types';

const RULES: [RegExp, PromptSuggestion[]][] = [
  [/error|couldn.t|failed|missing|unavailable|not enough/, [
    { prompt: 'What information is missing?', mode: 'ask' }, { prompt: 'Try a safer version', mode: 'support' }]],
  [/revenue|sales|orders|cash|invoice|payment|expense/, [
    { prompt: 'What changed since yesterday?', mode: 'analyst' }, { prompt: 'Find the biggest money risk', mode: 'analyst' }]],
  [/inventory|stock|product|supplier|warehouse|reorder|menu/, [
    { prompt: 'Show what needs restocking first', mode: 'analyst' }, { prompt: 'Turn this into a reorder plan', mode: 'agent' }]],
  [/customer|crm|loyalty|campaign|segment/, [
    { prompt: 'Which customers need attention?', mode: 'analyst' }, { prompt: 'Suggest the next customer action', mode: 'agent' }]],
  [/employee|staff|team|shift|attendance|payroll|leave/, [
    { prompt: 'Show team issues to handle today', mode: 'analyst' }, { prompt: 'What should the manager do next?', mode: 'agent' }]],
  [/task|project|roadmap|blocked|overdue|workload/, [
    { prompt: 'Find blocked work', mode: 'analyst' }, { prompt: 'Create a short action plan', mode: 'agent' }]],
];
const ALWAYS: PromptSuggestion[] = [
  { prompt: 'What should I do next?', mode: 'ask' },
  { prompt: 'Find anything risky', mode: 'analyst' },
  { prompt: 'Turn this into an action plan', mode: 'agent' },
];

function blockText(block: MessageBlock): string {
  if (block.type === 'tool_call') return block.summary || block.error || block.name;
  return block.content;
}

/** Up to three prompts offered under a finished reply, by what the reply and the screen are about. */
export function buildFollowUps(appId: string, context: PageContext, messages: ChatMessage[]): PromptSuggestion[] {
  const last = messages[messages.length - 1];
  if (!last || last.role !== 'assistant') return [];
  if (last.blocks.some((block) => block.type === 'tool_call' && block.status === 'pending')) return [];
  const reply = (last.blocks.length > 0 ? last.blocks.map(blockText).join('\n') : last.content).toLowerCase();
  if (reply.trim() === '') return [];
  const haystack = [context.app || appId, context.module ?? '', context.page ?? '', reply].join(' ').toLowerCase();
  const prompts = RULES.filter(([pattern]) => pattern.test(haystack)).flatMap(([, list]) => list);
  return distinctPrompts([...prompts, ...ALWAYS]).slice(0, 3);
}
