import { Check, Copy } from 'lucide-react';
import { useEffect, useState } from 'react';
import type { ToolDecision } from '../api/toolDecision';
import { useNuvikSettingsStore } from '../state/settingsStore';
import type { ChatMessage } from '../types';
import { IconButton } from './IconButton';
import { MarkdownText } from './markdown/MarkdownText';
import { copyText, shownBlocks } from './messageText';
import { ThinkingView } from './ThinkingView';
import { ToolCallCard } from './ToolCallCard';

const COPIED_MS = 1500;

function CopyButton({ message }: { message: ChatMessage }) {
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return undefined;
    const timer = setTimeout(() => setCopied(false), COPIED_MS);
    return () => clearTimeout(timer);
  }, [copied]);
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(copyText(message));
      setCopied(true);
    } catch {
      // the clipboard refused: the tooltip stays "Copy"
    }
  };
  return (
    <IconButton size="small" label="Copy message" tip={copied ? 'Copied' : 'Copy'} className="nuvik-copy" onClick={() => void copy()}>
      {copied ? <Check size={13} aria-hidden="true" /> : <Copy size={13} aria-hidden="true" />}
    </IconButton>
  );
}

interface MessageItemProps {
  message: ChatMessage;
  /** A reply is streaming somewhere in the conversation. */
  streaming: boolean;
  isLast: boolean;
  onDecide: (blockId: string, decision: ToolDecision) => void;
}

export function MessageItem({ message, streaming, isLast, onDecide }: MessageItemProps) {
  const showThinking = useNuvikSettingsStore((s) => s.showThinking);
  if (message.role === 'user') {
    return <div className="nuvik-message user"><div className="nuvik-bubble">{message.content}</div></div>;
  }
  const blocks = shownBlocks(message);
  const hasText = blocks.some((block) => block.type === 'text');
  return (
    <div className="nuvik-message assistant">
      {blocks.map((block) => {
        if (block.type === 'text') return <MarkdownText key={block.id} text={block.content} />;
        if (block.type === 'thinking') return showThinking ? <ThinkingView key={block.id} block={block} /> : null;
        return <ToolCallCard key={block.id} block={block} onDecide={onDecide} />;
      })}
      {streaming && isLast ? <span className="nuvik-caret" aria-hidden="true" /> : null}
      {!streaming && hasText ? <CopyButton message={message} /> : null}
    </div>
  );
}
