import { QueryClient } from '@tanstack/react-query';
import { createJSONStorage, type PersistStorage } from 'zustand/middleware';

/** What the app around the assistant lends it: its sign-in, its storage, its keyboard rule and its query cache. */
export interface NuvikHost {
  /** The Authorization header for the assistant's calls, or null to send the cookies alone. */
  authorization: () => string | null;
  /** Where the assistant's stores keep what survives a reload (none: kept in memory only). */
  storage: <S>() => PersistStorage<S> | undefined;
  /** Whether a key press is typing into a field (Escape then leaves the panel open). */
  isTypingTarget: (target: EventTarget | null) => boolean;
  /** The query cache for a panel drawn outside the app's providers. */
  createQueryClient: () => QueryClient;
  /**
   * Calls the listener each time the signed-in operator's session ends (or another operator takes
   * over); returns the action that stops listening.
   */
  onOperatorEnd: (listener: () => void) => () => void;
  /** Told after an approved action ran on the back office, with the query cache the panel uses. */
  backOfficeChanged: (queries: QueryClient) => void;
}

let host: NuvikHost = {
  authorization: () => null,
  storage: <S>() => createJSONStorage<S>(() => window.localStorage),
  isTypingTarget: () => false,
  createQueryClient: () => new QueryClient(),
  onOperatorEnd: () => () => {},
  backOfficeChanged: () => {},
};

/**
 * Hands the assistant the app's parts. Called before the assistant's stores are first imported,
 * so that they read their stored state through the app's storage.
 */
export function configureNuvik(parts: NuvikHost): void {
  host = parts;
}

export function nuvikHost(): NuvikHost {
  return host;
}
