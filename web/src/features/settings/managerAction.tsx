import { useState } from 'react';
import { ManagerRequired } from '@/session/ManagerRequired';
import { useCapabilities } from '@/session/capabilities';

/**
 * A settings action only a manager may take: for anyone else it asks for a manager's approval
 * (`approval`, to be drawn next to the button) instead of acting.
 */
export function useManagerAction(action: string, act: () => void) {
  const { canManage } = useCapabilities();
  const [refused, setRefused] = useState(false);
  const run = () => {
    setRefused(!canManage);
    if (canManage) act();
  };
  return { run, approval: refused && !canManage ? <ManagerRequired action={action} /> : null };
}
