import { useEffect, useRef, useState, type FormEvent } from 'react';
import { MapPin, Monitor, Plus } from 'lucide-react';
import { toast } from '@/components/toast';
import { AppLogo } from '@/components/AppLogo';
import { serverCalls } from '@/stores/serverCalls';
import { useUserStore } from '@/stores/user';
import {
  buildLocations, buildTerminals, createdLocationId, createdTerminalId, isQueuedAnswer, mergeLocations,
  type LocationEntry, type TerminalEntry,
} from './directory';
import { failureText, isApiError } from '@/api/errors';
import { isNetworkLike } from '@/api/localFirst/rules';
import { Spinner } from './Spinner';
import './signin.css';

type Step = 'location' | 'create' | 'terminal';

export const LOCATION_NEEDS_CONNECTION = 'Creating a location needs a connection to the server. Check your connection and try again.';
export const TERMINAL_NEEDS_CONNECTION = 'Registering a terminal needs a connection to the server. Check your connection and try again.';

/** No answer at all: the create is sent straight to the server and never queued, so it is simply not made. */
const isNetworkFailure = (failure: unknown) => isApiError(failure) && isNetworkLike(failure);

export interface SetupWizardProps {
  onComplete: (locationId: number, terminalId: number) => void;
}

/** Picks or creates the location and picks or registers the terminal this register runs as. */
export function SetupWizard({ onComplete }: SetupWizardProps) {
  const role = useUserStore((s) => s.role);
  const canCreate = role === 'owner' || role === 'admin';
  const [loading, setLoading] = useState(true);
  const [step, setStep] = useState<Step>('location');
  const [locations, setLocations] = useState<LocationEntry[]>([]);
  const [error, setError] = useState<string | null>(null);
  const [selected, setSelected] = useState<LocationEntry | null>(null);
  const [terminals, setTerminals] = useState<TerminalEntry[]>([]);
  const [terminalsLoading, setTerminalsLoading] = useState(false);
  const [notice, setNotice] = useState<string | null>(null);
  const [form, setForm] = useState({ name: '', address: '', phone: '' });
  const [terminalName, setTerminalName] = useState('');
  const [creating, setCreating] = useState(false);
  const [registering, setRegistering] = useState(false);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const selectLocation = (location: LocationEntry) => {
    setSelected(location);
    setStep('terminal');
    setNotice(null);
    setTerminalsLoading(true);
    serverCalls.getTerminals().then(
      (reply) => {
        if (!mounted.current) return;
        const here = buildTerminals(reply).filter((t) => t.branchId === location.locationId);
        setTerminals(here);
        if (here.length === 0) setTerminalName((name) => (name === '' ? 'Register 1' : name));
      },
      () => {
        if (!mounted.current) return;
        setTerminals([]);
        setNotice('Unable to load terminals. You can retry or register a new terminal.');
      },
    ).finally(() => mounted.current && setTerminalsLoading(false));
  };

  useEffect(() => {
    let live = true;
    Promise.allSettled([serverCalls.getMyLocations(), serverCalls.getBranches()]).then(([mine, branches]) => {
      if (!live || !mounted.current) return;
      setLoading(false);
      if (mine.status === 'rejected' && branches.status === 'rejected') {
        setError('Unable to load locations. Check your connection and try again.');
        return;
      }
      const merged = mergeLocations(
        mine.status === 'fulfilled' ? buildLocations(mine.value) : [],
        branches.status === 'fulfilled' ? buildLocations(branches.value) : [],
      );
      setLocations(merged);
      if (merged.length === 1 && merged[0]) selectLocation(merged[0]);
      else if (merged.length === 0 && canCreate) setStep('create');
    });
    return () => {
      live = false;
    };
    // Runs once at mount: the role only decides the first step.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const createLocation = async (event: FormEvent) => {
    event.preventDefault();
    if (form.name.trim() === '' || creating) return;
    setCreating(true);
    try {
      const reply = await serverCalls.createBranch({
        name: form.name.trim(), address: form.address.trim(), phone: form.phone.trim(), is_active: true,
      });
      // A queued create has only a local id, which the server will never know this terminal by.
      if (isQueuedAnswer(reply)) throw new Error(LOCATION_NEEDS_CONNECTION);
      const locationId = createdLocationId(reply);
      if (locationId === null) throw new Error('Location creation did not return a valid location ID.');
      if (!mounted.current) return;
      const created = { locationId, name: form.name.trim(), address: form.address.trim(), phone: form.phone.trim() };
      setLocations((list) => [...list, created]);
      setForm({ name: '', address: '', phone: '' });
      selectLocation(created);
    } catch (failure) {
      toast.error(isNetworkFailure(failure) ? LOCATION_NEEDS_CONNECTION : failureText(failure, 'Failed to create location'));
    } finally {
      if (mounted.current) setCreating(false);
    }
  };

  const registerTerminal = async (event: FormEvent) => {
    event.preventDefault();
    if (!selected || terminalName.trim() === '' || registering) return;
    setRegistering(true);
    try {
      const reply = await serverCalls.createTerminal({ branch_id: selected.locationId, name: terminalName.trim(), type: 'pos' });
      if (isQueuedAnswer(reply)) throw new Error(TERMINAL_NEEDS_CONNECTION);
      const terminalId = createdTerminalId(reply);
      if (terminalId === null) throw new Error('Terminal registration did not return a valid terminal ID.');
      if (mounted.current) onComplete(selected.locationId, terminalId);
    } catch (failure) {
      toast.error(isNetworkFailure(failure) ? TERMINAL_NEEDS_CONNECTION : failureText(failure, 'Failed to register terminal'));
    } finally {
      if (mounted.current) setRegistering(false);
    }
  };

  const backToLocations = () => {
    setSelected(null);
    setTerminals([]);
    setNotice(null);
    setStep('location');
  };

  if (loading) {
    return (
      <div className="signin signin--center">
        <Spinner label="Loading locations" />
      </div>
    );
  }

  const subtitle = step === 'location'
    ? 'Select your location'
    : step === 'create'
      ? (locations.length === 0 ? "Welcome! Let's set up your first location" : 'Add a new location')
      : `Select terminal at ${selected?.name ?? ''}`;

  return (
    <div className="signin">
      <div className="signin__panel signin__panel--wide">
        <header className="signin__header">
          <AppLogo suffix="POS" />
          <p className="signin__subtitle">{subtitle}</p>
        </header>

        {step === 'location' && (
          <section className="signin__body">
            {error && <p className="signin__error" role="alert">{error}</p>}
            {!error && locations.length === 0 && !canCreate && (
              <div className="signin__empty">
                <h2>No locations assigned yet</h2>
                <p>Ask your business owner to assign you to a location.</p>
              </div>
            )}
            <div className="signin__cards">
              {locations.map((location) => (
                <button key={location.locationId} type="button" className="signin-card" onClick={() => selectLocation(location)}>
                  <span className="signin-card__icon" aria-hidden="true"><MapPin size={22} /></span>
                  <span className="signin-card__text">
                    <span className="signin-card__title">{location.name}</span>
                    {location.address && <span className="signin-card__meta">{location.address}</span>}
                  </span>
                </button>
              ))}
              {canCreate && !error && (
                <button type="button" className="signin-card signin-card--dashed" onClick={() => setStep('create')}>
                  <span className="signin-card__icon" aria-hidden="true"><Plus size={22} /></span>
                  <span className="signin-card__title">Add location</span>
                </button>
              )}
            </div>
          </section>
        )}

        {step === 'create' && (
          <section className="signin__body">
            {locations.length > 0 && (
              <button type="button" className="signin__link" onClick={() => setStep('location')}>← Back to locations</button>
            )}
            {locations.length === 0 && (
              <p className="signin__lead">Create the location this register runs at. You can add terminals, menu items and staff right after.</p>
            )}
            <form className="signin-form" onSubmit={createLocation}>
              <input className="signin-input" aria-label="Location name" placeholder="Location name (e.g. Downtown Cafe)"
                value={form.name} onChange={(e) => setForm({ ...form, name: e.target.value })} autoFocus />
              <input className="signin-input" aria-label="Address" placeholder="Address (optional)"
                value={form.address} onChange={(e) => setForm({ ...form, address: e.target.value })} />
              <input className="signin-input" aria-label="Phone" placeholder="Phone (optional)" type="tel"
                value={form.phone} onChange={(e) => setForm({ ...form, phone: e.target.value })} />
              <button type="submit" className="signin-button" disabled={form.name.trim() === '' || creating}>Create location</button>
            </form>
            {locations.length === 0 && (
              <p className="signin__footnote">Staff member? Ask your business owner to assign you to a location instead.</p>
            )}
          </section>
        )}

        {step === 'terminal' && (
          <section className="signin__body">
            {locations.length > 1 && (
              <button type="button" className="signin__link" onClick={backToLocations}>← Back to locations</button>
            )}
            {notice && <p className="signin__notice" role="status">{notice}</p>}
            {terminalsLoading ? (
              <Spinner label="Loading terminals" />
            ) : (
              <div className="signin__cards">
                {terminals.map((terminal) => (
                  <button key={terminal.id} type="button" className="signin-card"
                    onClick={() => selected && onComplete(selected.locationId, terminal.id)}>
                    <span className="signin-card__icon" aria-hidden="true"><Monitor size={22} /></span>
                    <span className="signin-card__text">
                      <span className="signin-card__title">{terminal.name}</span>
                      <span className="signin-card__meta">{`${terminal.type} terminal`}</span>
                    </span>
                  </button>
                ))}
              </div>
            )}
            <form className="signin-form signin-form--card" onSubmit={registerTerminal}>
              <h2 className="signin-form__title">{terminals.length === 0 ? 'Register this terminal' : 'Register new terminal'}</h2>
              <div className="signin-form__row">
                <input className="signin-input" aria-label="Terminal name" placeholder="Terminal name (e.g. Register 1)"
                  value={terminalName} onChange={(e) => setTerminalName(e.target.value)} />
                <button type="submit" className="signin-button signin-button--inline" disabled={terminalName.trim() === '' || registering}>Add</button>
              </div>
            </form>
          </section>
        )}
      </div>
    </div>
  );
}
