import { create } from 'zustand';

/**
 * What is being saved for the current sale right now. One at a time: a second charge, a hold
 * beside a create, or a cleared cart under a running charge would record the sale twice or lose it.
 * Held by the sale, not by a screen, so leaving the screen does not free it.
 */
export type SaleWork = 'charge' | 'complete' | 'hold';

export const SALE_BUSY: Record<SaleWork, string> = {
  charge: 'A payment is being taken for this sale. Wait for it to finish.',
  complete: 'This order is being saved. Wait for it to finish.',
  hold: 'This order is being held. Wait for it to finish.',
};

interface SaleWorkState {
  busy: SaleWork | null;
  holder: object | null;
  /** Takes the sale for `work` and returns its release; null while anything else holds it. */
  begin: (work: SaleWork) => (() => void) | null;
}

export const useSaleWorkStore = create<SaleWorkState>()((set, get) => ({
  busy: null,
  holder: null,
  begin: (work) => {
    if (get().busy !== null) return null;
    const holder = {};
    set({ busy: work, holder });
    // Only its own holder frees the sale: a refused second attempt cannot end the first.
    return () => {
      if (get().holder === holder) set({ busy: null, holder: null });
    };
  },
}));

/** The refusal for a road that would start other work on the sale, or null when it is free. */
export function saleBusyText(): string | null {
  const busy = useSaleWorkStore.getState().busy;
  return busy === null ? null : SALE_BUSY[busy];
}
