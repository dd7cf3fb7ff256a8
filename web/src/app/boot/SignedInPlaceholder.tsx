import { useEffect, useState } from 'react';
import { AppLogo } from '@/components/AppLogo';
import { useStockAlerts } from '@/realtime';
import { gateTokenCookie, lookUpAccount, redirectToSignIn, type AccountSummary } from './accountRestore';

/** Once per page load, whatever remounts. */
let restoreStarted = false;
let restored: Promise<AccountSummary> | null = null;

/**
 * Stands where the terminal set-up, PIN sign-in and screens will be: restores the account from
 * the `token` cookie (or sends the operator to sign in) and keeps its stock alerts.
 */
export function SignedInPlaceholder() {
  const [account, setAccount] = useState<AccountSummary | null>(null);

  useEffect(() => {
    if (!restoreStarted) {
      restoreStarted = true;
      if (gateTokenCookie()) restored = lookUpAccount();
      else redirectToSignIn();
    }
    let live = true;
    restored?.then(
      (summary) => live && setAccount(summary),
      () => {},
    );
    return () => {
      live = false;
    };
  }, []);

  useStockAlerts(account?.userId);

  return (
    <main className="signed-in-placeholder" aria-busy={account ? undefined : true}>
      <AppLogo suffix="POS" />
      {account ? (
        <>
          <h1>{account.businessName ?? 'Signed in'}</h1>
          <p data-user-id={account.userId ?? ''}>Signed in. This terminal is connected.</p>
        </>
      ) : null}
    </main>
  );
}
