import { laterChunks } from 'virtual:later-chunks';

/**
 * Fetches the chunks the page runs only after its first screen (the views beyond the PIN screen,
 * the local database) without running them: a page that is offline by the time it runs one
 * still has it.
 */
export function fetchLaterChunks(files: readonly string[] = laterChunks, doc: Document = document): void {
  for (const file of files) {
    const link = doc.createElement('link');
    link.rel = 'modulepreload';
    link.crossOrigin = '';
    link.href = `${import.meta.env.BASE_URL}${file}`;
    doc.head.append(link);
  }
}
