import { queryOptions } from '@tanstack/react-query';
import { posApi, unwrapResult } from '@/api';
import { CATALOGUE_LIST_FRESH_MS } from '@/components/catalogue/useCatalogueList';
import { parseCombos } from '../combo';

/** The combos on sale; one malformed entry refuses the whole list. */
export const combosQuery = () =>
  queryOptions({
    queryKey: ['pos-combos'],
    queryFn: async () => parseCombos(await unwrapResult(posApi.getCombos())),
    staleTime: CATALOGUE_LIST_FRESH_MS,
  });
