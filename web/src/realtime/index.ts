export { realtimeClient } from './client';
export { RealtimeClient, reconnectDelayBound, type RealtimeEvent, type RealtimeHandler } from './RealtimeClient';
export { useStockAlerts } from './useStockAlerts';
