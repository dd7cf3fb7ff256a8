import { act, render, screen, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { vi } from 'vitest';
import { SHELL_GLOBAL } from '@/hardware/shell';
import { useCartStore } from '@/stores/cart/cartStore';
import { useSettingsStore } from '@/stores/settings';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { useThemeStore } from '@/stores/theme';
import SettingsScreen from '../index';

export async function renderSettings() {
  const view = render(
    <MemoryRouter initialEntries={['/settings']}>
      <SettingsScreen />
    </MemoryRouter>,
  );
  await act(async () => {});
  return view;
}

/** The section headed by `title`, to look for its controls. */
export const section = (title: string) => within(screen.getByRole('region', { name: title }));

export type Answer = (args: Record<string, unknown>) => unknown;

/** A stand-in for the shell's page-side object: each command answers through its handler. */
export function fakeShell(handlers: Record<string, Answer>) {
  const invoke = vi.fn(async (command: string, args: Record<string, unknown> = {}) => {
    const handler = handlers[command];
    if (!handler) throw `Command ${command} not found`;
    return handler(args);
  });
  (window as unknown as Record<string, unknown>)[SHELL_GLOBAL] = { invoke, Channel: class {} };
  return invoke;
}

export function resetStores() {
  delete (window as unknown as Record<string, unknown>)[SHELL_GLOBAL];
  act(() => {
    useSettingsStore.getState().reset();
    useThemeStore.getState().setTheme('dark');
    useTerminalContextStore.getState().clearTerminalContext();
    useCartStore.getState().clearCart();
  });
  localStorage.clear();
}

export const settings = () => useSettingsStore.getState();
