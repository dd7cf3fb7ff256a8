import type { BackofficeData } from '../store/types.ts';

/** One message of a saved chat, as the memory calls hand it out. */
export interface SavedMessage {
  role: 'user' | 'assistant' | 'system';
  content: string;
  created_at: string;
}

export interface SavedChat {
  id: string;
  accountId: number;
  title: string;
  summary: string;
  updated_at: string;
  pinned: boolean;
  messages: SavedMessage[];
}

/** A change proposed in a reply, waiting for the operator's decision. */
export interface PendingToolCall {
  id: string;
  accountId: number;
  chatId: string;
  name: string;
  input: Record<string, unknown>;
  preview: string;
}

/** A reply scripted through the control interface: used by the next stream request. */
export interface ScriptedReply {
  /** Raw lines written as they are (a line feed added to each), for malformed and unusual streams. */
  lines?: string[];
  /** Events written as `data: <json>` lines. */
  events?: unknown[];
  /** Pause before each line. */
  delayMs?: number;
  /** Answer with this status and no stream. */
  status?: number;
}

export interface AssistantState {
  chats: SavedChat[];
  pending: Map<string, PendingToolCall>;
  scripts: ScriptedReply[];
  /** Milliseconds between the pieces of a built-in reply. */
  paceMs: number;
  /** The next stream stops before this line (negative: counted from its end) until released or stopped. */
  holdAt?: number;
  /** How to let each held stream go on. */
  held: Array<() => void>;
  /** Streams the client stopped before their end. */
  abortedStreams: number;
  nextChat: number;
  nextCall: number;
}

function seedChats(): SavedChat[] {
  const chat = (id: string, title: string, summary: string, updated_at: string, pinned: boolean, question: string, answer: string): SavedChat => ({
    id, accountId: 100, title, summary, updated_at, pinned,
    messages: [
      { role: 'user', content: question, created_at: updated_at },
      { role: 'assistant', content: answer, created_at: updated_at },
      { role: 'assistant', content: '', created_at: updated_at },
    ],
  });
  return [
    chat('chat-seed-1', 'Morning stock check', 'Cold brew and breakfast items to reorder.', '2026-12-14T08:05:00.000Z', true,
      'Which products are low on stock?', 'Cold Brew is down to **40** servings and the breakfast dishes are under 30 each.'),
    chat('chat-seed-2', '  Weekend   sales  ', 'Saturday beat Friday by a fifth.', '2026-12-13T18:30:00.000Z', false,
      'How much did we sell this weekend?', 'Saturday took **$1,284.50**, Friday **$1,062.20**.'),
    chat('chat-seed-3', 'Auto-generated session', '', '2026-12-12T11:00:00.000Z', false,
      'Where do I find refunds?', 'Open **Orders**, pick the paid order and choose *Refund*.'),
  ];
}

// One state per data set: a reset of the store (a new data object) starts the assistant afresh.
const states = new WeakMap<BackofficeData, AssistantState>();

export function assistantState(data: BackofficeData): AssistantState {
  let state = states.get(data);
  if (!state) {
    state = { chats: seedChats(), pending: new Map(), scripts: [], paceMs: 25, held: [], abortedStreams: 0, nextChat: 1, nextCall: 1 };
    states.set(data, state);
  }
  return state;
}
