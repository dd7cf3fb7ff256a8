import { captureException } from '@/telemetry/telemetry';
import { reloadOnceAfterChunkFailure } from './navigation/reloadGuard';

/** What the page's outermost error boundaries do with an error: report it, and reload once after a chunk failed to load. */
export function reportAndMaybeReload(error: Error, componentStack: string): void {
  captureException(error, { contexts: { react: { componentStack } }, tags: { surface: 'root-error-boundary' } });
  reloadOnceAfterChunkFailure(error);
}
