import { serverCalls } from '@/stores/serverCalls';

type Id = number | string;

/** An early reply is taken only this soon after it was asked for; later the screen asks afresh. */
export const EARLY_ROSTER_KEEP_MS = 30_000;

interface Early {
  locationId: Id;
  reply: Promise<unknown>;
  at: number;
  /** Set once the reply has come. */
  answer?: { value: unknown };
}

let early: Early | undefined;
let settled: Promise<void> = Promise.resolve();

/** Asks for the location's roster now, for the PIN screen to take when it mounts. */
export function requestRosterEarly(locationId: Id): void {
  const reply = serverCalls.getLocationRoster(locationId);
  const asked: Early = { locationId, reply, at: Date.now() };
  // Kept as it comes, so that a screen mounting after it draws the names in its first render.
  // A failure is the screen's to show, once it takes the reply.
  reply.then((value) => {
    asked.answer = { value };
  }, () => undefined);
  early = asked;
  settled = reply.then(() => undefined, () => undefined);
}

/** Settles once the roster asked for at start-up has its reply or failed; at once when none was asked for. */
export function earlyRosterSettled(): Promise<void> {
  return settled;
}

const usable = (locationId: Id, now: number) => early !== undefined && early.locationId === locationId && now - early.at <= EARLY_ROSTER_KEEP_MS;

/** The early reply when it has already come for this location and is recent; it stays to be taken. */
export function arrivedRoster(locationId: Id, now = Date.now()): { value: unknown } | undefined {
  return usable(locationId, now) ? early?.answer : undefined;
}

/** Forgets the early reply, once the screen has drawn it. */
export function dropEarlyRoster(): void {
  early = undefined;
}

/** The roster reply for the screen: the early one, once, when it is for this location and recent; else a new request. */
export function takeRoster(locationId: Id, now = Date.now()): Promise<unknown> {
  const taken = usable(locationId, now) ? early : undefined;
  early = undefined;
  return taken ? taken.reply : serverCalls.getLocationRoster(locationId);
}
