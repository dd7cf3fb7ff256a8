/**
 * The account the layer works for: the one whose token the HTTP client sends right now, or
 * undefined while that is not known. The app sets the source at start-up; the layer itself
 * knows nothing of sign-in.
 */
let source: () => string | undefined = () => undefined;

export function setAccountSource(read: () => string | undefined): void {
  source = read;
}

export function currentAccount(): string | undefined {
  try {
    const account = source();
    return typeof account === 'string' && account !== '' ? account : undefined;
  } catch {
    return undefined;
  }
}
