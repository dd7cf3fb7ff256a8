import { readCookie } from '@/api/cookies';

/** The interface language: the `language` cookie (URI-decoded), else "en". */
export function languageFromCookie(cookieText?: string): string {
  return readCookie('language', cookieText ?? (typeof document === 'undefined' ? '' : document.cookie)) || 'en';
}
