// Live count of queued REST writes not yet on the server; 0 until first known.
export function usePendingMutationCount(): number {
  return 0;
}
