import { createPersistedStore, isRecord } from '@/stores/persist';
import type { ChatSummary } from '../types';
import { normalizeChatTitle } from './chatTitle';

const MAX_RECENT = 20;

export interface NuvikChatsState {
  recent: ChatSummary[];
  setRecent: (chats: ChatSummary[]) => void;
  removeRecent: (id: string) => void;
}

function isSummary(value: unknown): value is ChatSummary {
  return isRecord(value) && typeof value.id === 'string' && typeof value.updatedAt === 'string';
}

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
        ? { ...current, recent: stored.recent.filter(isSummary).slice(0, MAX_RECENT) }
        : current,
  },
);
