import { lazy, Suspense } from 'react';

// The renderer loads with the first reply, not with every screen.
const Markdown = lazy(() => import('./Markdown'));

export function MarkdownText({ text }: { text: string }) {
  return (
    <Suspense fallback={<div className="nuvik-md"><p className="nuvik-p">{text}</p></div>}>
      <Markdown text={text} />
    </Suspense>
  );
}
