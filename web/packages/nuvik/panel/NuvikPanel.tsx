import { QueryClient, QueryClientContext } from '@tanstack/react-query';
import { useContext, useMemo, useState } from 'react';
import { nuvikHost } from '../host';
import { sendWithModeChoice } from '../modes/sendWithMode';
import type { PageContext } from '../pageContext/types';
import { useNuvikPanelActions, useNuvikSessions } from '../state/panelActions';
import { useNuvikSessionStore } from '../state/sessionStore';
import { useNuvikViewStore } from '../state/settingsStore';
import { useNuvikStream } from '../stream/useNuvikStream';
import { buildAssistantBrief } from '../suggestions/buildAssistantBrief';
import { buildFollowUps } from '../suggestions/buildFollowUps';
import type { PromptSuggestion } from '../suggestions/types';
import type { AssistantModeId } from '../types';
import { ChatView } from './ChatView';
import { Composer } from './Composer';
import { HistoryView } from './HistoryView';
import { PanelHeader } from './PanelHeader';
import { SettingsView } from './SettingsView';
import { useIntro } from './useIntro';
import { usePanelShortcuts } from './usePanelShortcuts';
import { useResizeHandle } from './useResizeHandle';
import './nuvik.css';

export interface NuvikPanelProps {
  variant: 'inline';
  appId: string;
  userId: number;
  apiBaseUrl: string;
  systemContext: string;
  pageContext: PageContext;
}

let ownClient: QueryClient | null = null;

/** The app's query cache, or one of the panel's own where it is drawn outside the app's providers. */
function usePanelQueryClient(): QueryClient {
  const shared = useContext(QueryClientContext);
  if (shared) return shared;
  ownClient ??= nuvikHost().createQueryClient();
  return ownClient;
}

/** The assistant beside the screens: chat, history and settings, with its shortcuts and resize handle. */
export function NuvikPanel({ variant, appId, userId, apiBaseUrl, systemContext, pageContext }: NuvikPanelProps) {
  const client = usePanelQueryClient();
  const isOpen = useNuvikSessionStore((s) => s.isOpen);
  const close = useNuvikSessionStore((s) => s.close);
  const messages = useNuvikSessionStore((s) => s.messages);
  const view = useNuvikViewStore((s) => s.view);
  const { sessions } = useNuvikSessions(userId, apiBaseUrl, client);
  const actions = useNuvikPanelActions(userId, apiBaseUrl, client);
  const { sendMessage, stopStreaming } = useNuvikStream(userId, apiBaseUrl, systemContext, pageContext);
  const brief = useMemo(() => buildAssistantBrief(appId, pageContext), [appId, pageContext]);
  const followUps = useMemo(() => buildFollowUps(appId, pageContext, messages), [appId, pageContext, messages]);
  const [draft, setDraft] = useState('');
  const intro = useIntro();
  const startResize = useResizeHandle();
  usePanelShortcuts();

  const send = (text: string, mode?: AssistantModeId) => sendWithModeChoice(sendMessage, text, mode);
  const sendSuggestion = (item: PromptSuggestion) => send(item.prompt, item.mode);

  return (
    <section className={`nuvik-panel nuvik-${variant}${intro ? ' nuvik-intro' : ''}`} aria-label="Nuvik AI assistant">
      <div
        className="nuvik-resize"
        role="separator"
        aria-orientation="vertical"
        aria-label="Resize Nuvik panel"
        onMouseDown={startResize}
      />
      <PanelHeader onNewChat={actions.newChat} onSelect={actions.selectChat} onDelete={actions.deleteChat} onClose={close} />
      {view === 'chat' ? (
        <>
          <ChatView brief={brief} followUps={followUps} onSend={sendSuggestion} onDecide={actions.decideToolCall} />
          <Composer
            shown={isOpen}
            draft={draft}
            setDraft={setDraft}
            placeholder={brief.composerPlaceholder}
            onSend={(text) => send(text)}
            onStop={stopStreaming}
          />
        </>
      ) : view === 'history' ? (
        <HistoryView sessions={sessions} onNewChat={actions.newChat} onSelect={actions.selectChat} onDelete={actions.deleteChat} />
      ) : (
        <SettingsView />
      )}
    </section>
  );
}
