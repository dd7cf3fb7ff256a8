// The quick-edit screen's one write: a catalogue row's price, stock and availability.
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { posApi, unwrapResult } from '@/api';
import { MENU_ITEMS_QUERY_KEY } from '@/components/catalogue/useMenuItems';
import type { QuickEditUpdate } from '../quickEdit';

type SentUpdate = Extract<QuickEditUpdate, { ok: true }>;

/** Saves a row; once saved, every screen's catalogue is read again. */
export function useUpdateMenuItem() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: ({ id, body }: Pick<SentUpdate, 'id' | 'body'>) => unwrapResult(posApi.updateMenuItem(id, body)),
    onSuccess: () => {
      void queryClient.invalidateQueries({ queryKey: MENU_ITEMS_QUERY_KEY });
    },
  });
}
