import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useSettingsStore } from '@/stores/settings';
import { TipSelector } from '../TipSelector';

beforeEach(() => {
  act(() => useSettingsStore.getState().reset());
});

describe('tip picker', () => {
  it('offers the presets as percentages of the base, then a custom amount', () => {
    act(() => useSettingsStore.getState().setTipPresets([0.1, 0.175]));
    const onTipChange = vi.fn();
    render(<TipSelector subtotal={40} onTipChange={onTipChange} />);
    expect(onTipChange).not.toHaveBeenCalled();
    const preset = screen.getByRole('button', { name: /^18%/ });
    expect(preset).toHaveTextContent('18%$7.00');
    const custom = screen.getByPlaceholderText('0.00');
    fireEvent.change(custom, { target: { value: '3' } });
    fireEvent.click(preset);
    expect(preset).toHaveAttribute('aria-pressed', 'true');
    expect(custom).toHaveValue('');
    fireEvent.change(custom, { target: { value: '-3' } });
    expect(preset).toHaveAttribute('aria-pressed', 'false');
    expect(onTipChange.mock.calls.map(([tip]) => tip)).toEqual([3, 7, 0]);
  });
});
