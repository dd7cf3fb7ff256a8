import { configureNuvik } from '@nuvik/host';
import { bearerFor } from '@/api';
import { readTokenCookie } from '@/api/cookies';
import { createQueryClient } from '@/api/queryClient';
import { isTypingTarget } from '@/app/navigation/shortcuts';
import { safeJsonStorage } from '@/stores/persist';

// The app's parts the assistant works with: the sign-in token, the stores' storage (a refused
// write raises the storage warning), the keyboard rule and the query cache. Imported before the
// assistant itself, so its stores read their stored state through the same storage.
configureNuvik({
  authorization: () => bearerFor(readTokenCookie()),
  storage: safeJsonStorage,
  isTypingTarget,
  createQueryClient,
});
