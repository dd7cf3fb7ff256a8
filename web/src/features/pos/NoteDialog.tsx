import { useEffect, useId, useRef, useState } from 'react';
import { dialogKeyDown } from '@/components/dialogKeys';
import '@/components/dialogs.css';

export interface NoteDialogProps {
  open: boolean;
  initialValue?: string;
  title?: string;
  onSave: (text: string) => void;
  onCancel: () => void;
}

export function NoteDialog({ open, initialValue = '', title = 'Add note', onSave, onCancel }: NoteDialogProps) {
  if (!open) return null;
  // Keyed by the initial value: every opening, and every new initial value while open, starts afresh.
  return <NoteForm key={initialValue} initialValue={initialValue} title={title} onSave={onSave} onCancel={onCancel} />;
}

function NoteForm({ initialValue, title, onSave, onCancel }: Required<Omit<NoteDialogProps, 'open'>>) {
  const [text, setText] = useState(initialValue);
  const titleId = useId();
  const area = useRef<HTMLTextAreaElement>(null);
  useEffect(() => area.current?.focus(), []);
  return (
    <div className="pos-dialog-backdrop">
      <div className="pos-dialog" role="dialog" aria-modal="true" aria-labelledby={titleId} onKeyDown={dialogKeyDown(onCancel)}>
        <h2 id={titleId}>{title}</h2>
        <textarea
          ref={area}
          className="pos-note-input"
          rows={4}
          placeholder="Type a note..."
          aria-label={title}
          value={text}
          onChange={(event) => setText(event.target.value)}
        />
        <div className="pos-dialog-buttons">
          <button type="button" className="pos-button" onClick={onCancel}>
            Cancel
          </button>
          <button type="button" className="pos-button primary" onClick={() => onSave(text)}>
            Save
          </button>
        </div>
      </div>
    </div>
  );
}
