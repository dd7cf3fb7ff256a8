/** The raw value of the first cookie with this name, or null. */
export function readRawCookie(name: string, cookieText: string = document.cookie): string | null {
  for (const part of cookieText.split(';')) {
    const entry = part.trim();
    const eq = entry.indexOf('=');
    if (eq < 0) continue;
    if (entry.slice(0, eq).trim() === name) return entry.slice(eq + 1);
  }
  return null;
}

/** The URI-decoded value of the first cookie with this name; a malformed escape leaves the raw text. */
export function readCookie(name: string, cookieText?: string): string | null {
  const raw = readRawCookie(name, cookieText);
  if (raw === null) return null;
  try {
    return decodeURIComponent(raw);
  } catch {
    return raw;
  }
}

/** The account token cookie, decoded; null when absent or empty. */
export function readTokenCookie(): string | null {
  const token = readCookie('token');
  return token ? token : null;
}
