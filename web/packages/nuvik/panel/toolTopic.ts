import type { ToolCallStatus } from '../types';

const TOPICS: [prefixes: string[], topic: string][] = [
  [['analytics.'], 'analytics'],
  [['crm.', 'customer.', 'customers.'], 'customer data'],
  [['inventory.'], 'inventory'],
  [['order.', 'orders.'], 'orders'],
  [['finance.'], 'finance'],
  [['booking.'], 'bookings'],
  [['hr.', 'workforce.', 'employee.', 'employees.'], 'team data'],
  [['loyalty.'], 'loyalty data'],
  [['menu.', 'catalog.'], 'menu data'],
  [['marketing.', 'growth.', 'insights.'], 'business insights'],
  [['operator.', 'operations.'], 'operations'],
  [['settings.'], 'settings'],
  [['location.', 'locations.'], 'locations'],
  [['payment.', 'payments.'], 'payments'],
];

/** What a tool call looks at, in words, from its technical name. */
export function toolTopic(name: string): string {
  const key = name.trim().toLowerCase();
  const known = TOPICS.find(([prefixes]) => prefixes.some((prefix) => key.startsWith(prefix)));
  if (known) return known[1];
  const first = key.split('.')[0]!.replace(/[_-]/g, ' ');
  return first.trim() === '' ? 'business data' : `${first} data`;
}

export function toolStatusLine(status: ToolCallStatus, topic: string): string {
  switch (status) {
    case 'pending':
      return `Needs confirmation for ${topic}`;
    case 'approved':
    case 'running':
      return `Checking ${topic}`;
    case 'success':
      return `Checked ${topic}`;
    case 'denied':
      return `Skipped checking ${topic}`;
    case 'error':
      return `Could not check ${topic}`;
  }
}

/** Seconds to one decimal, at least 1: 1,234 ms reads "1.2s". */
export function thinkingSeconds(durationMs: number): string {
  return `${Math.max(1, Math.round(durationMs / 100) / 10)}s`;
}
