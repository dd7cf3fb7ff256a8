import { useEffect, useState, type ComponentType } from 'react';
import type { ToasterProps } from 'sonner';
import { loadToaster, onToasterLoaded } from '@/components/toast';
import { whenIdle } from '@/lib/whenIdle';
import './toaster.css';

type Host = ComponentType<ToasterProps>;

/**
 * The toast host, drawn once its library has loaded: when the page is first idle, or sooner when
 * a toast asks for it. Toasts raised before it mounts are shown when it does.
 */
export function ToasterHost(props: ToasterProps) {
  const [host, setHost] = useState<{ Host: Host } | null>(null);
  useEffect(() => {
    let live = true;
    const show = (toaster: Awaited<ReturnType<typeof loadToaster>>) => live && setHost({ Host: toaster.Toaster });
    const stopListening = onToasterLoaded(show);
    // The library's parse stays off the first screen's path.
    const cancel = whenIdle(() => {
      loadToaster().then(show, (error: unknown) => console.warn('the toaster did not load', error));
    });
    return () => {
      live = false;
      stopListening();
      cancel();
    };
  }, []);
  return host ? <host.Host {...props} /> : null;
}
