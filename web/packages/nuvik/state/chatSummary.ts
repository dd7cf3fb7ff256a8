import { isRecord } from '../lib/records';
import type { ChatSummary } from '../types';
import { normalizeChatTitle } from './chatTitle';

const idText = (value: unknown): string | undefined =>
  typeof value === 'string' && value !== '' ? value : typeof value === 'number' && Number.isFinite(value) ? String(value) : undefined;
const absent = (value: unknown) => value === undefined || value === null;

/**
 * One saved chat as the server or the stored recent list gives it, or null for an entry that
 * is not one: no id, or a member of the wrong type (a summary that is not text, say). Such an
 * entry is skipped; the rest of the list stands.
 */
export function readChatSummary(entry: unknown, now: () => string): ChatSummary | null {
  if (!isRecord(entry)) return null;
  const id = idText(entry.id) ?? idText(entry.session_id);
  const title = entry.title;
  const updatedAt = entry.updatedAt ?? entry.updated_at;
  const { summary, pinned, archived } = entry;
  if (id === undefined) return null;
  if (!absent(title) && typeof title !== 'string') return null;
  if (!absent(updatedAt) && typeof updatedAt !== 'string') return null;
  if (!absent(summary) && typeof summary !== 'string') return null;
  if ((!absent(pinned) && typeof pinned !== 'boolean') || (!absent(archived) && typeof archived !== 'boolean')) return null;
  const chat: ChatSummary = { id, title: normalizeChatTitle(title), updatedAt: typeof updatedAt === 'string' ? updatedAt : now() };
  if (typeof summary === 'string') chat.summary = summary;
  if (typeof pinned === 'boolean') chat.pinned = pinned;
  if (typeof archived === 'boolean') chat.archived = archived;
  return chat;
}

/** The entries that read as saved chats, in order. */
export function readChatSummaries(entries: readonly unknown[], now: () => string): ChatSummary[] {
  return entries.map((entry) => readChatSummary(entry, now)).filter((chat): chat is ChatSummary => chat !== null);
}
