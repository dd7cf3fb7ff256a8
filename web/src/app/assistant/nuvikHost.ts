import { configureNuvik } from '@nuvik/host';
import { bearerFor } from '@/api';
import { readTokenCookie } from '@/api/cookies';
import { createQueryClient } from '@/api/queryClient';
import { isTypingTarget } from '@/app/navigation/shortcuts';
import { MENU_ITEMS_QUERY_KEY } from '@/components/catalogue/useMenuItems';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { safeJsonStorage } from '@/stores/persist';
import { operatorEnded } from './operatorEnded';

// The app's parts the assistant works with: the sign-in token, the stores' storage (a refused
// write raises the storage warning), the keyboard rule, the query cache, the end of an
// operator's session and what an approved action changed. Imported before the assistant itself,
// so its stores read their stored state through the same storage.
configureNuvik({
  authorization: () => bearerFor(readTokenCookie()),
  storage: safeJsonStorage,
  isTypingTarget,
  createQueryClient,
  onOperatorEnd: (listener) =>
    useEmployeeSessionStore.subscribe((state, previous) => {
      if (operatorEnded(previous, state)) listener();
    }),
  backOfficeChanged: (queries) => void queries.invalidateQueries({ queryKey: MENU_ITEMS_QUERY_KEY }),
});
