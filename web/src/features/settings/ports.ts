/** A TCP port as entered: whole and within 1..65535; a field without a number keeps the stored port. */
export function enteredPort(value: number, write: (port: number) => void): void {
  if (Number.isFinite(value)) write(Math.min(65535, Math.max(1, Math.round(value))));
}
