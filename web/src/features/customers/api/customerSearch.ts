// The customers the lookup finds for a search term.
import { queryOptions } from '@tanstack/react-query';
import { posApi, unwrapResult } from '@/api';
import { READ_WHEN_ASKED } from '@/api/queryClient';
import { readCustomers } from '../customerSummary';

/** Keyed by the term: the reply to a term typed before lands in its own entry and never shows. */
export const customerSearchQuery = (term: string) =>
  queryOptions({
    ...READ_WHEN_ASKED,
    queryKey: ['pos', 'customer-search', term],
    queryFn: async () => readCustomers(await unwrapResult(posApi.searchCustomers(term))),
  });
