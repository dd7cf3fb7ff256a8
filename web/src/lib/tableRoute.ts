/**
 * The terminal's address for a table: its number to show and, when known, the back office's id
 * of it (`table_id`), which the order is booked on.
 */
export function tableRoute(number: string, id?: number | null): string {
  const query = new URLSearchParams({ table: number });
  if (id !== undefined && id !== null) query.set('table_id', String(id));
  return `/?${query}`;
}
