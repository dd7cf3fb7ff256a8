// Shared money and date formatting for every screen.

export function formatMoney(amount: number, currency = 'USD'): string {
  try {
    return new Intl.NumberFormat('en-US', { style: 'currency', currency }).format(amount);
  } catch {
    // A code the formatter refuses must never break a screen.
    return `$${amount.toFixed(2)}`;
  }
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
