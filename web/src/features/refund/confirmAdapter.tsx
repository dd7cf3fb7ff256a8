// Stand-in for the terminal's ConfirmModal until it is available; same properties.
import type { ReactNode } from 'react';

interface ConfirmModalProps {
  open: boolean;
  title: string;
  message?: string;
  confirmText?: string;
  cancelText?: string;
  danger?: boolean;
  onConfirm: () => void;
  onCancel: () => void;
  children?: ReactNode;
}

export function ConfirmModal({ open, title, message, confirmText = 'Confirm', cancelText = 'Cancel', danger, onConfirm, onCancel, children }: ConfirmModalProps) {
  if (!open) return null;
  return (
    <div className="manager-backdrop">
      <div role="dialog" aria-modal="true" aria-label={title} className="manager-card manager-dialog">
        <h2>{title}</h2>
        {message ? <p className="manager-lead">{message}</p> : null}
        {children}
        <div className="segmented">
          <button type="button" onClick={onCancel}>{cancelText}</button>
          <button type="button" className={danger ? 'manager-button danger' : 'manager-button primary'} onClick={onConfirm}>{confirmText}</button>
        </div>
      </div>
    </div>
  );
}
