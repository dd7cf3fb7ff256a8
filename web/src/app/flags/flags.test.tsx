import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { AnalyticsClient } from '@/telemetry/clients';
import { FeatureGate } from './FeatureGate';
import { resolveAppFlag } from './resolveAppFlag';

const client = (answer: () => boolean | undefined): AnalyticsClient => ({
  isFeatureEnabled: answer,
  onFeatureFlags: () => () => undefined,
});

describe('resolveAppFlag', () => {
  it.each([
    ['no client, no build value', undefined, undefined, true],
    ['build value yes gives no answer', undefined, 'yes', true],
    ['build value 0', undefined, '0', false],
    ['build value false', undefined, 'false', false],
    ['client says false over build true', client(() => false), 'true', false],
    ['client has no boolean', client(() => undefined), '0', false],
    ['client throws', client(() => { throw new Error('down'); }), '1', true],
  ])('%s', (_name, analytics, buildValue, expected) => {
    expect(resolveAppFlag('app.pos', analytics, { 'app.pos': buildValue })).toBe(expected);
  });

  it('an unknown flag with no answer is off', () => {
    expect(resolveAppFlag('app.other', undefined, {})).toBe(false);
  });
});

describe('FeatureGate', () => {
  it('shows the content while on and the Coming soon card while off', () => {
    const { rerender } = render(<FeatureGate flag="app.pos" resolve={() => true}>routes</FeatureGate>);
    expect(screen.getByText('routes')).toBeInTheDocument();
    rerender(<FeatureGate flag="app.pos" resolve={() => false}>routes</FeatureGate>);
    expect(screen.getByRole('heading', { name: 'Coming soon' })).toBeInTheDocument();
    expect(screen.getByText(/isn’t live yet/)).toBeInTheDocument();
  });
});
