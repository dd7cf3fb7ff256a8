import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { pageNavigation } from '@/api/unauthorized';
import i18next from 'i18next';
import { createQueryClient } from '@/api/queryClient';
import { initTranslations } from '@/app/i18n/i18n';
import { SHELL_GLOBAL } from '@/hardware/shell';
import { useServerConfigStore } from '@/stores/serverConfig';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { App } from './App';
import { signInProbe } from './boot/signInHandOff';

const i18n = i18next.createInstance();
beforeAll(() => {
  initTranslations(i18n);
});

afterEach(() => vi.restoreAllMocks());

/** The app on a new terminal, once the server choice (loaded on its own) is drawn. */
async function renderApp() {
  render(<App queryClient={createQueryClient()} i18n={i18n} />);
  await screen.findByRole('heading', { name: 'Connect this terminal' });
}

beforeEach(() => {
  localStorage.clear();
  delete (window as unknown as Record<string, unknown>)[SHELL_GLOBAL];
  useServerConfigStore.setState({ mode: 'hosted', customApiUrl: null, authUrl: null, uploadUrl: null, configured: false });
});

function chooseSelfHost(address: string) {
  fireEvent.click(screen.getByRole('button', { name: /Self-hosted server/ }));
  fireEvent.change(screen.getByLabelText('Server address'), { target: { value: address } });
  fireEvent.click(screen.getByRole('button', { name: 'Continue' }));
}

describe('first run', () => {
  it('starts at the server choice and moves on after the hosted choice without a reload', async () => {
    const assign = vi.spyOn(pageNavigation, 'assign').mockImplementation(() => {});
    vi.spyOn(signInProbe, 'answers').mockResolvedValue(true);
    await renderApp();
    expect(screen.getByRole('heading', { name: 'Connect this terminal' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Zorvu Cloud/ })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.queryByLabelText('Server address')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Continue' }));
    await waitFor(() => expect(screen.queryByRole('heading', { name: 'Connect this terminal' })).toBeNull());
    expect(useServerConfigStore.getState()).toMatchObject({ mode: 'hosted', configured: true });
    // No token cookie: the account restore sends the operator to sign in, saying so meanwhile.
    expect(screen.getByRole('status')).toHaveTextContent(/^Opening the sign-in page for .+…$/);
    await waitFor(() => expect(assign).toHaveBeenCalledWith(expect.stringMatching(/\?redirect=pos$/)));
  });

  it.each([
    ['ftp://10.0.0.5', false, 'Enter a full address that starts with http:// or https://'],
    ['pos.example.com', false, 'Enter a full address that starts with http:// or https://'],
    ['http://10.0.0.5:8080', true, 'In the desktop app, a server on another machine needs an https:// address. Plain http:// works only for a server on this computer.'],
  ])('refuses %s (desktop shell: %s) with its message', async (address, inShell, message) => {
    if (inShell) (window as unknown as Record<string, unknown>)[SHELL_GLOBAL] = {};
    await renderApp();
    chooseSelfHost(address);
    expect(await screen.findByRole('alert')).toHaveTextContent(message);
    expect(useServerConfigStore.getState().configured).toBe(false);
  });

  it.each([
    ['the same server again keeps', 'https://pos.example.com', { locationId: 3, terminalId: 9 }],
    ['another server forgets', 'https://other.example.com', { locationId: null, terminalId: null }],
  ])('%s the terminal set up on the last one', async (_name, address, context) => {
    vi.spyOn(pageNavigation, 'assign').mockImplementation(() => {});
    vi.spyOn(signInProbe, 'answers').mockResolvedValue(true);
    vi.spyOn(globalThis, 'fetch').mockImplementation(async () => new Response('{"urls":{}}', { status: 200 }));
    useServerConfigStore.setState({ mode: 'self_host', customApiUrl: 'https://pos.example.com/' });
    useTerminalContextStore.getState().setTerminalContext(3, 9);
    await renderApp();
    fireEvent.change(screen.getByLabelText('Server address'), { target: { value: address } });
    fireEvent.click(screen.getByRole('button', { name: 'Continue' }));
    await waitFor(() => expect(useServerConfigStore.getState().configured).toBe(true));
    await waitFor(() => expect(useTerminalContextStore.getState()).toMatchObject(context));
  });

  it('shows the stored self-hosted address when the choice is shown again', async () => {
    useServerConfigStore.setState({ mode: 'self_host', customApiUrl: 'https://pos.example.com/' });
    await renderApp();
    expect(screen.getByRole('button', { name: /Self-hosted server/ })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByLabelText('Server address')).toHaveValue('https://pos.example.com/');
  });
});
