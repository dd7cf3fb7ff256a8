import { useEffect, useId, useRef, type ReactNode } from 'react';
import { dialogKeyDown } from './dialogKeys';
import './dialogs.css';

export interface ConfirmModalProps {
  open: boolean;
  title: string;
  message?: string;
  confirmText?: string;
  cancelText?: string;
  /** Styles the confirm button as destructive. */
  danger?: boolean;
  onConfirm: () => void;
  onCancel: () => void;
  /** Shown between the message and the buttons. */
  children?: ReactNode;
}

export function ConfirmModal({
  open, title, message, confirmText = 'Confirm', cancelText = 'Cancel', danger = false, onConfirm, onCancel, children,
}: ConfirmModalProps) {
  const titleId = useId();
  const messageId = useId();
  const cancel = useRef<HTMLButtonElement>(null);
  // The safe choice takes the focus, so a stray Enter never confirms.
  useEffect(() => {
    if (open) cancel.current?.focus();
  }, [open]);
  if (!open) return null;
  return (
    <div className="pos-dialog-backdrop">
      <div
        className="pos-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={message ? messageId : undefined}
        onKeyDown={dialogKeyDown(onCancel)}
      >
        <h2 id={titleId}>{title}</h2>
        {message ? <p id={messageId} className="pos-dialog-message">{message}</p> : null}
        {children}
        <div className="pos-dialog-buttons">
          <button ref={cancel} type="button" className="pos-button" onClick={onCancel}>
            {cancelText}
          </button>
          <button type="button" className={danger ? 'pos-button danger' : 'pos-button primary'} onClick={onConfirm}>
            {confirmText}
          </button>
        </div>
      </div>
    </div>
  );
}
