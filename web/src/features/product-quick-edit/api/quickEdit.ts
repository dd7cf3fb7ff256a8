// The quick-edit screen's one write: the fields of a catalogue row that the operator changed.
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { posApi, unwrapResult } from '@/api';
import { MENU_ITEMS_QUERY_KEY } from '@/components/catalogue/useMenuItems';
import type { QuickEditUpdate } from '../quickEdit';

type SentUpdate = Extract<QuickEditUpdate, { ok: true }>;

/** Saves a row; the save settles once every screen's catalogue has been read again. */
export function useUpdateMenuItem() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: ({ id, body }: Pick<SentUpdate, 'id' | 'body'>) => unwrapResult(posApi.updateMenuItem(id, body)),
    onSuccess: () => queryClient.invalidateQueries({ queryKey: MENU_ITEMS_QUERY_KEY }),
  });
}
