import { act, render, screen, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { useCartStore } from '@/stores/cart/cartStore';
import { useSavedSharedSettings } from '@/stores/serverSettings';
import { useSettingsStore } from '@/stores/settings';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { useThemeStore } from '@/stores/theme';
import { installFakeShell, removeFakeShell } from '@/test/fakeShell';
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

/** The shell's page-side object, each command answering through its handler; an unknown one is refused. */
export function fakeShell(handlers: Record<string, Answer>) {
  return installFakeShell(({ command, args }) => {
    const handler = handlers[command];
    if (!handler) throw `Command ${command} not found`;
    return handler(args);
  }).invoke;
}

export function resetStores() {
  removeFakeShell();
  act(() => {
    useSettingsStore.getState().reset();
    useSavedSharedSettings.setState({ saved: null });
    useThemeStore.getState().setTheme('dark');
    useTerminalContextStore.getState().clearTerminalContext();
    useCartStore.getState().clearCart();
  });
  localStorage.clear();
}

export const settings = () => useSettingsStore.getState();
