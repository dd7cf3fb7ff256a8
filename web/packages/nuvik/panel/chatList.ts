import type { ChatSummary } from '../types';

/** Chats whose title or summary holds the search text (any case); pinned first, then the newest. */
export function visibleChats(chats: ChatSummary[], search: string): ChatSummary[] {
  const needle = search.trim().toLowerCase();
  const matching = needle === ''
    ? chats
    : chats.filter((chat) => chat.title.toLowerCase().includes(needle) || (chat.summary ?? '').toLowerCase().includes(needle));
  return [...matching].sort((a, b) => {
    if (Boolean(a.pinned) !== Boolean(b.pinned)) return a.pinned ? -1 : 1;
    return a.updatedAt < b.updatedAt ? 1 : a.updatedAt > b.updatedAt ? -1 : 0;
  });
}
