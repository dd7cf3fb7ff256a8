import type { PromptSuggestion } from './types';

export const GENERAL_PROMPTS: PromptSuggestion[] = [
  { prompt: 'Give me a 5-minute owner brief', mode: 'analyst', label: 'Owner brief', description: 'The numbers, risks, and next moves.' },
  { prompt: 'What should I handle first?', mode: 'ask', label: 'Handle first', description: 'A plain priority list.' },
  { prompt: 'Find anything that looks off', mode: 'analyst', label: 'Check risks', description: 'Spot unusual changes.' },
  { prompt: 'Turn this into an action plan', mode: 'agent', label: 'Action plan', description: 'Draft the next steps.' },
];

export const APP_PROMPTS: Record<string, PromptSuggestion[]> = {
  pos: [
    { prompt: 'What needs attention right now?', mode: 'ask' },
    { prompt: "Show today's sales and open orders", mode: 'analyst' },
    { prompt: 'Which products are low on stock?', mode: 'analyst' },
    { prompt: 'Summarize the current shift', mode: 'analyst' },
  ],
};

export const MODULE_PROMPTS: Record<string, PromptSuggestion[]> = {
  settings: [
    { prompt: 'Check this setup for anything risky', mode: 'ask' },
    { prompt: 'What settings should I review?', mode: 'support' },
    { prompt: 'Explain what matters on this page', mode: 'support' },
    { prompt: 'Find anything incomplete', mode: 'analyst' },
  ],
};

export const APP_NAMES: Record<string, string> = { pos: 'POS' };

export const SELECTION_LABELS: Record<string, string> = {
  customer_id: 'customer',
  employee_id: 'team member',
  location_id: 'location',
  menu_id: 'menu',
  order_id: 'order',
  product_id: 'product',
  project_id: 'project',
  workspace_id: 'workspace',
};

export const WORD_GROUPS = {
  customer: ['customer', 'loyalty', 'campaign', 'segment', 'feedback'],
  inventory: ['inventory', 'product', 'stock', 'supplier', 'reorder', 'warehouse', 'barcode', 'category', 'brand', 'valuation', 'expiry'],
  finance: ['invoice', 'quote', 'expense', 'bill', 'bank', 'cash', 'tax', 'profit', 'loss', 'revenue', 'financial', 'journal', 'account'],
  staff: ['staff', 'employee', 'shift', 'payroll', 'attendance', 'time', 'leave', 'overtime', 'review', 'onboarding', 'training', 'benefit'],
  project: ['project', 'task', 'workspace', 'inbox', 'milestone', 'calendar', 'timer', 'flow'],
  report: ['report', 'insight', 'analytics', 'dashboard', 'operation'],
  setting: ['setting', 'setup', 'config', 'apps'],
} as const;
