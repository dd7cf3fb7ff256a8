import { useEffect } from 'react';
import { serverCalls } from '@/stores/serverCalls';
import { useTerminalContextStore } from '@/stores/terminalContext';

export const HEARTBEAT_MS = 60_000;

/** Reports the terminal to the server now and every minute; a beat still running skips the next. */
export function useHeartbeat(enabled = true): void {
  const terminalId = useTerminalContextStore((s) => s.terminalId);
  useEffect(() => {
    if (!enabled || terminalId === null) return undefined;
    let inFlight = false;
    const beat = () => {
      if (inFlight) return;
      inFlight = true;
      serverCalls.heartbeat(terminalId).catch(() => {}).finally(() => {
        inFlight = false;
      });
    };
    beat();
    const timer = window.setInterval(beat, HEARTBEAT_MS);
    return () => window.clearInterval(timer);
  }, [enabled, terminalId]);
}
