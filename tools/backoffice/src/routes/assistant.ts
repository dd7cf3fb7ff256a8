import { assistantState, type SavedChat } from '../assistant/memory.ts';
import { replyStream } from '../assistant/stream.ts';
import { bodyRecord, requireAccount, type RequestContext } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import { announceMenuChange } from '../sales/menuEvents.ts';
import type { Account } from '../store/types.ts';
import type { RegisterRoutes } from './index.ts';

const text = (value: unknown) => (typeof value === 'string' ? value : '');
const MODES = new Set(['ask', 'agent', 'analyst', 'support']);

/** The account and the body; a `user_id` must name that account, so another user's chats stay closed. */
function caller(ctx: RequestContext, withUserId = true): { account: Account; body: Record<string, unknown> } {
  const account = requireAccount(ctx);
  const body = ctx.method === 'DELETE' ? {} : bodyRecord(ctx);
  if (withUserId && Number(body.user_id) !== account.id) throw new HttpError(403, 'user_id is not the signed-in account');
  return { account, body };
}

function ownChat(ctx: RequestContext, account: Account): SavedChat {
  const chat = assistantState(ctx.app.store.data).chats.find((row) => row.id === ctx.params.id && row.accountId === account.id);
  if (!chat) throw new HttpError(404, 'No such chat');
  return chat;
}

function titleOf(prompt: string): string {
  return prompt.length > 60 ? `${prompt.slice(0, 57)}...` : prompt;
}

/** The assistant's server: streamed replies, chat memory and decisions on proposed changes. */
export const register: RegisterRoutes = (router, app) => {
  const state = () => assistantState(app.store.data);

  router.post('/ai/generate-text-stream', (ctx) => {
    const { account, body } = caller(ctx);
    const prompt = text(body.prompt).trim();
    if (prompt === '') throw new HttpError(422, 'prompt is required');
    const mode = text(body.mode);
    if (!MODES.has(mode)) throw new HttpError(422, 'mode must be ask, agent, analyst or support');
    const s = state();
    const now = new Date().toISOString();
    let chat = s.chats.find((row) => row.id === text(body.session_id) && row.accountId === account.id);
    if (!chat) {
      chat = { id: `chat-${s.nextChat++}`, accountId: account.id, title: titleOf(prompt), summary: '', updated_at: now, pinned: false, messages: [] };
      s.chats.push(chat);
    }
    chat.messages.push({ role: 'user', content: prompt, created_at: now });
    chat.updated_at = now;
    const pageContext = body.page_context !== null && typeof body.page_context === 'object' ? (body.page_context as Record<string, unknown>) : {};
    return replyStream(s, app.store.data, chat, { prompt, mode, chatId: chat.id, accountId: account.id, pageContext });
  });

  router.post('/memory/chats', (ctx) => {
    const { account, body } = caller(ctx);
    const limit = Math.min(100, Math.max(1, Number(body.limit) || 20));
    const offset = Math.max(0, Number(body.offset) || 0);
    const chats = state().chats
      .filter((row) => row.accountId === account.id)
      .sort((a, b) => b.updated_at.localeCompare(a.updated_at))
      .slice(offset, offset + limit)
      .map(({ id, title, summary, updated_at, pinned }) => ({ id, title, summary, updated_at, pinned }));
    return json(200, { chats });
  });

  router.post('/memory/chats/:id/messages', (ctx) => {
    const { account, body } = caller(ctx);
    if (text(body.session_id) !== ctx.params.id) throw new HttpError(422, 'session_id must name the chat of the path');
    const chat = ownChat(ctx, account);
    return json(200, { context: { session_id: chat.id, messages: chat.messages } });
  });

  router.delete('/memory/chats/:id', (ctx) => {
    const { account } = caller(ctx, false);
    const chat = ownChat(ctx, account);
    const s = state();
    s.chats = s.chats.filter((row) => row !== chat);
    for (const [id, call] of s.pending) if (call.chatId === chat.id) s.pending.delete(id);
    return json(200, { deleted: chat.id });
  });

  router.post('/nuvik/tools/decision', (ctx) => {
    const { account, body } = caller(ctx, false);
    const decision = text(body.decision);
    if (decision !== 'approve' && decision !== 'deny') throw new HttpError(422, 'decision must be approve or deny');
    const s = state();
    const call = s.pending.get(text(body.tool_call_id));
    if (!call || call.accountId !== account.id) {
      return json(200, { status: 'error', message: 'This change is no longer waiting for a decision.', executed: false, preview: '' });
    }
    s.pending.delete(call.id);
    const chat = s.chats.find((row) => row.id === call.chatId);
    const note = (content: string) => chat?.messages.push({ role: 'system', content, created_at: new Date().toISOString() });
    if (decision === 'deny') {
      note(`The operator skipped: ${call.preview}`);
      return json(200, { status: 'denied', message: 'Skipped.', executed: false, preview: call.preview });
    }
    // The stored proposal is what runs, never the input the page sends back.
    const item = app.store.data.menuItems.find((row) => row.id === call.input.item_id);
    if (!item) return json(200, { status: 'error', message: 'That menu item no longer exists.', executed: false, preview: call.preview });
    item.price = Number(call.input.price);
    announceMenuChange(app, [item.id]);
    note(`Price changed: ${call.preview}`);
    return json(200, {
      status: 'success',
      message: 'Tool executed successfully.',
      executed: true,
      output: { message: `${item.name} now costs $${item.price.toFixed(2)}`, item_id: item.id, price: item.price },
      preview: call.preview,
    });
  });
};
