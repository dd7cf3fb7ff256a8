import type { PageContext } from '../pageContext/types';
import { APP_NAMES, APP_PROMPTS, GENERAL_PROMPTS, MODULE_PROMPTS, SELECTION_LABELS, WORD_GROUPS } from './promptTables';
import { cut, distinctPrompts, slug } from './text';
import type { AssistantBrief, PromptSuggestion } from './types';

type Group = keyof typeof WORD_GROUPS;

/** A page name is worth showing unless it is empty or reads "unknown...". */
export function pageIsShown(page: unknown): page is string {
  return typeof page === 'string' && page.trim() !== '' && !/^unknown\b/i.test(page.trim());
}

/** The first selected entity's name: "order" for `order_id`, else the key read as words. */
export function selectionLabel(selected: PageContext['selected']): string | null {
  const key = selected ? Object.keys(selected)[0] : undefined;
  if (key === undefined) return null;
  return SELECTION_LABELS[key] ?? key.replace(/[_-]/g, ' ').replace(/\bid\b/g, '').replace(/\s+/g, ' ').trim().toLowerCase();
}

function hasValue(value: unknown): boolean {
  return value !== undefined && value !== null && value !== '' && !(Array.isArray(value) && value.length === 0);
}

interface BriefInputs {
  appKey: string;
  moduleKey: string;
  page: string | undefined;
  appName: string;
  label: string | null;
  rows: number;
  filtered: boolean;
  hint: string | undefined;
}

function briefInputs(appId: string, context: PageContext): BriefInputs {
  const appKey = typeof context.app === 'string' && context.app.trim() !== '' ? slug(context.app) : appId;
  return {
    appKey,
    moduleKey: typeof context.module === 'string' ? slug(context.module) : '',
    page: typeof context.page === 'string' && context.page.trim() !== '' ? context.page : undefined,
    appName: context.appName ?? (appKey === 'pos' ? 'POS' : (APP_NAMES[appKey] ?? 'zorvu')),
    label: selectionLabel(context.selected),
    rows: Array.isArray(context.visibleRows) ? context.visibleRows.length : 0,
    filtered: Object.values(context.filters ?? {}).some(hasValue),
    hint: context.hints?.[0]?.trim() || undefined,
  };
}

const REVIEW_RULES: [Group, string, string, PromptSuggestion['mode'], string, string][] = [
  ['customer', 'tell me which customers need attention', 'this customer view', 'analyst', 'Find customer moves', 'Follow-ups, risks, and best opportunities.'],
  ['inventory', 'tell me what needs operational action', 'inventory', 'analyst', 'Check operations', 'Stock risks, reorder needs, and cleanup items.'],
  ['finance', 'tell me what affects cash or margin', 'finance', 'analyst', 'Check the money', 'Cash, margin, overdue, and risk signals.'],
  ['staff', 'tell me what the manager should handle', 'the team view', 'analyst', 'Check team issues', 'Staffing, time, payroll, and follow-ups.'],
  ['project', 'tell me what work is blocked or urgent', 'this workspace', 'analyst', 'Find work to unblock', 'Blocked tasks, urgent work, and next actions.'],
  ['report', 'tell me what changed or looks risky', 'these numbers', 'analyst', 'Explain the signals', 'Changes, outliers, and next questions.'],
  ['setting', 'tell me what is missing or risky', 'this setup', 'support', 'Check setup', 'Gaps, settings to review, and safe next steps.'],
];

function primaryAction(inputs: BriefInputs): PromptSuggestion {
  const { label, page, rows, hint } = inputs;
  if (label) {
    return { prompt: `Review this ${label} and tell me the next best action`, mode: 'ask', label: `Review this ${label}`, description: 'Summary, risk check, and next move.' };
  }
  const subject = `${slug(page ?? '')} ${inputs.moduleKey}`;
  for (const [group, ask, fallback, mode, buttonLabel, description] of REVIEW_RULES) {
    if (WORD_GROUPS[group].some((word) => subject.includes(word))) {
      return { prompt: `Review ${page ?? fallback} and ${ask}`, mode, label: buttonLabel, description };
    }
  }
  if (rows > 0) {
    return { prompt: `Prioritize these ${rows} visible rows and tell me what I should do first`, mode: 'analyst', label: 'Prioritize this list', description: 'Rank what matters and explain why.' };
  }
  if (hint) {
    return { prompt: `Check ${hint} and tell me what needs action`, mode: 'ask', label: `Check ${cut(hint, 28)}`, description: 'Focus on the thing most likely to matter.' };
  }
  return { prompt: 'Summarize the current shift and tell me what needs attention', mode: 'analyst', label: 'Current shift brief', description: 'Sales, orders, stock, and watchouts.' };
}

function candidates(appId: string, inputs: BriefInputs): PromptSuggestion[] {
  const { label, rows, hint } = inputs;
  const list: PromptSuggestion[] = [];
  if (label) {
    list.push(
      { prompt: `Summarize this ${label}`, mode: 'ask', label: `Summarize ${label}`, description: 'What matters and why.' },
      { prompt: `What should I check before changing this ${label}?`, mode: 'agent', label: 'Before changing it', description: 'Risks and approval context.' },
    );
  }
  if (rows > 0) {
    list.push(
      { prompt: `Prioritize these ${rows} visible rows`, mode: 'analyst', label: 'Prioritize visible rows', description: 'Rank what needs attention.' },
      { prompt: 'Find anything unusual in this list', mode: 'analyst', label: 'Find unusual items', description: 'Look for gaps or surprises.' },
    );
  }
  if (inputs.filtered) {
    list.push({ prompt: 'What stands out in these filtered results?', mode: 'analyst', label: 'Filtered results', description: 'Explain what changed in this view.' });
  }
  list.push(...(MODULE_PROMPTS[inputs.moduleKey] ?? APP_PROMPTS[inputs.appKey] ?? APP_PROMPTS[appId] ?? GENERAL_PROMPTS));
  if (hint) list.push({ prompt: `What should I check for ${hint}?`, mode: 'ask' });
  list.push(...GENERAL_PROMPTS);
  return list;
}

/** The welcome's title, first action, suggested prompts and composer placeholder for a screen. */
export function buildAssistantBrief(appId: string, context: PageContext): AssistantBrief {
  const inputs = briefInputs(appId, context);
  const primary = primaryAction(inputs);
  const suggestions = distinctPrompts(candidates(appId, inputs))
    .slice(0, 6)
    .filter((item) => item.prompt.toLowerCase() !== primary.prompt.toLowerCase())
    .slice(0, 4);
  const about = pageIsShown(inputs.page) ? cut(inputs.page, 34) : inputs.appName;
  return { title: 'Ask Nuvik', primaryAction: primary, suggestions, composerPlaceholder: `Ask Nuvik about ${about}...` };
}
