import type { BackofficeData, MenuItem } from '../store/types.ts';
import type { AssistantState, PendingToolCall } from './memory.ts';

/** What a built-in reply is made of: events in order, text deltas already cut into pieces. */
export type ReplyEvent = Record<string, unknown> & { type: string };

export interface ReplyInput {
  prompt: string;
  mode: string;
  chatId: string;
  accountId: number;
  pageContext: Record<string, unknown>;
}

const money = (value: number) => `$${value.toFixed(2)}`;

/** Text as the stream sends it: a few words per delta, so the reply arrives piece by piece. */
export function textDeltas(text: string, wordsPerPiece = 3): ReplyEvent[] {
  const words = text.split(/(?<= )/);
  const pieces: ReplyEvent[] = [];
  for (let i = 0; i < words.length; i += wordsPerPiece) pieces.push({ type: 'text_delta', delta: words.slice(i, i + wordsPerPiece).join('') });
  return pieces;
}

function thinking(id: string, lines: string[]): ReplyEvent[] {
  return [
    { type: 'thinking_start', blockId: id },
    ...lines.map((line) => ({ type: 'thinking_delta', blockId: id, delta: `${line}\n` })),
    { type: 'thinking_end', blockId: id, durationMs: 1234 },
  ];
}

function pageName(context: Record<string, unknown>): string {
  return typeof context.page === 'string' ? context.page : 'this screen';
}

/** The menu item the prompt names (every word of one of its names), longest name first. */
function itemInPrompt(items: MenuItem[], prompt: string): MenuItem | undefined {
  const words = new Set(prompt.toLowerCase().split(/[^\p{L}\p{N}]+/u));
  return [...items]
    .sort((a, b) => b.name.length - a.name.length)
    .find((item) => item.name.toLowerCase().split(/[^\p{L}\p{N}]+/u).filter((w) => w.length > 2).some((w) => words.has(w)));
}

function priceChange(state: AssistantState, data: BackofficeData, input: ReplyInput): ReplyEvent[] {
  const item = itemInPrompt(data.menuItems, input.prompt);
  const price = /(\d+(?:\.\d{1,2})?)/.exec(input.prompt.replace(/\$/g, ''))?.[1];
  if (!item || price === undefined) {
    return textDeltas('Tell me which menu item to change and its new price, for example *set the Mocha to 4.80*.');
  }
  const call: PendingToolCall = {
    id: `tool-${state.nextCall++}`,
    accountId: input.accountId,
    chatId: input.chatId,
    name: 'menu.update_price',
    input: { item_id: item.id, item_name: item.name, price: Number(price) },
    preview: `${item.name}: ${money(item.price)} → ${money(Number(price))}`,
  };
  state.pending.set(call.id, call);
  return [
    ...thinking(`think-${call.id}`, [`The operator wants ${item.name} at ${price}.`, 'Changing a price needs their approval.']),
    { type: 'tool_call', blockId: call.id, name: call.name, mode: 'agent', input: call.input, requiresApproval: true, preview: call.preview },
    ...textDeltas(`I can change the price of **${item.name}** from ${money(item.price)} to ${money(Number(price))}. Allow the change to apply it.`),
  ];
}

function salesReport(state: AssistantState, data: BackofficeData, input: ReplyInput): ReplyEvent[] {
  const paid = data.orders.filter((order) => order.status === 'paid');
  const gross = paid.reduce((sum, order) => sum + order.total, 0);
  const id = `tool-${state.nextCall++}`;
  const top = [...data.menuItems].sort((a, b) => a.stock - b.stock).slice(0, 3);
  const rows = top.map((item) => `| ${item.name} | ${item.stock} | ${money(item.price)} |`).join('\n');
  return [
    ...thinking(`think-${id}`, [`Looking at ${pageName(input.pageContext)}.`, 'Reading the paid orders and the stock levels.']),
    { type: 'tool_call', blockId: id, name: 'analytics.sales_summary', mode: 'analyst', input: { period: 'today' }, requiresApproval: false },
    { type: 'tool_result', blockId: id, status: 'success', summary: `${paid.length} paid orders, ${money(gross)}`, output: { orders: paid.length, gross } },
    ...textDeltas(`## Sales so far\n\n${paid.length} paid orders for **${money(gross)}**.\n\n| Item | Stock | Price |\n|---|---|---|\n${rows}\n\nSee [all orders](/orders).`, 4),
  ];
}

function help(input: ReplyInput): ReplyEvent[] {
  return textDeltas(
    `You are on **${pageName(input.pageContext)}**. A few things I can help with:\n\n` +
      '- sales and open orders (*show today\'s sales*)\n- stock that runs low\n- price changes, which you approve first\n\n' +
      'Refunds live under [Orders](/orders); the `Refund` button sits on a paid order.',
  );
}

/** The stand-in's answer to a prompt: always the same events for the same prompt and data. */
export function builtInReply(state: AssistantState, data: BackofficeData, input: ReplyInput): ReplyEvent[] {
  const prompt = input.prompt.toLowerCase();
  if (/\boutage\b/.test(prompt)) {
    return [...textDeltas('Let me look that up'), { type: 'error', error: 'The assistant service is unavailable.', recoverable: false }];
  }
  if (/\b(price|set|change|update)\b/.test(prompt)) return priceChange(state, data, input);
  if (input.mode === 'analyst' || /\b(sales|revenue|report|sell|sold)\b/.test(prompt)) return salesReport(state, data, input);
  return help(input);
}
