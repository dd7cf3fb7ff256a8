import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { AppLogo } from '@/components/AppLogo';
import {
  changeServerFromSignIn,
  retrySignIn,
  serverAddress,
  signInAddress,
  startSignIn,
  useSignInHandOff,
  type SignInFailure,
} from './signInHandOff';
import './SignInWaiting.css';

const FAILURE_TEXT: Record<SignInFailure, string> = {
  unreachable: 'signIn.unreachable',
  stayed: 'signIn.stayed',
  returned: 'signIn.returned',
};

/** What the terminal shows while it has a server but no account: the hand-off to the sign-in page and, when it fails, the ways on. */
export function SignInWaiting() {
  const { t } = useTranslation();
  const phase = useSignInHandOff((s) => s.phase);
  // Also after a change of server: the account restore runs once per page load.
  useEffect(() => startSignIn(), []);
  const server = serverAddress();

  return (
    <main className="sign-in-waiting">
      <div className="sign-in-waiting-column">
        <AppLogo suffix="POS" />
        {phase.kind === 'failed' ? (
          <>
            <div role="alert" className="sign-in-waiting-failure">
              <h1>{t(FAILURE_TEXT[phase.why], { server })}</h1>
              <p>{t('signIn.address', { address: signInAddress() })}</p>
              <p>{t('signIn.hint')}</p>
            </div>
            <div className="sign-in-waiting-actions">
              <button type="button" className="sign-in-waiting-primary" onClick={retrySignIn}>
                {t('signIn.retry')}
              </button>
              <button type="button" onClick={changeServerFromSignIn}>
                {t('signIn.changeServer')}
              </button>
            </div>
          </>
        ) : (
          <div role="status" className="sign-in-waiting-status">
            <span className="sign-in-waiting-spinner" aria-hidden="true" />
            <h1>{t('signIn.opening', { server })}</h1>
          </div>
        )}
      </div>
    </main>
  );
}
