import { queryOptions } from '@tanstack/react-query';
import { posApi, unwrapResult } from '@/api';
import { CATALOGUE_LIST_FRESH_MS } from '@/components/catalogue/useCatalogueList';
import { parseModifierGroups } from '../modifierGroup';

/** The modifier groups with their options; one malformed entry refuses the whole list. */
export const modifierGroupsQuery = () =>
  queryOptions({
    queryKey: ['pos-modifiers'],
    queryFn: async () => parseModifierGroups(await unwrapResult(posApi.getModifiers())),
    staleTime: CATALOGUE_LIST_FRESH_MS,
  });
