import type { CSSProperties } from 'react';
import './widgets.css';

interface SkeletonProps {
  style?: CSSProperties;
  rows?: number;
}

export function Skeleton({ style, rows = 1 }: SkeletonProps) {
  if (rows <= 1) return <div className="skeleton" style={style} aria-hidden="true" />;
  return (
    <div className="skeleton-stack" style={style} aria-hidden="true">
      {Array.from({ length: rows }, (_, n) => (
        <div key={n} className="skeleton skeleton-bar" style={{ animationDelay: `${n * 100}ms` }} />
      ))}
    </div>
  );
}

interface SkeletonGridProps {
  count?: number;
  style?: CSSProperties;
}

export function SkeletonGrid({ count = 9, style }: SkeletonGridProps) {
  return (
    <div className="skeleton-grid" style={style} aria-hidden="true">
      {Array.from({ length: count }, (_, n) => (
        <div key={n} className="skeleton skeleton-tile" style={{ animationDelay: `${n * 60}ms` }} />
      ))}
    </div>
  );
}
