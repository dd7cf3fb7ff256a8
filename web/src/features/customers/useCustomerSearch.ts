import { useEffect, useRef, useState } from 'react';
import { posApi, unwrapResult } from '@/api';
import { messageOr } from '@/api/errors';
import { readCustomers, type CustomerSummary } from './customerSummary';

export const SEARCH_DEBOUNCE_MS = 300;

/** Searches 300 ms after the last change of the query; a reply to an older query is ignored. */
export function useCustomerSearch(query: string) {
  const [results, setResults] = useState<CustomerSummary[]>([]);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const generation = useRef(0);

  useEffect(() => {
    const mine = ++generation.current;
    const stale = () => generation.current !== mine;
    const text = query.trim();
    if (text === '') {
      // A blank query empties the list at once; a search still in flight is stale now and
      // would never lower the loading flag itself.
      // eslint-disable-next-line react-hooks/set-state-in-effect
      setResults([]);
      setLoading(false);
      return;
    }
    const timer = setTimeout(() => {
      setLoading(true);
      setError(null);
      void (async () => {
        try {
          const reply = await unwrapResult(posApi.searchCustomers(text));
          if (stale()) return;
          setResults(readCustomers(reply));
        } catch (failure) {
          if (stale()) return;
          setError(messageOr(failure, 'Search failed'));
          setResults([]);
        }
        setLoading(false);
      })();
    }, SEARCH_DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [query]);

  return { results, loading, error };
}
