import { Cloud, Server } from 'lucide-react';
import { useEffect, useRef, useState, type FormEvent, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from '@/components/toast';
import { AppLogo } from '@/components/AppLogo';
import { hasNativeShell } from '@/hardware/shell';
import { useCartStore } from '@/stores/cart/cartStore';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import {
  checkServerAddress,
  normaliseAddress,
  useServerConfigStore,
  type SelfHostOutcome,
  type ServerMode,
} from '@/stores/serverConfig';
import { useTerminalContextStore } from '@/stores/terminalContext';
import './ServerChoiceScreen.css';

interface ChoiceCardProps {
  selected: boolean;
  icon: ReactNode;
  title: string;
  description: string;
  onSelect: () => void;
}

function ChoiceCard({ selected, icon, title, description, onSelect }: ChoiceCardProps) {
  return (
    <button type="button" className="server-choice-card" aria-pressed={selected} onClick={onSelect}>
      <span className="server-choice-icon" aria-hidden="true">
        {icon}
      </span>
      <span className="server-choice-text">
        <strong>{title}</strong>
        <span>{description}</span>
      </span>
    </button>
  );
}

const VERDICT_TEXT = {
  invalid: 'invalidUrl',
  insecure_remote: 'localHttpOnly',
  credentials: 'noCredentials',
  unreachable: 'unreachable',
  not_a_server: 'notAServer',
} as const satisfies Record<Exclude<SelfHostOutcome, 'ok'>, string>;

/**
 * The terminal, its operator and its cart belong to the server they were made on: another
 * server knows none of their ids. Called once a different server has been chosen.
 */
function forgetTheLastServersTerminal(): void {
  useTerminalContextStore.getState().clearTerminalContext();
  useEmployeeSessionStore.getState().endSession();
  useCartStore.getState().clearCart();
}

/** The first-run choice between the hosted back office and a self-hosted server. */
export function ServerChoiceScreen() {
  const { t } = useTranslation('server');
  const storedMode = useServerConfigStore((s) => s.mode);
  const storedUrl = useServerConfigStore((s) => s.customApiUrl);
  const chooseHosted = useServerConfigStore((s) => s.useHosted);
  const chooseSelfHost = useServerConfigStore((s) => s.useSelfHost);
  const [mode, setMode] = useState<ServerMode>(storedMode === 'self_host' ? 'self_host' : 'hosted');
  const [address, setAddress] = useState(storedUrl ?? '');
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  async function submit(event: FormEvent) {
    event.preventDefault();
    setError(null);
    const isOtherServer = (chosenMode: ServerMode, chosenUrl: string | null) =>
      chosenMode !== storedMode || (chosenMode === 'self_host' && chosenUrl !== storedUrl);
    if (mode === 'hosted') {
      if (isOtherServer('hosted', null)) forgetTheLastServersTerminal();
      chooseHosted();
      return;
    }
    const verdict = checkServerAddress(address, hasNativeShell());
    if (verdict !== 'ok') {
      setError(t(VERDICT_TEXT[verdict], { address: address.trim() }));
      return;
    }
    setBusy(true);
    try {
      const outcome = await chooseSelfHost(address);
      if (outcome === 'ok' && isOtherServer('self_host', normaliseAddress(address))) forgetTheLastServersTerminal();
      else if (outcome !== 'ok' && mounted.current) setError(t(VERDICT_TEXT[outcome], { address: address.trim() }));
    } catch {
      toast.error(t('saveFailed'));
    } finally {
      if (mounted.current) setBusy(false);
    }
  }

  return (
    <main className="server-choice">
      <form className="server-choice-column" onSubmit={submit} noValidate>
        <header className="server-choice-header">
          <AppLogo suffix="POS" />
          <h1>{t('title')}</h1>
          <p>{t('subtitle')}</p>
        </header>
        <div className="server-choice-cards">
          <ChoiceCard
            selected={mode === 'hosted'}
            icon={<Cloud size={22} />}
            title={t('hosted')}
            description={t('hostedDesc')}
            onSelect={() => setMode('hosted')}
          />
          <ChoiceCard
            selected={mode === 'self_host'}
            icon={<Server size={22} />}
            title={t('selfHost')}
            description={t('selfHostDesc')}
            onSelect={() => setMode('self_host')}
          />
        </div>
        {mode === 'self_host' ? (
          <div className="server-choice-field">
            <label htmlFor="server-url">{t('serverUrlLabel')}</label>
            <input
              id="server-url"
              type="url"
              autoComplete="off"
              spellCheck={false}
              placeholder={t('serverUrlPlaceholder')}
              value={address}
              aria-invalid={error ? true : undefined}
              aria-describedby="server-url-error"
              onChange={(e) => setAddress(e.target.value)}
            />
            <p id="server-url-error" className="server-choice-error" role="alert">
              {error ?? ''}
            </p>
          </div>
        ) : null}
        <button type="submit" className="server-choice-submit" disabled={busy}>
          {busy ? t('saving') : t('continue')}
        </button>
      </form>
    </main>
  );
}
