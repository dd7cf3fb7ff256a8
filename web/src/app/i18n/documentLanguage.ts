import { isRightToLeft } from './languages';

/** The page's language and writing direction, set before the first render and on every change. */
export function applyDocumentLanguage(language: string, doc: Document = document): void {
  doc.documentElement.lang = language;
  doc.documentElement.dir = isRightToLeft(language) ? 'rtl' : 'ltr';
}
