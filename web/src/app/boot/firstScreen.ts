import { useEffect } from 'react';
import { useLocation, useNavigate } from 'react-router';

/**
 * While no operator is signed in the address goes back to the terminal's first screen, so that
 * the next operator starts there and not on the previous one's last screen.
 */
export function useFirstScreenForNextOperator(signedIn: boolean): void {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  useEffect(() => {
    if (!signedIn && pathname !== '/') void navigate('/', { replace: true });
  }, [signedIn, pathname, navigate]);
}
