import { MessageSquare, Plus, Search, Trash2, X } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useNuvikSessionStore } from '../state/sessionStore';
import type { ChatSummary } from '../types';
import { visibleChats } from './chatList';
import { IconButton } from './IconButton';

const SEARCH_DELAY_MS = 150;

interface HistoryViewProps {
  sessions: ChatSummary[];
  onNewChat: () => void;
  onSelect: (chatId: string) => void;
  onDelete: (chatId: string) => void;
}

export function HistoryView({ sessions, onNewChat, onSelect, onDelete }: HistoryViewProps) {
  const currentId = useNuvikSessionStore((s) => s.sessionId);
  const [search, setSearch] = useState('');
  const [applied, setApplied] = useState('');
  useEffect(() => {
    const timer = setTimeout(() => setApplied(search), SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [search]);
  const chats = visibleChats(sessions, applied);

  return (
    <div className="nuvik-history">
      <button type="button" className="nuvik-new-chat" onClick={onNewChat}>
        <Plus size={14} aria-hidden="true" /> New chat
      </button>
      <div className="nuvik-search">
        <Search size={14} aria-hidden="true" />
        <input type="search" placeholder="Search chats…" aria-label="Search chats" value={search} onChange={(event) => setSearch(event.target.value)} />
        {search !== '' ? (
          <IconButton size="small" label="Clear search" onClick={() => setSearch('')}>
            <X size={13} aria-hidden="true" />
          </IconButton>
        ) : null}
      </div>
      {chats.length === 0 ? (
        <p className="nuvik-history-empty">{search.trim() !== '' ? 'No chats match your search.' : 'No saved chats yet.'}</p>
      ) : (
        <ul className="nuvik-chat-list">
          {chats.map((chat) => (
            <li key={chat.id} className={chat.id === currentId ? 'nuvik-chat-row current' : 'nuvik-chat-row'}>
              <button type="button" className="nuvik-chat-open" onClick={() => onSelect(chat.id)}>
                <MessageSquare size={14} aria-hidden="true" />
                <span className="nuvik-chat-title">{chat.title || 'New chat'}</span>
              </button>
              <span className="nuvik-chat-actions">
                <IconButton size="small" label="Delete chat" onClick={() => onDelete(chat.id)}>
                  <Trash2 size={13} aria-hidden="true" />
                </IconButton>
              </span>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
