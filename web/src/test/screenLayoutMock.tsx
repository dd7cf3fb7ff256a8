import type { ReactNode } from 'react';

/** The frame reduced to its title, subtitle and content, for screen tests. */
export function ScreenLayout({ title, subtitle, children }: { title: string; subtitle?: string; children: ReactNode }) {
  return (
    <section>
      <h1>{title}</h1>
      {subtitle ? <p>{subtitle}</p> : null}
      {children}
    </section>
  );
}
