import { create } from 'zustand';

interface CommandPaletteState {
  commandOpen: boolean;
  helpOpen: boolean;
  toggleCommand: () => void;
  setCommand: (open: boolean) => void;
  toggleHelp: () => void;
  setHelp: (open: boolean) => void;
}

// In memory only: a reload closes both overlays.
export const useCommandPaletteStore = create<CommandPaletteState>()((set) => ({
  commandOpen: false,
  helpOpen: false,
  toggleCommand: () => set((state) => ({ commandOpen: !state.commandOpen })),
  setCommand: (open) => set({ commandOpen: open }),
  toggleHelp: () => set((state) => ({ helpOpen: !state.helpOpen })),
  setHelp: (open) => set({ helpOpen: open }),
}));
