export type Urgency = 'plain' | 'warning' | 'critical';

/** Whole seconds since the ticket was created, never below 0 (an unreadable time counts as now). */
export function ticketAgeSeconds(createdAt: string, nowMs: number): number {
  const created = Date.parse(createdAt);
  if (Number.isNaN(created)) return 0;
  return Math.max(0, Math.floor((nowMs - created) / 1000));
}

/** Minutes and seconds, two digits each at least; minutes are not capped. */
export function formatAge(seconds: number): string {
  const pad = (value: number) => String(value).padStart(2, '0');
  return `${pad(Math.floor(seconds / 60))}:${pad(seconds % 60)}`;
}

export function urgencyOf(seconds: number): Urgency {
  if (seconds >= 600) return 'critical';
  if (seconds >= 300) return 'warning';
  return 'plain';
}
