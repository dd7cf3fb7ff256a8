import { History, MessageSquare, Plus, Settings, Trash2, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useNuvikChatsStore } from '../state/chatsStore';
import { useNuvikViewStore, type NuvikView } from '../state/settingsStore';
import { IconButton } from './IconButton';
import { NuvikLogo } from './NuvikLogo';

const MENU_HIDE_MS = 150;

interface PanelHeaderProps {
  onNewChat: () => void;
  onSelect: (chatId: string) => void;
  onDelete: (chatId: string) => void;
  onClose: () => void;
}

/** Recent chats under the History button while the pointer rests on either. */
function useHoverMenu() {
  const [open, setOpen] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const cancel = () => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
  };
  useEffect(() => cancel, []);
  return {
    open,
    close: () => {
      cancel();
      setOpen(false);
    },
    handlers: {
      onMouseEnter: () => {
        cancel();
        setOpen(true);
      },
      onMouseLeave: () => {
        cancel();
        timer.current = setTimeout(() => setOpen(false), MENU_HIDE_MS);
      },
    },
  };
}

export function PanelHeader({ onNewChat, onSelect, onDelete, onClose }: PanelHeaderProps) {
  const view = useNuvikViewStore((s) => s.view);
  const setView = useNuvikViewStore((s) => s.setView);
  const recent = useNuvikChatsStore((s) => s.recent);
  const menu = useHoverMenu();
  const viewButton = (target: NuvikView, label: string, glyph: React.ReactNode) => (
    <IconButton label={label} active={view === target} aria-pressed={view === target} tipBelow onClick={() => setView(target)}>
      {glyph}
    </IconButton>
  );

  return (
    <header className="nuvik-header">
      <div className="nuvik-brand">
        <NuvikLogo size={20} />
        <span>Nuvik</span>
      </div>
      <div className="nuvik-header-actions">
        {viewButton('chat', 'Chat', <NuvikLogo size={15} />)}
        <div className="nuvik-history-anchor" {...menu.handlers}>
          {viewButton('history', 'History', <History size={15} aria-hidden="true" />)}
          {menu.open && recent.length > 0 ? (
            <div className="nuvik-recent-menu" role="menu" aria-label="Recent chats">
              <div className="nuvik-recent-heading">Recent chats</div>
              {recent.map((chat) => (
                <div key={chat.id} className="nuvik-recent-row">
                  <button
                    type="button"
                    role="menuitem"
                    className="nuvik-recent-open"
                    onClick={() => {
                      menu.close();
                      void onSelect(chat.id);
                    }}
                  >
                    <MessageSquare size={13} aria-hidden="true" />
                    <span className="nuvik-chat-title">{chat.title || 'New chat'}</span>
                  </button>
                  <IconButton size="small" label="Delete chat" onClick={() => onDelete(chat.id)}>
                    <Trash2 size={12} aria-hidden="true" />
                  </IconButton>
                </div>
              ))}
            </div>
          ) : null}
        </div>
        {viewButton('settings', 'Settings', <Settings size={15} aria-hidden="true" />)}
        <IconButton label="New chat" tipBelow onClick={onNewChat}>
          <Plus size={15} aria-hidden="true" />
        </IconButton>
        <IconButton label="Close Nuvik" tip="Close" tipBelow onClick={onClose}>
          <X size={15} aria-hidden="true" />
        </IconButton>
      </div>
    </header>
  );
}
