import type { AssistantModeId } from '../types';

export interface AssistantMode {
  id: AssistantModeId;
  label: string;
  description: string;
}

/** The four modes, in the order of every mode list. */
export const ASSISTANT_MODES: readonly AssistantMode[] = [
  { id: 'ask', label: 'Ask', description: 'Quick answers from live data. Read-only.' },
  { id: 'agent', label: 'Agent', description: 'Plans actions across apps. Changes need approval.' },
  { id: 'analyst', label: 'Analyst', description: 'Reports, tables, and KPI breakdowns. Read-only.' },
  { id: 'support', label: 'Support', description: 'Product navigation and troubleshooting. No tools.' },
];

export function modeById(id: AssistantModeId): AssistantMode {
  return ASSISTANT_MODES.find((mode) => mode.id === id) ?? ASSISTANT_MODES[0]!;
}
