import { skippedItemsText } from './menuItem';
import './catalogue.css';

/** The line a catalogue screen shows while entries of the back office's catalogue could not be read. */
export function CatalogueNotice({ skipped }: { skipped: number }) {
  const text = skippedItemsText(skipped);
  return text === null ? null : (
    <p className="catalogue-notice" role="status">
      {text}
    </p>
  );
}
