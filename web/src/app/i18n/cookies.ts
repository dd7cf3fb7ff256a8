// Reading cookies the page is given (the shell's jar on zorvu://pos, the browser elsewhere).

/** The raw value of a cookie, or undefined when it is absent. */
export function readCookie(name: string, cookieText: string = typeof document === 'undefined' ? '' : document.cookie): string | undefined {
  for (const part of cookieText.split(';')) {
    const trimmed = part.trim();
    if (trimmed.startsWith(`${name}=`)) return trimmed.slice(name.length + 1);
  }
  return undefined;
}

/** The interface language: the `language` cookie (URI-decoded), else "en". */
export function languageFromCookie(cookieText?: string): string {
  const raw = readCookie('language', cookieText);
  if (!raw) return 'en';
  try {
    return decodeURIComponent(raw) || 'en';
  } catch {
    return raw;
  }
}
