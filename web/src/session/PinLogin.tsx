import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { toast } from '@/components/toast';
import { AppLogo } from '@/components/AppLogo';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { serverCalls } from '@/stores/serverCalls';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { buildRoster, type RosterEntry } from './directory';
import { arrivedRoster, dropEarlyRoster, takeRoster } from './rosterRequest';
import { failureText } from '@/api/errors';
import { PinPad, PinBoxes } from './PinPad';
import { Spinner } from './Spinner';
import './signin.css';

export const REVEAL_MS = 900;
export const SHAKE_MS = 500;
const FOUR_DIGITS = /^[0-9]{4}$/;

const rosterLine = (person: RosterEntry) => (person.hasPin ? person.posRole || 'staff' : 'Set up PIN');

type Step = 'roster' | 'enter' | 'setup';
type Roster = { state: 'loading' } | { state: 'failed' } | { state: 'ready'; entries: RosterEntry[] };

/** Operator sign-in: pick your name, then type (or first create) your 4-digit PIN. */
export function PinLogin() {
  const locationId = useTerminalContextStore((s) => s.locationId);
  const loading = useEmployeeSessionStore((s) => s.loading);
  const error = useEmployeeSessionStore((s) => s.error);
  // The roster asked for at start-up may be in already: its names are in the first render.
  const [roster, setRoster] = useState<Roster>(() => {
    const arrived = locationId === null ? undefined : arrivedRoster(locationId);
    return arrived ? { state: 'ready', entries: buildRoster(arrived.value) } : { state: 'loading' };
  });
  const drawnFromEarly = useRef(roster.state === 'ready');
  const [attempt, setAttempt] = useState(0);
  const [step, setStep] = useState<Step>('roster');
  const [entry, setEntry] = useState<RosterEntry | null>(null);
  const [pin, setPin] = useState('');
  const [confirm, setConfirm] = useState('');
  const [settingPin, setSettingPin] = useState(false);
  const [revealed, setRevealed] = useState(false);
  const [shaking, setShaking] = useState(false);
  const submitting = useRef(false);
  const mounted = useRef(true);
  const timers = useRef<{ reveal?: number; shake?: number }>({});
  const busy = loading || settingPin;

  useEffect(() => {
    mounted.current = true;
    const pending = timers.current;
    return () => {
      mounted.current = false;
      window.clearTimeout(pending.reveal);
      window.clearTimeout(pending.shake);
    };
  }, []);

  useEffect(() => {
    if (locationId === null) return undefined;
    // Already drawn from the early reply: nothing to ask for or set again.
    if (drawnFromEarly.current) {
      drawnFromEarly.current = false;
      dropEarlyRoster();
      return undefined;
    }
    let live = true;
    takeRoster(locationId).then(
      // Drawn in the task the reply arrives in: no other reply or chunk evaluated meanwhile comes first.
      (reply) => live && flushSync(() => setRoster({ state: 'ready', entries: buildRoster(reply) })),
      () => live && setRoster({ state: 'failed' }),
    );
    return () => {
      live = false;
    };
  }, [locationId, attempt]);

  const shake = useCallback(() => {
    setShaking(true);
    window.clearTimeout(timers.current.shake);
    timers.current.shake = window.setTimeout(() => mounted.current && setShaking(false), SHAKE_MS);
  }, []);

  const reveal = () => {
    setRevealed(true);
    window.clearTimeout(timers.current.reveal);
    timers.current.reveal = window.setTimeout(() => mounted.current && setRevealed(false), REVEAL_MS);
  };

  const toRoster = useCallback(() => {
    setStep('roster');
    setEntry(null);
    setPin('');
    setConfirm('');
    useEmployeeSessionStore.getState().clearError();
  }, []);

  const choose = (chosen: RosterEntry) => {
    useEmployeeSessionStore.getState().clearError();
    setPin('');
    setConfirm('');
    setEntry(chosen);
    setStep(chosen.hasPin ? 'enter' : 'setup');
  };

  const typingConfirm = step === 'setup' && pin.length === 4;

  const retry = () => {
    setRoster({ state: 'loading' });
    setAttempt((n) => n + 1);
  };

  // Sends the PIN as soon as the fields are complete; at most one submission at a time.
  const submit = (nextPin: string, nextConfirm: string) => {
    if (!entry || locationId === null || busy || submitting.current) return;
    const session = useEmployeeSessionStore.getState();
    if (step === 'enter' && FOUR_DIGITS.test(nextPin)) {
      submitting.current = true;
      session.authenticatePin(locationId, entry.userId, nextPin).catch(() => {
        if (!mounted.current) return;
        shake();
        setPin('');
      }).finally(() => {
        submitting.current = false;
      });
    } else if (step === 'setup' && FOUR_DIGITS.test(nextPin) && FOUR_DIGITS.test(nextConfirm)) {
      if (nextPin !== nextConfirm) {
        shake();
        setConfirm('');
        toast.error('PINs do not match');
        return;
      }
      submitting.current = true;
      setSettingPin(true);
      serverCalls.setPIN({ userId: entry.userId, locationId, name: entry.name, pin: nextPin })
        .then(() => session.authenticatePin(locationId, entry.userId, nextPin))
        .catch((failure: unknown) => {
          if (!mounted.current) return;
          toast.error(failureText(failure, 'Could not set PIN'));
          setPin('');
          setConfirm('');
        })
        .finally(() => {
          submitting.current = false;
          if (mounted.current) setSettingPin(false);
        });
    }
  };

  const press = (key: string) => {
    if (busy || submitting.current) return;
    useEmployeeSessionStore.getState().clearError();
    const edit = (value: string) => (key === 'Backspace' ? value.slice(0, -1) : value.length < 4 ? value + key : value);
    const nextPin = typingConfirm ? pin : edit(pin);
    const nextConfirm = typingConfirm ? edit(confirm) : confirm;
    setPin(nextPin);
    setConfirm(nextConfirm);
    if (step === 'setup') reveal();
    submit(nextPin, nextConfirm);
  };
  // Updated during commit, so a key pressed right after a render never meets a stale closure.
  const back = () => {
    if (!busy) toRoster();
  };
  const keysRef = useRef({ press, back });
  useLayoutEffect(() => {
    keysRef.current = { press, back };
  });

  // Keyboard input on the PIN steps; stays attached while busy (press ignores it then), so no
  // digit typed right after a refusal is lost while listeners are swapped.
  useEffect(() => {
    if (step === 'roster') return undefined;
    const onKey = (event: KeyboardEvent) => {
      if (/^[0-9]$/.test(event.key) || event.key === 'Backspace') {
        event.preventDefault();
        keysRef.current.press(event.key);
      } else if (event.key === 'Escape') {
        event.preventDefault();
        keysRef.current.back();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [step]);

  if (step === 'roster' || !entry) {
    return (
      <div className="signin">
        <div className="signin__panel">
          <header className="signin__header">
            <AppLogo />
            <h1 className="signin__title">Who&apos;s working?</h1>
            <p className="signin__subtitle">Tap your name to sign in</p>
          </header>
          <section className="signin__body">
            {roster.state === 'loading' && <Spinner label="Loading staff" />}
            {roster.state === 'failed' && (
              <p className="signin__error" role="alert">
                Unable to load the staff list. Check your connection and try again.{' '}
                <button type="button" className="signin__link" onClick={retry}>Retry</button>
              </p>
            )}
            {roster.state === 'ready' && roster.entries.length === 0 && (
              <div className="signin__empty">
                <h2>No staff assigned to this location yet.</h2>
                <p>Ask your manager to assign you to this location in the dashboard.</p>
              </div>
            )}
            {roster.state === 'ready' && roster.entries.length > 0 && (
              <div className={roster.entries.length === 1 ? 'signin-roster signin-roster--single' : 'signin-roster'}>
                {roster.entries.map((person) => (
                  <button key={person.userId} type="button" className="signin-tile" onClick={() => choose(person)}
                    aria-label={[person.name, person.isManager ? 'Manager' : '', rosterLine(person)].filter(Boolean).join(', ')}>
                    <span className="signin-tile__initial" aria-hidden="true">{person.name.charAt(0).toUpperCase()}</span>
                    <span className="signin-tile__text">
                      <span className="signin-tile__name">{person.name}</span>
                      <span className="signin-tile__role">
                        {rosterLine(person)}
                        {person.isManager && <span className="signin-tile__badge" title="Manager">Manager</span>}
                      </span>
                    </span>
                  </button>
                ))}
              </div>
            )}
          </section>
        </div>
      </div>
    );
  }

  const heading = busy
    ? (settingPin ? 'Setting up PIN' : 'Verifying PIN')
    : step === 'enter'
      ? `Hi ${entry.name.split(' ')[0] ?? ''}`
      : typingConfirm ? 'Confirm your PIN' : 'Create your PIN';
  const subtitle = busy
    ? (settingPin ? 'Saving this PIN and signing you in' : 'Checking your PIN')
    : step === 'enter'
      ? 'Enter your PIN'
      : typingConfirm ? 'Re-enter to confirm' : 'Pick a 4-digit PIN for this location';

  return (
    <div className="signin">
      <div className="signin__panel signin__panel--pin">
        <header className="signin__header">
          <span className="signin-tile__initial signin-tile__initial--large" aria-hidden="true">{entry.name.charAt(0).toUpperCase()}</span>
          <h1 className="signin__title">{heading}</h1>
          <p className="signin__subtitle">{subtitle}</p>
        </header>
        {busy ? (
          <Spinner label={subtitle} />
        ) : (
          <>
            <PinBoxes value={typingConfirm ? confirm : pin} revealed={step === 'setup' && revealed}
              invalid={error !== null} shaking={shaking} />
            <p className="signin__pin-error" role="alert">{error ?? ''}</p>
            <PinPad onKey={press} />
          </>
        )}
        <button type="button" className="signin__back" onClick={toRoster} disabled={busy}>Back</button>
      </div>
    </div>
  );
}
