import { Check, ChevronDown, ChevronRight, CircleAlert, LoaderCircle, Search, X } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import type { ToolDecision } from '../api/toolDecision';
import type { ToolCallBlock } from '../types';
import { toolStatusLine, toolTopic } from './toolTopic';

function asDetail(value: unknown): string {
  return typeof value === 'string' ? value : JSON.stringify(value, null, 2) ?? String(value);
}

function Detail({ caption, mono = false, children }: { caption: string; mono?: boolean; children: ReactNode }) {
  return (
    <div className="nuvik-tool-detail">
      <div className="nuvik-tool-caption">{caption}</div>
      <div className={mono ? 'nuvik-tool-value mono' : 'nuvik-tool-value'}>{children}</div>
    </div>
  );
}

export function ToolCallCard({ block, onDecide }: { block: ToolCallBlock; onDecide: (blockId: string, decision: ToolDecision) => void }) {
  // A call that waits for the operator when it first appears opens itself.
  const [open, setOpen] = useState(block.status === 'pending');
  const working = block.status === 'approved' || block.status === 'running';
  const glyph = working
    ? <LoaderCircle size={14} className="nuvik-spin" aria-hidden="true" />
    : block.status === 'error' ? <CircleAlert size={14} aria-hidden="true" /> : <Search size={14} aria-hidden="true" />;
  const emphasis = block.status === 'pending' ? 'pending' : block.status === 'error' ? 'error' : 'quiet';
  return (
    <div className={`nuvik-tool nuvik-tool-${emphasis}`} data-status={block.status}>
      <button type="button" className="nuvik-tool-head" aria-expanded={open} onClick={() => setOpen(!open)}>
        {open ? <ChevronDown size={13} aria-hidden="true" /> : <ChevronRight size={13} aria-hidden="true" />}
        {glyph}
        <span>{toolStatusLine(block.status, toolTopic(block.name))}</span>
      </button>
      {open ? (
        <div className="nuvik-tool-details">
          <Detail caption="technical name" mono>{block.name}</Detail>
          <Detail caption="request details" mono>{asDetail(block.input)}</Detail>
          {block.preview ? <Detail caption="preview">{block.preview}</Detail> : null}
          {block.summary ? <Detail caption="summary">{block.summary}</Detail> : null}
          {block.output !== undefined ? <Detail caption="result" mono>{asDetail(block.output)}</Detail> : null}
          {block.error ? (
            <div className="nuvik-tool-error">
              <CircleAlert size={13} aria-hidden="true" />
              <span>{block.error}</span>
            </div>
          ) : null}
        </div>
      ) : null}
      {block.status === 'pending' ? (
        <div className="nuvik-tool-actions">
          <button type="button" className="nuvik-allow" onClick={() => onDecide(block.id, 'approve')}>
            <Check size={13} aria-hidden="true" /> Allow
          </button>
          <button type="button" className="nuvik-skip" onClick={() => onDecide(block.id, 'deny')}>
            <X size={13} aria-hidden="true" /> Skip
          </button>
        </div>
      ) : null}
    </div>
  );
}
