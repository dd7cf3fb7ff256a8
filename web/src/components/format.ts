// Shared money and date formatting for every screen.

// One formatter per currency: making one costs far more than formatting with it, and a grid
// formats every tile on every render. A code the formatter refuses is remembered as refused.
const formatters = new Map<string, Intl.NumberFormat | null>();

function formatterFor(currency: string): Intl.NumberFormat | null {
  let formatter = formatters.get(currency);
  if (formatter === undefined) {
    try {
      formatter = new Intl.NumberFormat('en-US', { style: 'currency', currency });
    } catch {
      formatter = null;
    }
    // Codes come from settings and items: a handful, but never let them grow without end.
    if (formatters.size >= 64) formatters.clear();
    formatters.set(currency, formatter);
  }
  return formatter;
}

export function formatMoney(amount: number, currency = 'USD'): string {
  const formatter = formatterFor(currency);
  // A code the formatter refuses must never break a screen.
  return formatter ? formatter.format(amount) : `$${amount.toFixed(2)}`;
}

function parseDate(text: string): Date | null {
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? null : date;
}

export function formatDateTime(text: string): string {
  const date = parseDate(text);
  return date ? date.toLocaleString() : text;
}

export function formatDate(text: string): string {
  const date = parseDate(text);
  return date ? date.toLocaleDateString() : text;
}
