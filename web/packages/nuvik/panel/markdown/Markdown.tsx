import type { ComponentPropsWithoutRef, JSX, MouseEvent } from 'react';
import ReactMarkdown, { type Components } from 'react-markdown';
import { useNavigate } from 'react-router';
import remarkGfm from 'remark-gfm';
import { filterLink, isExternal } from './linkFilter';
import './markdown.css';

interface MdNode {
  type: string;
  value?: string;
  children?: MdNode[];
}

/** HTML written in the text is shown as the text it is, never interpreted. */
function htmlAsText() {
  const visit = (node: MdNode) => {
    if (node.type === 'html') node.type = 'text';
    node.children?.forEach(visit);
  };
  return (tree: MdNode) => visit(tree);
}

function Link({ href, children }: ComponentPropsWithoutRef<'a'>) {
  const navigate = useNavigate();
  const address = href ?? '';
  if (address === '') return <>{children}</>;
  if (isExternal(address)) {
    return <a className="nuvik-link" href={address} target="_blank" rel="noopener noreferrer">{children}</a>;
  }
  // Within the app: the router moves, so the page and the conversation stay.
  const follow = (event: MouseEvent<HTMLAnchorElement>) => {
    if (event.button !== 0 || event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return;
    event.preventDefault();
    void navigate(address);
  };
  return <a className="nuvik-link" href={address} onClick={follow}>{children}</a>;
}

const withClass = (extra: string, className?: string) => [extra, className].filter(Boolean).join(' ');

type Props<T extends keyof JSX.IntrinsicElements> = ComponentPropsWithoutRef<T> & { node?: unknown };

/** The element's props without the renderer's syntax-tree node. */
function own<T extends keyof JSX.IntrinsicElements>(props: Props<T>): ComponentPropsWithoutRef<T> {
  const rest = { ...props };
  delete rest.node;
  return rest;
}

const COMPONENTS: Components = {
  h1: (props) => <h1 {...own<'h1'>(props)} className="nuvik-h" />,
  h2: (props) => <h2 {...own<'h2'>(props)} className="nuvik-h" />,
  h3: (props) => <h3 {...own<'h3'>(props)} className="nuvik-h" />,
  h4: (props) => <h4 {...own<'h4'>(props)} className="nuvik-h" />,
  h5: (props) => <h5 {...own<'h5'>(props)} className="nuvik-h" />,
  h6: (props) => <h6 {...own<'h6'>(props)} className="nuvik-h" />,
  p: (props) => <p {...own<'p'>(props)} className="nuvik-p" />,
  ul: (props) => <ul {...own<'ul'>(props)} className={withClass('nuvik-list', props.className)} />,
  ol: (props) => <ol {...own<'ol'>(props)} className={withClass('nuvik-list', props.className)} />,
  blockquote: (props) => <blockquote {...own<'blockquote'>(props)} className="nuvik-quote" />,
  hr: () => <hr className="nuvik-hr" />,
  code: (props) => <code {...own<'code'>(props)} className={withClass('nuvik-inline-code', props.className)} />,
  pre: (props) => <pre {...own<'pre'>(props)} className="nuvik-codeblock" />,
  table: (props) => (
    <div className="nuvik-table-wrap">
      <table {...own<'table'>(props)} className="nuvik-table" />
    </div>
  ),
  a: ({ href, children }) => <Link href={href}>{children}</Link>,
  // A picture from a reply would load from anywhere: its description stands in for it.
  img: ({ alt }) => <>{alt ?? ''}</>,
};

/** A text block as GitHub-flavoured markdown; every address passes the link filter. */
export default function Markdown({ text }: { text: string }) {
  return (
    <div className="nuvik-md">
      <ReactMarkdown remarkPlugins={[remarkGfm, htmlAsText]} components={COMPONENTS} urlTransform={filterLink}>
        {text}
      </ReactMarkdown>
    </div>
  );
}
