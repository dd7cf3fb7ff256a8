import { positiveWhole } from '@/lib/ids';
import { createPersistedStore } from './persist';

interface TerminalContextState {
  locationId: number | null;
  terminalId: number | null;
  setTerminalContext: (locationId: number, terminalId: number) => void;
  clearTerminalContext: () => void;
}

/** Where this terminal stands: both ids positive whole numbers, or both empty. */
export const useTerminalContextStore = createPersistedStore<TerminalContextState, Pick<TerminalContextState, 'locationId' | 'terminalId'>>(
  (set) => ({
    locationId: null,
    terminalId: null,
    setTerminalContext: (locationId, terminalId) => {
      const location = positiveWhole(locationId);
      const terminal = positiveWhole(terminalId);
      set(location !== null && terminal !== null
        ? { locationId: location, terminalId: terminal }
        : { locationId: null, terminalId: null });
    },
    clearTerminalContext: () => set({ locationId: null, terminalId: null }),
  }),
  { name: 'pos-terminal-context', partialize: ({ locationId, terminalId }) => ({ locationId, terminalId }) },
);
