import type { AssistantModeId } from '../types';

export interface PromptSuggestion {
  prompt: string;
  mode: AssistantModeId;
  label?: string;
  description?: string;
}

export interface AssistantBrief {
  title: string;
  primaryAction: PromptSuggestion;
  suggestions: PromptSuggestion[];
  composerPlaceholder: string;
}
