import { queryOptions } from '@tanstack/react-query';
import { posApi, unwrapResult } from '@/api';
import { readServerReceipts, receiptListOf } from '../serverReceipts';

/**
 * The back office's receipts, read at every visit of the list. A reply that does not fit fails
 * the read, so the list of the last good one stays; no retry, the operator reloads.
 */
export const serverReceiptsQuery = () =>
  queryOptions({
    queryKey: ['receipts', 'server'],
    queryFn: async () => {
      const read = readServerReceipts(receiptListOf(await unwrapResult(posApi.getReceipts())));
      if (!read) throw new Error('The server receipts do not fit.');
      return read;
    },
    staleTime: 0,
    gcTime: 0,
    retry: false,
  });
