import { createContext, useContext, type ComponentType } from 'react';

/** The assistant the frame shows: its panel's slot beside the page and the header's toggle. */
export interface AssistantParts {
  Slot: ComponentType<{ userId: number }>;
  Toggle: ComponentType;
}

const AssistantContext = createContext<AssistantParts | null>(null);

/** Given by the app; without it the frame shows no assistant. */
export const AssistantProvider = AssistantContext.Provider;

export const useAssistant = (): AssistantParts | null => useContext(AssistantContext);
