import { fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ConfirmModal } from '@/components/ConfirmModal';
import { NoteDialog } from '../NoteDialog';

const appWideKeys = vi.fn();
window.addEventListener('keydown', (event) => appWideKeys(event.key));
afterEach(() => appWideKeys.mockReset());

describe('ConfirmModal', () => {
  it('renders nothing while closed', () => {
    const { container } = render(<ConfirmModal open={false} title="Void order?" onConfirm={vi.fn()} onCancel={vi.fn()} />);
    expect(container).toBeEmptyDOMElement();
  });

  it('is a modal dialog with default button texts, cancel first, and the extra content above the buttons', () => {
    const onConfirm = vi.fn();
    const onCancel = vi.fn();
    render(
      <ConfirmModal open title="Void order?" message="The order stays on record." onConfirm={onConfirm} onCancel={onCancel}>
        <label>Reason <input /></label>
      </ConfirmModal>,
    );
    const dialog = screen.getByRole('dialog', { name: 'Void order?' });
    expect(dialog).toHaveAttribute('aria-modal', 'true');
    expect(dialog).toHaveAccessibleDescription('The order stays on record.');
    const buttons = within(dialog).getAllByRole('button');
    expect(buttons.map((b) => b.textContent)).toEqual(['Cancel', 'Confirm']);
    expect(buttons[1]).not.toHaveClass('danger');
    const extra = within(dialog).getByRole('textbox', { name: 'Reason' });
    expect(extra.compareDocumentPosition(buttons[0]!) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    expect(buttons[0]).toHaveFocus();
    fireEvent.click(buttons[1]!);
    expect(onConfirm).toHaveBeenCalledTimes(1);
    fireEvent.click(buttons[0]!);
    expect(onCancel).toHaveBeenCalledTimes(1);
  });

  it('takes its own texts and the destructive style', () => {
    render(<ConfirmModal open danger title="Refund?" confirmText="Refund" cancelText="Keep" onConfirm={vi.fn()} onCancel={vi.fn()} />);
    expect(screen.getByRole('button', { name: 'Refund' })).toHaveClass('danger');
    expect(screen.getByRole('button', { name: 'Keep' })).toBeInTheDocument();
  });

  it.each([
    ['Enter on a button stays inside the dialog', 'Enter', 0],
    ['Escape cancels', 'Escape', 1],
  ])('%s', (_case, key, cancels) => {
    const onCancel = vi.fn();
    render(<ConfirmModal open title="Clear order?" onConfirm={vi.fn()} onCancel={onCancel} />);
    fireEvent.keyDown(screen.getByRole('button', { name: 'Confirm' }), { key });
    expect(appWideKeys).not.toHaveBeenCalled();
    expect(onCancel).toHaveBeenCalledTimes(cancels);
  });
});

describe('NoteDialog', () => {
  const props = { onSave: vi.fn(), onCancel: vi.fn() };
  const text = () => screen.getByPlaceholderText('Type a note...');

  it('has its default title and a four-row text area, and saves the text as typed', () => {
    const onSave = vi.fn();
    render(<NoteDialog open onSave={onSave} onCancel={vi.fn()} />);
    expect(screen.getByRole('dialog', { name: 'Add note' })).toBeInTheDocument();
    expect(text()).toHaveAttribute('rows', '4');
    expect(text()).toHaveValue('');
    fireEvent.change(text(), { target: { value: '  no onions ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(onSave).toHaveBeenCalledWith('  no onions ');
  });

  it('starts again from the initial value on every opening and when it changes while open', () => {
    const { rerender } = render(<NoteDialog open initialValue="oat milk" {...props} />);
    fireEvent.change(text(), { target: { value: 'half typed' } });
    rerender(<NoteDialog open={false} initialValue="oat milk" {...props} />);
    rerender(<NoteDialog open initialValue="oat milk" {...props} />);
    expect(text()).toHaveValue('oat milk');
    fireEvent.change(text(), { target: { value: 'half typed' } });
    rerender(<NoteDialog open initialValue="soy milk" {...props} />);
    expect(text()).toHaveValue('soy milk');
  });

  it('keeps Enter for the text and cancels on Escape', () => {
    const onCancel = vi.fn();
    render(<NoteDialog open onSave={vi.fn()} onCancel={onCancel} />);
    fireEvent.keyDown(screen.getByRole('button', { name: 'Save' }), { key: 'Enter' });
    expect(appWideKeys).not.toHaveBeenCalled();
    fireEvent.keyDown(text(), { key: 'Escape' });
    expect(onCancel).toHaveBeenCalledTimes(1);
  });
});
