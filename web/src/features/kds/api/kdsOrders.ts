// The open tickets as the kitchen display reads them.
import { keepPreviousData, queryOptions } from '@tanstack/react-query';
import { posApi, unwrapResult } from '@/api';
import { READ_WHEN_ASKED } from '@/api/queryClient';
import { parseKdsOrders, type KdsOrder } from '../kdsOrder';

/** Any failure, a refused reply included, leaves no tickets. */
async function fetchTickets(station: string | undefined): Promise<KdsOrder[]> {
  try {
    return parseKdsOrders(await unwrapResult(posApi.getKDSOrders(station)));
  } catch {
    return [];
  }
}

/**
 * One station's tickets (undefined for all), keyed by the station: a slow answer for the station
 * before lands in its own entry and never shows. The last list stays while the next loads. Every
 * answer is a list of its own, even one equal to the last, so a ticket bumped on the screen meanwhile
 * shows as the server has it again.
 */
export const kdsOrdersQuery = (station: string | undefined) =>
  queryOptions({
    ...READ_WHEN_ASKED,
    queryKey: ['pos', 'kds-orders', station ?? null],
    queryFn: () => fetchTickets(station),
    placeholderData: keepPreviousData,
    structuralSharing: false,
  });
