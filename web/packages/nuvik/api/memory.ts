import { isRecord } from '../lib/records';
import { readChatSummaries } from '../state/chatSummary';
import type { ChatMessage, ChatSummary } from '../types';
import { assistantFetch } from './request';

export const CHAT_LIST_LIMIT = 20;

const text = (value: unknown): string | undefined => (typeof value === 'string' ? value : undefined);

/** The chat list's reply: `chats` when that is a non-empty list, else `sessions`; malformed entries are skipped. */
export function parseChatList(reply: unknown, now: () => string = () => new Date().toISOString()): ChatSummary[] {
  if (!isRecord(reply)) return [];
  const entries = Array.isArray(reply.chats) && reply.chats.length > 0 ? reply.chats : Array.isArray(reply.sessions) ? reply.sessions : [];
  return readChatSummaries(entries, now);
}

/** A saved chat's messages; empty ones are dropped and the rest numbered in order. */
export function parseChatMessages(reply: unknown): ChatMessage[] {
  const context = isRecord(reply) ? reply.context : undefined;
  const messages = isRecord(context) && Array.isArray(context.messages) ? context.messages : [];
  const kept: ChatMessage[] = [];
  for (const entry of messages) {
    if (!isRecord(entry)) continue;
    const content = text(entry.content) ?? '';
    if (content === '') continue;
    const id = `hist-${kept.length}`;
    const role = entry.role === 'assistant' || entry.role === 'system' ? entry.role : 'user';
    kept.push({ id, role, blocks: [{ id: `${id}-text`, type: 'text', content }], content, createdAt: text(entry.created_at) ?? '' });
  }
  return kept;
}

export async function fetchChatList(apiBaseUrl: string, userId: number): Promise<ChatSummary[]> {
  const response = await assistantFetch(apiBaseUrl, 'memory/chats', { method: 'POST', body: { user_id: userId, limit: CHAT_LIST_LIMIT, offset: 0 } });
  if (!response.ok) throw new Error(`Failed to fetch sessions: ${response.statusText}`);
  return parseChatList(await response.json());
}

export async function fetchChatMessages(apiBaseUrl: string, userId: number, chatId: string): Promise<ChatMessage[]> {
  const response = await assistantFetch(apiBaseUrl, `memory/chats/${encodeURIComponent(chatId)}/messages`, {
    method: 'POST',
    body: { session_id: chatId, user_id: userId },
  });
  if (!response.ok) throw new Error(`Failed to load chat: ${response.statusText}`);
  return parseChatMessages(await response.json());
}

/** True when the chat is gone (deleted now, or already gone: 404); false on no answer or a refusal. */
export async function deleteChatOnServer(apiBaseUrl: string, chatId: string): Promise<boolean> {
  try {
    const response = await assistantFetch(apiBaseUrl, `memory/chats/${encodeURIComponent(chatId)}`, { method: 'DELETE' });
    return response.ok || response.status === 404;
  } catch {
    return false;
  }
}
