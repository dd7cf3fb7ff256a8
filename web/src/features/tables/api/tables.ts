import { queryOptions } from '@tanstack/react-query';
import { posApi, unwrapResult } from '@/api';
import { READ_WHEN_ASKED } from '@/api/queryClient';
import { parseTables } from '../diningTable';

/** The floor: read afresh each time the screen opens, as a table's state changes by the minute. */
export const tablesQuery = () =>
  queryOptions({
    queryKey: ['pos', 'tables'],
    queryFn: async () => parseTables(await unwrapResult(posApi.getTables())),
    ...READ_WHEN_ASKED,
  });
