import { createPersistedStore } from './persist';
import { isRecord } from '@/lib/records';
import './palettes.css';

export type ThemeName = 'dark' | 'light' | 'midnight' | 'slate' | 'aurora';

/** The themes the settings screen offers, in this order. */
export const themeOptions: ReadonlyArray<{ value: ThemeName; label: string }> = [
  { value: 'dark', label: 'Landing dark' },
  { value: 'light', label: 'Light' },
  { value: 'midnight', label: 'Midnight' },
  { value: 'slate', label: 'Slate' },
  { value: 'aurora', label: 'Aurora' },
];

export function normalizeTheme(value: unknown): ThemeName {
  return themeOptions.some((option) => option.value === value) ? (value as ThemeName) : 'dark';
}

interface ThemeState {
  theme: ThemeName;
  setTheme: (value: unknown) => void;
  toggleTheme: () => void;
}

export const useThemeStore = createPersistedStore<ThemeState, { theme: ThemeName }>(
  (set) => ({
    theme: 'dark',
    setTheme: (value) => set({ theme: normalizeTheme(value) }),
    toggleTheme: () => set((s) => ({ theme: s.theme === 'light' ? 'dark' : 'light' })),
  }),
  {
    name: 'theme-store',
    version: 0,
    partialize: (s) => ({ theme: s.theme }),
    merge: (stored, current) => {
      const saved = isRecord(stored) ? stored : {};
      return { ...current, ...saved, theme: normalizeTheme(saved.theme ?? current.theme) };
    },
  },
);
