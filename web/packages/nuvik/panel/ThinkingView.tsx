import { Brain, ChevronDown, ChevronRight } from 'lucide-react';
import { useState } from 'react';
import type { ThinkingBlock } from '../types';
import { thinkingSeconds } from './toolTopic';

export function ThinkingView({ block }: { block: ThinkingBlock }) {
  const [open, setOpen] = useState(false);
  return (
    <div className="nuvik-thinking">
      <button type="button" className="nuvik-thinking-head" aria-expanded={open} onClick={() => setOpen(!open)}>
        {open ? <ChevronDown size={13} aria-hidden="true" /> : <ChevronRight size={13} aria-hidden="true" />}
        <Brain size={13} aria-hidden="true" />
        <span>Thought process</span>
        {block.durationMs !== undefined ? <span className="nuvik-thinking-time">{thinkingSeconds(block.durationMs)}</span> : null}
      </button>
      {open ? <div className="nuvik-thinking-body">{block.content}</div> : null}
    </div>
  );
}
