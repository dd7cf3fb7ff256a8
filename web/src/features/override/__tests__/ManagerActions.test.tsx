import { fireEvent, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import ManagerActions from '../index';
import { renderAt, signIn } from '@/test/renderScreen';

vi.mock('@/components/frame/ScreenLayout', async () => import('@/test/screenLayoutMock'));

beforeEach(() => localStorage.clear());

describe('the manager-actions screen', () => {
  it.each([
    ['manager', {}, 'Manager', ['Void order', 'Process refund', 'Apply discount', 'Reopen paid order'], []],
    ['cashier', { canVoid: false, canRefund: false }, 'Cashier', ['Apply discount'], ['Void order', 'Process refund', 'Reopen paid order']],
    ['', { canApplyDiscount: false }, 'this operator', ['Void order', 'Process refund', 'Reopen paid order'], ['Apply discount']],
  ])('shows the actions of a %j operator open or locked', (role, rights, who, open, locked) => {
    signIn(role, rights);
    renderAt('/override', '/override', <ManagerActions />);
    expect(screen.getByText(`Actions available to ${who}. Locked actions require a manager to sign in.`)).toBeInTheDocument();
    const buttons = screen.getAllByRole('button');
    expect(buttons.filter((b) => !(b as HTMLButtonElement).disabled).map((b) => b.textContent)).toEqual(open);
    expect(buttons.filter((b) => (b as HTMLButtonElement).disabled).map((b) => b.textContent)).toEqual(locked);
  });

  it.each([
    ['Void order', '/orders'],
    ['Process refund', '/refund/current'],
    ['Apply discount', '/discount/current'],
    ['Reopen paid order', '/orders?reopen=1'],
  ])('opens %s at %s', (label, path) => {
    signIn('manager');
    renderAt('/override', '/override', <ManagerActions />);
    fireEvent.click(screen.getByRole('button', { name: label }));
    expect(screen.getByTestId('where')).toHaveTextContent(path);
  });
});
