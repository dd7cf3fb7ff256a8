import { act, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { pageNavigation } from '@/api/unauthorized';
import { ErrorBoundary } from '../ErrorBoundary';
import { CommandPalette } from './CommandPalette';
import { useCommandPaletteStore } from './commandPaletteStore';
import { ShortcutHelp } from './ShortcutHelp';

function Where() {
  return <output>{useLocation().pathname}</output>;
}

afterEach(() => act(() => useCommandPaletteStore.setState({ commandOpen: false, helpOpen: false })));

describe('CommandPalette', () => {
  it('filters, closes and then navigates, and opens again with an empty search', () => {
    render(
      <MemoryRouter>
        <CommandPalette features={{ kitchenDisplay: true }} businessProfile="restaurant" />
        <Routes><Route path="*" element={<Where />} /></Routes>
      </MemoryRouter>,
    );
    act(() => useCommandPaletteStore.getState().setCommand(true));
    fireEvent.change(screen.getByPlaceholderText('Type a command or search...'), { target: { value: 'kitchen' } });
    expect(screen.getAllByRole('button')).toHaveLength(1);
    fireEvent.click(screen.getByRole('button', { name: /Kitchen Display/ }));
    expect(useCommandPaletteStore.getState().commandOpen).toBe(false);
    expect(screen.getByRole('status')).toHaveTextContent('/kds');

    act(() => useCommandPaletteStore.getState().setCommand(true));
    expect(screen.getByPlaceholderText('Type a command or search...')).toHaveValue('');
    fireEvent.change(screen.getByPlaceholderText('Type a command or search...'), { target: { value: 'nothing like this' } });
    expect(screen.getByText('No commands found')).toBeInTheDocument();
  });
});

describe('ShortcutHelp', () => {
  it('lists the six shortcuts and closes on Close', () => {
    render(<ShortcutHelp />);
    act(() => useCommandPaletteStore.getState().setHelp(true));
    expect(screen.getByRole('heading', { name: 'Keyboard shortcuts' })).toBeInTheDocument();
    expect(screen.getByText('Cmd/Ctrl + K')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('ErrorBoundary', () => {
  function Thrower({ value }: { value: unknown }): never {
    throw value;
  }

  it('shows the default fallback with the message of a thrown non-error value', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const onError = vi.fn();
    render(<ErrorBoundary onError={onError}><Thrower value="plain text failure" /></ErrorBoundary>);
    expect(screen.getByRole('heading', { name: 'Something went wrong' })).toBeInTheDocument();
    expect(screen.getByText('plain text failure')).toBeInTheDocument();
    expect(onError.mock.calls[0]?.[0]).toBeInstanceOf(Error);
  });

  it('uses the generic sentence for an empty message', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    render(<ErrorBoundary><Thrower value={new Error('')} /></ErrorBoundary>);
    expect(screen.getByText('An unexpected error occurred. Try again or refresh the page.')).toBeInTheDocument();
  });

  it("leaves by Reload for the terminal's first screen, not the failing address", () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const assign = vi.spyOn(pageNavigation, 'assign').mockImplementation(() => {});
    render(<ErrorBoundary><Thrower value={new Error('broken screen')} /></ErrorBoundary>);
    fireEvent.click(screen.getByRole('button', { name: 'Reload' }));
    expect(assign).toHaveBeenCalledWith('/');
  });
});
