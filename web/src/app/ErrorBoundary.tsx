import { Component, type ErrorInfo, type ReactNode } from 'react';
import { pageNavigation } from '@/api/unauthorized';
import './ErrorBoundary.css';

type Fallback = ReactNode | ((props: { error: Error; reset: () => void }) => ReactNode);

interface ErrorBoundaryProps {
  children: ReactNode;
  onError?: (error: Error, componentStack: string) => void;
  fallback?: Fallback;
}

interface ErrorBoundaryState {
  error: Error | null;
}

function asError(value: unknown): Error {
  return value instanceof Error ? value : new Error(String(value));
}

export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  override state: ErrorBoundaryState = { error: null };

  static getDerivedStateFromError(value: unknown): ErrorBoundaryState {
    return { error: asError(value) };
  }

  override componentDidCatch(value: unknown, info: ErrorInfo): void {
    this.props.onError?.(asError(value), info.componentStack ?? '');
  }

  reset = () => this.setState({ error: null });

  override render() {
    const { error } = this.state;
    if (!error) return this.props.children;
    const { fallback } = this.props;
    if (typeof fallback === 'function') return fallback({ error, reset: this.reset });
    if (fallback !== undefined) return fallback;
    return <DefaultFallback error={error} reset={this.reset} />;
  }
}

function DefaultFallback({ error, reset }: { error: Error; reset: () => void }) {
  return (
    <div className="error-fallback" role="alert">
      <h2>Something went wrong</h2>
      <p>{error.message || 'An unexpected error occurred. Try again or refresh the page.'}</p>
      <div className="error-fallback-actions">
        <button type="button" onClick={reset}>
          Try again
        </button>
        {/* A fresh load of the first screen: reloading the failing address would fail again, and the
            window has no address bar to leave it by. */}
        <button type="button" onClick={() => pageNavigation.assign('/')}>
          Reload
        </button>
      </div>
    </div>
  );
}
