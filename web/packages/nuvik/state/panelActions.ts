import { useQuery, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { useCallback, useEffect, useMemo } from 'react';
import { deleteChatOnServer, fetchChatList, fetchChatMessages } from '../api/memory';
import { failureMessage } from '../api/request';
import {
  DECISION_FAILED, followUpLine, NOT_FINISHED, postToolDecision, type ToolDecision,
} from '../api/toolDecision';
import { nuvikHost } from '../host';
import { abortActiveStream } from '../stream/activeStream';
import type { ChatMessage, ChatSummary, ToolCallBlock } from '../types';
import { useNuvikChatsStore } from './chatsStore';
import { useNuvikSessionStore } from './sessionStore';
import { useNuvikSettingsStore, useNuvikViewStore } from './settingsStore';

export const sessionsQueryKey = (userId: number) => ['nuvik', 'sessions', userId] as const;

/** The saved chats of the chat-list query; each non-empty answer also becomes the recent list. */
export function useNuvikSessions(userId: number, apiBaseUrl: string, client?: QueryClient): { sessions: ChatSummary[] } {
  const query = useQuery({
    queryKey: sessionsQueryKey(userId),
    queryFn: () => fetchChatList(apiBaseUrl, userId),
    enabled: userId > 0,
  }, client);
  const data = query.data;
  useEffect(() => {
    if (data && data.length > 0) useNuvikChatsStore.getState().setRecent(data);
  }, [data]);
  return { sessions: data ?? [] };
}

/** The loader of one saved chat's messages. */
export function useLoadChat(userId: number, apiBaseUrl: string) {
  return useCallback((chatId: string) => fetchChatMessages(apiBaseUrl, userId, chatId), [apiBaseUrl, userId]);
}

function findToolCall(blockId: string): ToolCallBlock | null {
  for (const message of useNuvikSessionStore.getState().messages) {
    for (const block of message.blocks) if (block.type === 'tool_call' && block.id === blockId) return block;
  }
  return null;
}

function appendFollowUp(blockId: string, text: string): void {
  useNuvikSessionStore.getState().appendBlockToLastAssistant({ id: `tool-followup-${blockId}-${Date.now()}`, type: 'text', content: text });
}

/**
 * Approves or refuses a proposed tool call; the conversation gets the result and a plain follow-up
 * line. True when the back office reports the action as carried out.
 */
export async function decideToolCall(apiBaseUrl: string, blockId: string, decision: ToolDecision): Promise<boolean> {
  const session = useNuvikSessionStore.getState();
  const block = findToolCall(blockId);
  if (!block) {
    session.setToolStatus(blockId, 'error', { error: 'Tool call no longer exists.' });
    return false;
  }
  session.setToolStatus(blockId, 'running');
  try {
    const reply = await postToolDecision(apiBaseUrl, {
      tool_call_id: blockId,
      name: block.name,
      input: block.input ?? {},
      decision,
      mode: block.mode || useNuvikSettingsStore.getState().mode,
    });
    if (reply.status === 'error') {
      session.setToolStatus(blockId, 'error', { error: reply.message || DECISION_FAILED, preview: reply.preview });
    } else {
      const output = reply.output !== undefined ? reply.output : { message: reply.message, executed: reply.executed };
      session.setToolStatus(blockId, reply.status, { output, preview: reply.preview });
    }
    const line = followUpLine(decision, reply);
    if (line !== null) appendFollowUp(blockId, line);
    return reply.status === 'success' && reply.executed;
  } catch (failure) {
    session.setToolStatus(blockId, 'error', { error: failureMessage(failure, DECISION_FAILED) });
    appendFollowUp(blockId, NOT_FINISHED);
    return false;
  }
}

/** The panel's actions on the conversation and the chat memory. */
export function useNuvikPanelActions(userId: number, apiBaseUrl: string, client?: QueryClient) {
  const queryClient = useQueryClient(client);
  const loadChat = useLoadChat(userId, apiBaseUrl);

  return useMemo(() => {
    const setView = useNuvikViewStore.getState().setView;

    // A reply still arriving would otherwise land in the conversation shown next.
    const newChat = () => {
      abortActiveStream();
      useNuvikSessionStore.getState().reset();
      setView('chat');
    };

    const selectChat = async (chatId: string) => {
      abortActiveStream();
      const session = useNuvikSessionStore.getState();
      session.setStreaming(false);
      session.setSessionId(chatId);
      setView('chat');
      let messages: ChatMessage[];
      try {
        messages = await loadChat(chatId);
      } catch {
        messages = [];
      }
      // Only the chat chosen last fills the conversation.
      if (useNuvikSessionStore.getState().sessionId === chatId) useNuvikSessionStore.getState().setMessages(messages);
    };

    const deleteChat = async (chatId: string) => {
      const key = sessionsQueryKey(userId);
      const before = queryClient.getQueryData<ChatSummary[]>(key);
      const recentBefore = useNuvikChatsStore.getState().recent;
      useNuvikChatsStore.getState().removeRecent(chatId);
      queryClient.setQueryData<ChatSummary[]>(key, (before ?? []).filter((chat) => chat.id !== chatId));
      if (!(await deleteChatOnServer(apiBaseUrl, chatId))) {
        // Restores both lists as they were, the recent menu too when the query had no list yet.
        if (before !== undefined) queryClient.setQueryData(key, before);
        useNuvikChatsStore.getState().setRecent(recentBefore);
        return;
      }
      if (useNuvikSessionStore.getState().sessionId === chatId) {
        abortActiveStream();
        useNuvikSessionStore.getState().reset();
        setView('chat');
      }
      await queryClient.invalidateQueries({ queryKey: key });
    };

    return {
      newChat,
      selectChat,
      deleteChat,
      // What the action changed (a price, say) is read again by the screens at once.
      decideToolCall: async (blockId: string, decision: ToolDecision) => {
        if (await decideToolCall(apiBaseUrl, blockId, decision)) nuvikHost().backOfficeChanged(queryClient);
      },
    };
  }, [apiBaseUrl, loadChat, queryClient, userId]);
}
