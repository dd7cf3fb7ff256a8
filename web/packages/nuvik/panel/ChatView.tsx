import { ArrowRight } from 'lucide-react';
import { useLayoutEffect, useRef } from 'react';
import type { ToolDecision } from '../api/toolDecision';
import { useNuvikSessionStore } from '../state/sessionStore';
import { distinctPrompts } from '../suggestions/text';
import type { AssistantBrief, PromptSuggestion } from '../suggestions/types';
import { MessageItem } from './MessageItem';
import { NuvikLogo } from './NuvikLogo';

const NEAR_BOTTOM = 96;

type Send = (suggestion: PromptSuggestion) => void;

function Welcome({ brief, onSend }: { brief: AssistantBrief; onSend: Send }) {
  const buttons = distinctPrompts([brief.primaryAction, ...brief.suggestions]).slice(0, 4);
  return (
    <div className="nuvik-welcome">
      <div className="nuvik-welcome-inner">
        <NuvikLogo size={30} />
        <h2 className="nuvik-welcome-title">{brief.title}</h2>
        <div className="nuvik-welcome-grid">
          {buttons.map((item) => (
            <button key={item.prompt} type="button" className="nuvik-suggestion" title={item.description} onClick={() => onSend(item)}>
              {item.label ?? item.prompt}
            </button>
          ))}
        </div>
      </div>
    </div>
  );
}

interface ChatViewProps {
  brief: AssistantBrief;
  followUps: PromptSuggestion[];
  onSend: Send;
  onDecide: (blockId: string, decision: ToolDecision) => void;
}

export function ChatView({ brief, followUps, onSend, onDecide }: ChatViewProps) {
  const messages = useNuvikSessionStore((s) => s.messages);
  const streaming = useNuvikSessionStore((s) => s.isStreaming);
  const list = useRef<HTMLDivElement>(null);
  const nearBottom = useRef(true);

  // Follows the conversation, the reply as it grows too, while the operator stays near its end.
  useLayoutEffect(() => {
    const element = list.current;
    if (element && nearBottom.current) element.scrollTop = element.scrollHeight;
  }, [messages, streaming]);

  if (messages.length === 0) return <Welcome brief={brief} onSend={onSend} />;
  const lastAssistant = messages.findLastIndex((message) => message.role === 'assistant');
  const primary = brief.primaryAction;
  return (
    <>
      <div
        ref={list}
        className="nuvik-messages"
        role="log"
        aria-live="polite"
        onScroll={(event) => {
          const element = event.currentTarget;
          nearBottom.current = element.scrollHeight - element.scrollTop - element.clientHeight <= NEAR_BOTTOM;
        }}
      >
        {messages.map((message, index) => (
          <div key={`${index}-${message.id}`} className="nuvik-message-row">
            <MessageItem message={message} streaming={streaming} isLast={index === messages.length - 1} onDecide={onDecide} />
            {!streaming && index === lastAssistant && followUps.length > 0 ? (
              <div className="nuvik-followups">
                {followUps.map((item) => (
                  <button key={item.prompt} type="button" className="nuvik-followup" onClick={() => onSend(item)}>
                    {item.label ?? item.prompt}
                  </button>
                ))}
              </div>
            ) : null}
          </div>
        ))}
      </div>
      {!streaming ? (
        <div className="nuvik-action-bar">
          <button type="button" className="nuvik-primary-action" onClick={() => onSend(primary)}>
            <span>{primary.label ?? 'Ask about this'}</span>
            <ArrowRight size={13} aria-hidden="true" />
          </button>
        </div>
      ) : null}
    </>
  );
}
