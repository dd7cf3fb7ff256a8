import type { CSSProperties, ReactNode } from 'react';
import { EmptyState } from './EmptyState';
import { Skeleton } from './Skeleton';

interface ListBodyProps {
  loading: boolean;
  error: string | null;
  empty: boolean;
  /** Skeleton bars while loading. */
  rows: number;
  skeletonStyle?: CSSProperties;
  emptyTitle: string;
  emptyMessage?: string;
  children: ReactNode;
}

/** A list screen's body: bars while it loads, then its failure, its empty state or the list. */
export function ListBody({ loading, error, empty, rows, skeletonStyle, emptyTitle, emptyMessage, children }: ListBodyProps) {
  if (loading) return <Skeleton rows={rows} style={skeletonStyle} />;
  if (error !== null) return <EmptyState title="Failed to load" message={error} />;
  if (empty) return <EmptyState title={emptyTitle} message={emptyMessage} />;
  return <>{children}</>;
}
