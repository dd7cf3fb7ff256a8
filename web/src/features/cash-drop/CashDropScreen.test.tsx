import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, expect, it } from 'vitest';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import CashDropScreen from './index';

afterEach(() => act(() => useCashDrawerStore.setState({ openingFloat: 0, opened: false, movements: [] })));

it('shows the float, the expected cash and the newest 20 movements, newest first', () => {
  act(() => {
    const drawer = useCashDrawerStore.getState();
    drawer.openDrawer(300);
    for (let n = 1; n <= 24; n += 1) drawer.cashDrop(n, `drop ${n}`);
    drawer.paidIn(0.5, 'change');
  });
  render(<MemoryRouter><CashDropScreen /></MemoryRouter>);
  expect(screen.getByText('Opening float').nextSibling).toHaveTextContent('$300.00');
  expect(screen.getByText('Expected cash').nextSibling).toHaveTextContent('$0.50');
  const rows = within(screen.getByRole('region', { name: 'Recent movements' })).getAllByRole('listitem');
  expect(rows).toHaveLength(20);
  expect(rows[0]).toHaveTextContent(/^PAID IN\$0\.50/);
  expect(rows[19]).toHaveTextContent(/^DROP\$6\.00/);

  expect(screen.getByRole('button', { name: 'drop' })).toHaveAttribute('aria-pressed', 'true');
  expect(screen.getByRole('textbox', { name: 'Reason' })).toBeInTheDocument();
  fireEvent.click(screen.getByRole('button', { name: 'float' }));
  expect(screen.queryByRole('textbox', { name: 'Reason' })).toBeNull();
  expect(screen.getAllByRole('button').map((b) => b.textContent)).toEqual(expect.arrayContaining(['float', 'drop', 'paid out', 'paid in', 'Record']));
});

it('says "None yet" before any movement', () => {
  render(<MemoryRouter><CashDropScreen /></MemoryRouter>);
  expect(screen.getByText('None yet')).toBeInTheDocument();
});
