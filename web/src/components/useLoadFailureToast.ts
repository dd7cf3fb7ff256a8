import { useEffect, useRef } from 'react';
import { toast } from 'sonner';

/**
 * Toasts each load that fails while the screen is open, once. A failure already in the cache
 * when the screen opens belongs to an earlier visit: the screen's own load tells again.
 */
export function useLoadFailureToast(errorUpdatedAt: number, text: string) {
  const told = useRef(errorUpdatedAt);
  useEffect(() => {
    if (errorUpdatedAt === told.current) return;
    told.current = errorUpdatedAt;
    toast.error(text);
  }, [errorUpdatedAt, text]);
}
