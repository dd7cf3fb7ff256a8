export { configureNuvik, type NuvikHost } from './host';
export { NuvikPanel, type NuvikPanelProps } from './panel/NuvikPanel';
export { NuvikToggleButton } from './panel/NuvikToggleButton';
export { buildPageContext } from './pageContext/buildPageContext';
export type { PageContext } from './pageContext/types';
export { useNuvikSessionStore } from './state/sessionStore';
export { useNuvikSettingsStore, useNuvikViewStore } from './state/settingsStore';
export { useNuvikChatsStore } from './state/chatsStore';
export { useNuvikStream } from './stream/useNuvikStream';
export { useLoadChat, useNuvikPanelActions, useNuvikSessions } from './state/panelActions';
export { inferMode } from './modes/inferMode';
export { ASSISTANT_MODES } from './modes/modes';
export { buildAssistantBrief } from './suggestions/buildAssistantBrief';
export { buildFollowUps } from './suggestions/buildFollowUps';

import { followOperator } from './state/operatorEnd';

// From the moment the assistant is loaded, the end of an operator's session closes its conversation.
followOperator();
