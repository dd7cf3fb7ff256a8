import { serverCalls } from '@/stores/serverCalls';

type Id = number | string;

/** An early reply is taken only this soon after it was asked for; later the screen asks afresh. */
export const EARLY_ROSTER_KEEP_MS = 30_000;

let early: { locationId: Id; reply: Promise<unknown>; at: number } | undefined;

/** Asks for the location's roster now, for the PIN screen to take when it mounts. */
export function requestRosterEarly(locationId: Id): void {
  const reply = serverCalls.getLocationRoster(locationId);
  // A failure is the screen's to show, once it takes the reply.
  reply.catch(() => undefined);
  early = { locationId, reply, at: Date.now() };
}

/** The roster reply for the screen: the early one, once, when it is for this location and recent; else a new request. */
export function takeRoster(locationId: Id, now = Date.now()): Promise<unknown> {
  const taken = early;
  early = undefined;
  if (taken && taken.locationId === locationId && now - taken.at <= EARLY_ROSTER_KEEP_MS) return taken.reply;
  return serverCalls.getLocationRoster(locationId);
}
