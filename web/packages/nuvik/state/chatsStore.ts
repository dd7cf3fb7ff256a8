import { createPersistedStore } from './persistedStore';
import { isRecord } from '../lib/records';
import type { ChatSummary } from '../types';
import { readChatSummary } from './chatSummary';
import { normalizeChatTitle } from './chatTitle';

const MAX_RECENT = 20;

export interface NuvikChatsState {
  recent: ChatSummary[];
  setRecent: (chats: ChatSummary[]) => void;
  removeRecent: (id: string) => void;
}

// A stored entry without its time is not one this store wrote.
const storedSummary = (entry: unknown) => (isRecord(entry) && typeof entry.updatedAt === 'string' ? readChatSummary(entry, () => '') : null);

/** The recent chats of the history menu, kept across reloads. */
export const useNuvikChatsStore = createPersistedStore<NuvikChatsState, { recent: ChatSummary[] }>(
  (set) => ({
    recent: [],
    setRecent: (chats) => set({ recent: chats.slice(0, MAX_RECENT).map((chat) => ({ ...chat, title: normalizeChatTitle(chat.title) })) }),
    removeRecent: (id) => set((s) => ({ recent: s.recent.filter((chat) => chat.id !== id) })),
  }),
  {
    name: 'nuvik-chats',
    partialize: ({ recent }) => ({ recent }),
    merge: (stored, current) =>
      isRecord(stored) && Array.isArray(stored.recent)
        ? { ...current, recent: stored.recent.map(storedSummary).filter((chat): chat is ChatSummary => chat !== null).slice(0, MAX_RECENT) }
        : current,
  },
);
