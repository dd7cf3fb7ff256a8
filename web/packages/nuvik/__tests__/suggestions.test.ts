// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { PageContext } from '../pageContext/types';
import { buildAssistantBrief } from '../suggestions/buildAssistantBrief';
import { buildFollowUps } from '../suggestions/buildFollowUps';
import { cut, slug } from '../suggestions/text';
import type { ChatMessage, MessageBlock } from '../types';

const SHIFT = 'current shift, open orders, tables, receipts, stock, and customers';
const prompts = (list: { prompt: string }[]) => list.map((item) => item.prompt);
const reply = (blocks: MessageBlock[], content = ''): ChatMessage => ({ id: 'assistant-1', role: 'assistant', blocks, content, createdAt: '' });
const text = (content: string): MessageBlock => ({ id: 't', type: 'text', content });

describe('text rules', () => {
  it.each([
    ['Check current shift', 28, 'Check current shift'],
    ['current shift, open orders, tables, receipts', 28, 'current shift, open orders,...'],
    ['a'.repeat(43), 42, `${'a'.repeat(41)}...`],
  ])('cuts %j to %i', (input, n, output) => {
    expect(cut(input, n)).toBe(output);
  });
  it('slugs', () => {
    expect(slug('  Gift Cards / Balances ')).toBe('gift-cards-balances');
  });
});

describe('buildAssistantBrief', () => {
  it('on the terminal with the standard hint and filters leads with the hint and then the POS prompts', () => {
    const brief = buildAssistantBrief('pos', {
      app: 'pos', appName: 'POS', route: '/', page: 'Terminal', module: 'terminal', filters: { location_id: 1 }, hints: [SHIFT],
    });
    expect(brief.title).toBe('Ask Nuvik');
    expect(brief.primaryAction).toEqual({
      prompt: `Check ${SHIFT} and tell me what needs action`, mode: 'ask', label: 'Check current shift, open orders,...',
      description: 'Focus on the thing most likely to matter.',
    });
    expect(prompts(brief.suggestions)).toEqual([
      'What stands out in these filtered results?', 'What needs attention right now?', "Show today's sales and open orders", 'Which products are low on stock?',
    ]);
    expect(brief.composerPlaceholder).toBe('Ask Nuvik about Terminal...');
  });

  it('on the settings screen checks the setup in support mode with the settings prompts', () => {
    const brief = buildAssistantBrief('pos', { app: 'pos', route: '/settings', page: 'Settings', module: 'settings' });
    expect(brief.primaryAction).toMatchObject({ prompt: 'Review Settings and tell me what is missing or risky', mode: 'support', label: 'Check setup' });
    expect(prompts(brief.suggestions)).toEqual([
      'Check this setup for anything risky', 'What settings should I review?', 'Explain what matters on this page', 'Find anything incomplete',
    ]);
  });

  it.each([
    ['Gift Cards', 'customers', 'Review Gift Cards and tell me which customers need attention', 'analyst'],
    ['Inventory', 'inventory', 'Review Inventory and tell me what needs operational action', 'analyst'],
    ['Close Session', 'cash', 'Review Close Session and tell me what affects cash or margin', 'analyst'],
    ['Staff', 'staff', 'Review Staff and tell me what the manager should handle', 'analyst'],
    ['Day Summary', 'reporting', 'Review Day Summary and tell me what changed or looks risky', 'analyst'],
    [undefined, 'customers', 'Review this customer view and tell me which customers need attention', 'analyst'],
  ])('on %s (%s) the primary action is "%s"', (page, module, prompt, mode) => {
    expect(buildAssistantBrief('pos', { app: 'pos', route: '/', page, module }).primaryAction).toMatchObject({ prompt, mode });
  });

  it('with an order selected leads with the order and its two prompts', () => {
    const brief = buildAssistantBrief('pos', { app: 'pos', route: '/payment/7', page: 'Payment', module: 'checkout', selected: { order_id: '7' } });
    expect(brief.primaryAction).toMatchObject({ prompt: 'Review this order and tell me the next best action', label: 'Review this order', mode: 'ask' });
    expect(brief.suggestions.slice(0, 2)).toEqual([
      { prompt: 'Summarize this order', mode: 'ask', label: 'Summarize order', description: 'What matters and why.' },
      { prompt: 'What should I check before changing this order?', mode: 'agent', label: 'Before changing it', description: 'Risks and approval context.' },
    ]);
    expect(buildAssistantBrief('pos', { app: 'pos', route: '/', selected: { table_id: 4 } }).primaryAction.label).toBe('Review this table');
  });

  it('prioritises visible rows, else falls back to the shift brief with the general prompts', () => {
    const rows = buildAssistantBrief('zorvu', { app: 'zorvu', route: '/x', page: 'List', module: 'x', visibleRows: [1, 2, 3] });
    expect(rows.primaryAction.prompt).toBe('Prioritize these 3 visible rows and tell me what I should do first');
    expect(prompts(rows.suggestions)).toEqual([
      'Prioritize these 3 visible rows', 'Find anything unusual in this list', 'Give me a 5-minute owner brief', 'What should I handle first?',
    ]);
    const plain = buildAssistantBrief('zorvu', { app: 'zorvu', route: '/' });
    expect(plain.primaryAction).toMatchObject({ label: 'Current shift brief', mode: 'analyst' });
    expect(prompts(plain.suggestions)).toEqual(prompts([
      { prompt: 'Give me a 5-minute owner brief' }, { prompt: 'What should I handle first?' }, { prompt: 'Find anything that looks off' }, { prompt: 'Turn this into an action plan' },
    ]));
    expect(plain.composerPlaceholder).toBe('Ask Nuvik about zorvu...');
  });

  it.each([
    [{ page: 'Unknown page', appName: 'POS' }, 'Ask Nuvik about POS...'],
    [{ page: 'unknown' }, 'Ask Nuvik about POS...'],
    [{ page: 'Unknowns Report' }, 'Ask Nuvik about Unknowns Report...'],
    [{ page: 'A very long page name that goes on and on' }, 'Ask Nuvik about A very long page name that goes o......'],
  ])('the placeholder for %j is %s', (context, placeholder) => {
    expect(buildAssistantBrief('pos', { app: 'pos', route: '/', ...context } as PageContext).composerPlaceholder).toBe(placeholder);
  });
});

describe('buildFollowUps', () => {
  const context: PageContext = { app: 'pos', route: '/', page: 'Terminal', module: 'terminal' };

  it('offers nothing after a user message, a blank reply or a reply waiting on a decision', () => {
    expect(buildFollowUps('pos', context, [])).toEqual([]);
    expect(buildFollowUps('pos', context, [{ ...reply([], 'hi'), role: 'user' }])).toEqual([]);
    expect(buildFollowUps('pos', context, [reply([text('  ')])])).toEqual([]);
    const pending: MessageBlock = { id: 'c', type: 'tool_call', name: 'menu.x', mode: 'agent', input: {}, status: 'pending', requiresApproval: true };
    expect(buildFollowUps('pos', context, [reply([text('The stock is low'), pending])])).toEqual([]);
  });

  it.each([
    ['The lookup failed', ['What information is missing?', 'Try a safer version', 'What should I do next?']],
    ['I couldn\u2019t reach it', ['What information is missing?', 'Try a safer version', 'What should I do next?']],
    ['Sales are up', ['What changed since yesterday?', 'Find the biggest money risk', 'What should I do next?']],
    ['Cold brew stock is low', ['Show what needs restocking first', 'Turn this into a reorder plan', 'What should I do next?']],
    ['All good', ['What should I do next?', 'Find anything risky', 'Turn this into an action plan']],
  ])('after "%s" offers %j', (content, expected) => {
    expect(prompts(buildFollowUps('pos', context, [reply([text(content)])]))).toEqual(expected);
  });

  it('reads tool calls by summary, error or name, a message without blocks by its content, and the screen', () => {
    const tool = (more: Partial<MessageBlock>): MessageBlock => ({ id: 'c', type: 'tool_call', name: 'crm.lookup', mode: 'ask', input: {}, status: 'success', requiresApproval: false, ...more } as MessageBlock);
    expect(prompts(buildFollowUps('pos', context, [reply([tool({})])]))[0]).toBe('Which customers need attention?');
    expect(prompts(buildFollowUps('pos', context, [reply([tool({ error: 'Payroll offline' })])]))[0]).toBe('Show team issues to handle today');
    expect(prompts(buildFollowUps('pos', context, [reply([], 'project blocked')]))[0]).toBe('Find blocked work');
    expect(prompts(buildFollowUps('pos', { ...context, page: 'Inventory' }, [reply([text('ok')])]))[0]).toBe('Show what needs restocking first');
  });
});
