import { useQuery } from '@tanstack/react-query';
import { useEffect, useState } from 'react';
import { messageOr } from '@/api/errors';
import { customerSearchQuery } from './api/customerSearch';
import type { CustomerSummary } from './customerSummary';

export const SEARCH_DEBOUNCE_MS = 300;

/** The term as it was SEARCH_DEBOUNCE_MS after its last change; blank at once, so what follows a blank waits again. */
function useSettled(term: string): string {
  const [settled, setSettled] = useState('');
  if (term === '' && settled !== '') setSettled('');
  useEffect(() => {
    const timer = setTimeout(() => setSettled(term), SEARCH_DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [term]);
  return term === '' ? '' : settled;
}

const NONE: CustomerSummary[] = [];

/** Searches 300 ms after the last change of the query; a blank query empties the list at once. */
export function useCustomerSearch(query: string) {
  const text = query.trim();
  const term = useSettled(text);
  const { data = NONE, isFetching, error } = useQuery({ ...customerSearchQuery(term), enabled: term !== '' });
  if (term === '') return { results: NONE, loading: false, error: null };
  const failed = !isFetching && error !== null;
  return {
    results: failed ? NONE : data,
    loading: isFetching,
    error: failed ? messageOr(error, 'Search failed') : null,
  };
}
