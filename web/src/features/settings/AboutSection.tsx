import { Info } from 'lucide-react';
import { Section } from './controls';

/** The program's version, the same as the shell's own. */
export const APP_VERSION = '0.1.0';

export function AboutSection() {
  return (
    <Section title="About" icon={<Info aria-hidden="true" />}>
      <dl className="settings-about">
        <div>
          <dt>Application</dt>
          <dd>POS</dd>
        </div>
        <div>
          <dt>Version</dt>
          <dd>v{APP_VERSION}</dd>
        </div>
      </dl>
    </Section>
  );
}
