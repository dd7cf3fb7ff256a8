import { buildSettings } from '@/config/settings';

export interface ResolveAssetOptions {
  /** Replaces the hosted asset origin as the base. */
  cdnBaseUrl?: string;
}

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[1-5][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/i;
const SCHEME = /^[a-z][a-z0-9+.-]*:/i;
const PASS_THROUGH = /^(asset|blob|data):/i;

function isFilePath(path: string): boolean {
  return path.startsWith('/files/') || path.startsWith('/images/');
}

/** The display address of a stored product image, or undefined when there is none. */
export function resolveAssetUrl(value: unknown, options: ResolveAssetOptions = {}): string | undefined {
  if (typeof value !== 'string') return undefined;
  const ref = value.trim();
  if (ref === '') return undefined;
  if (PASS_THROUGH.test(ref)) return ref;
  const base = (options.cdnBaseUrl ?? buildSettings.assetOrigin).replace(/\/+$/, '');
  if (UUID.test(ref)) return `${base}/upload?id=${encodeURIComponent(ref)}`;
  if (ref.startsWith('files/') || ref.startsWith('images/')) return `${base}/${ref}`;
  if (isFilePath(ref) || ref === '/upload' || ref.startsWith('/upload?')) return base + ref;
  if (SCHEME.test(ref)) {
    try {
      const url = new URL(ref);
      if (
        buildSettings.assetHosts.includes(url.host.toLowerCase()) &&
        (isFilePath(url.pathname) || url.pathname === '/upload')
      ) {
        return base + url.pathname + url.search;
      }
    } catch {
      // not a URL after all: falls through to the upload proxy
    }
  }
  return `${base}/upload?url=${encodeURIComponent(ref)}`;
}
