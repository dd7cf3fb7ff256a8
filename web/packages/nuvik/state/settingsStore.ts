import { create } from 'zustand';
import { createPersistedStore } from './persistedStore';
import { isRecord } from '../lib/records';
import { ASSISTANT_MODES } from '../modes/modes';
import type { AssistantModeId } from '../types';

export const MODE_IDS: readonly AssistantModeId[] = ASSISTANT_MODES.map((mode) => mode.id);
export const PANEL_WIDTH = { min: 320, max: 800, initial: 380 } as const;

export function isModeId(value: unknown): value is AssistantModeId {
  return typeof value === 'string' && (MODE_IDS as readonly string[]).includes(value);
}

export function clampPanelWidth(width: number): number {
  if (!Number.isFinite(width)) return PANEL_WIDTH.initial;
  return Math.min(PANEL_WIDTH.max, Math.max(PANEL_WIDTH.min, width));
}

interface NuvikSettingsData {
  mode: AssistantModeId;
  voiceEnabled: boolean;
  autoApproveReadOnly: boolean;
  showThinking: boolean;
  panelWidth: number;
}

export interface NuvikSettingsState extends NuvikSettingsData {
  setMode: (mode: AssistantModeId) => void;
  setVoiceEnabled: (on: boolean) => void;
  setAutoApproveReadOnly: (on: boolean) => void;
  setShowThinking: (on: boolean) => void;
  setPanelWidth: (width: number) => void;
}

/** A stored state is untrusted: each member is taken only when it has the right form. */
function mergeSettings(stored: unknown, current: NuvikSettingsState): NuvikSettingsState {
  if (!isRecord(stored)) return current;
  const flag = (key: 'voiceEnabled' | 'autoApproveReadOnly' | 'showThinking') =>
    typeof stored[key] === 'boolean' ? (stored[key] as boolean) : current[key];
  return {
    ...current,
    mode: isModeId(stored.mode) ? stored.mode : current.mode,
    voiceEnabled: flag('voiceEnabled'),
    autoApproveReadOnly: flag('autoApproveReadOnly'),
    showThinking: flag('showThinking'),
    panelWidth: typeof stored.panelWidth === 'number' ? clampPanelWidth(stored.panelWidth) : current.panelWidth,
  };
}

export const useNuvikSettingsStore = createPersistedStore<NuvikSettingsState, NuvikSettingsData>(
  (set) => ({
    mode: 'ask',
    voiceEnabled: true,
    autoApproveReadOnly: true,
    showThinking: true,
    panelWidth: PANEL_WIDTH.initial,
    setMode: (mode) => set({ mode }),
    setVoiceEnabled: (voiceEnabled) => set({ voiceEnabled }),
    setAutoApproveReadOnly: (autoApproveReadOnly) => set({ autoApproveReadOnly }),
    setShowThinking: (showThinking) => set({ showThinking }),
    setPanelWidth: (width) => set({ panelWidth: clampPanelWidth(width) }),
  }),
  {
    name: 'nuvik-settings',
    partialize: ({ mode, voiceEnabled, autoApproveReadOnly, showThinking, panelWidth }) =>
      ({ mode, voiceEnabled, autoApproveReadOnly, showThinking, panelWidth }),
    merge: mergeSettings,
  },
);

export type NuvikView = 'chat' | 'history' | 'settings';

/** Which of the panel's three views shows; "chat" after every reload. */
export const useNuvikViewStore = create<{ view: NuvikView; setView: (view: NuvikView) => void }>()((set) => ({
  view: 'chat',
  setView: (view) => set({ view }),
}));
