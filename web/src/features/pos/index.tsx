export { TerminalScreen as default } from './TerminalScreen';
export { ConfirmModal, type ConfirmModalProps } from '@/components/ConfirmModal';
export { NoteDialog, type NoteDialogProps } from './NoteDialog';
