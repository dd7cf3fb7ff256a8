import { act, fireEvent, screen } from '@testing-library/react';
import { toast } from 'sonner';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { posApi } from '@/api';
import { useCartStore } from '@/stores/cart/cartStore';
import { useEmployeeSessionStore, type Employee } from '@/stores/employeeSession';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { applyServerSettings } from '@/stores/serverSettings';
import { useThemeStore } from '@/stores/theme';
import { renderSettings, resetStores, section, settings } from './render';

vi.mock('sonner', () => ({ toast: { success: vi.fn(), error: vi.fn(), info: vi.fn() } }));
vi.mock('@/api', async (importOriginal) => ({
  ...(await importOriginal<typeof import('@/api')>()),
  posApi: { updatePOSSettings: vi.fn() },
}));
const updatePOSSettings = vi.mocked(posApi.updatePOSSettings);

const change = (element: HTMLElement, value: string) => fireEvent.change(element, { target: { value } });
const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const click = (name: string) => fireEvent.click(screen.getByRole('button', { name }));

beforeEach(resetStores);
afterEach(() => {
  vi.mocked(toast.success).mockReset();
  vi.mocked(toast.error).mockReset();
  updatePOSSettings.mockReset();
});

describe('settings screen outside the desktop shell', () => {
  it('shows its sections in order, without the hardware ones', async () => {
    await renderSettings();
    expect(screen.getByRole('heading', { name: 'Settings', level: 1 })).toBeInTheDocument();
    expect(screen.getAllByRole('heading', { level: 2 }).map((h) => h.textContent)).toEqual(
      ['Business', 'POS Experience', 'Tax', 'Receipt', 'Printer & Cash Drawer', 'Workstation', 'About']);
    expect(screen.getByText('Native printer and cash drawer discovery is available in the desktop app only.')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Refresh' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Test connections' })).toBeNull();
    const about = section('About');
    expect(about.getByText('Application').nextSibling).toHaveTextContent('POS');
    expect(about.getByText('Version').nextSibling).toHaveTextContent('v0.1.0');
    // The buttons stand after the last section but one.
    const buttons = screen.getAllByRole('button').map((b) => b.textContent);
    expect(buttons.slice(-2)).toEqual(['Reassign', 'Reset to defaults']);
  });

  it('writes every text and switch to its store at once', async () => {
    await renderSettings();
    change(field('Business name (appears on receipt)'), 'Harbour Lane');
    change(field('Address'), '1 Quay St');
    change(field('Phone'), '555-0100');
    change(field('Footer message'), 'See you soon\nHarbour Lane');
    expect(settings().business).toEqual({ name: 'Harbour Lane', address: '1 Quay St', phone: '555-0100' });
    expect(settings().receiptFooter).toBe('See you soon\nHarbour Lane');
    for (const [label, read] of [
      ['Speed mode (one tap to add)', () => settings().speedMode],
      ['Bar mode UI', () => settings().barMode],
      ['Quick access sidebar', () => settings().quickAccessSidebar],
      ['Inventory', () => settings().features.inventory],
    ] as const) {
      const before = read();
      fireEvent.click(screen.getByRole('checkbox', { name: label }));
      expect(read(), label).toBe(!before);
    }
    // The persisted record follows at once.
    expect(JSON.parse(localStorage.getItem('pos-settings') ?? '{}').state.business.name).toBe('Harbour Lane');
  });

  it('a workflow brings its profile defaults, which can then be changed one by one', async () => {
    await renderSettings();
    const workflow = field('Workflow');
    expect([...(workflow as unknown as HTMLSelectElement).options].map((o) => [o.value, o.text])).toEqual(
      [['retail', 'Retail'], ['quick_service', 'Quick service'], ['restaurant', 'Restaurant']]);
    const ticked = () => screen.getAllByRole('checkbox').slice(0, 9).filter((box) => (box as HTMLInputElement).checked)
      .map((box) => box.parentElement?.textContent);
    change(workflow, 'restaurant');
    expect(ticked()).toEqual(['Tables', 'Kitchen display', 'Modifiers', 'Combos', 'Tips', 'Gift cards', 'Customers', 'Inventory', 'Cash drawer']);
    fireEvent.click(screen.getByRole('checkbox', { name: 'Tables' }));
    expect(settings().features.tables).toBe(false);
    change(workflow, 'retail');
    expect(ticked()).toEqual(['Gift cards', 'Customers', 'Inventory', 'Cash drawer']);
    expect(settings().businessProfile).toBe('retail');
  });

  it('the theme select applies at once and shows the normalised stored theme', async () => {
    act(() => useThemeStore.setState({ theme: 'sepia' as never }));
    await renderSettings();
    const theme = field('Default theme') as unknown as HTMLSelectElement;
    expect(theme.value).toBe('dark');
    expect([...theme.options].map((o) => o.text)).toEqual(['Landing dark', 'Light', 'Midnight', 'Slate', 'Aurora']);
    change(theme, 'light');
    expect(useThemeStore.getState().theme).toBe('light');
    expect(document.querySelector('.pos-frame')).toHaveAttribute('data-theme', 'light');
  });
});

describe('number fields', () => {
  it.each([
    ['Tax rate (%)', '7.25', () => settings().taxRate, 0.0725, '7.25'],
    ['Tax rate (%)', '250', () => settings().taxRate, 1, '100.00'],
    ['Tax rate (%)', '-3', () => settings().taxRate, 0, '0.00'],
    ['Tax rate (%)', '', () => settings().taxRate, 0, ''],
    ['Copies', '9', () => settings().printer.copies, 5, '5'],
    ['Copies', '0', () => settings().printer.copies, 1, '1'],
    ['Copies', '2.6', () => settings().printer.copies, 3, '3'],
    ['Auto logout after (minutes)', '2000', () => settings().autoLogoutMinutes, 1440, '1440'],
    ['Auto logout after (minutes)', '', () => settings().autoLogoutMinutes, 0, ''],
    ['Auto logout after (minutes)', '25', () => settings().autoLogoutMinutes, 25, '25'],
  ])('%s given "%s" stores the clamped value', async (label, typed, read, stored, shown) => {
    await renderSettings();
    change(field(label), typed);
    expect(read()).toBe(stored);
    expect(field(label).value).toBe(shown);
  });

  it('shows the stored value again when the field is left', async () => {
    await renderSettings();
    expect(field('Tax rate (%)').value).toBe('8.00');
    change(field('Tax rate (%)'), '7.5');
    expect(field('Tax rate (%)').value).toBe('7.5');
    fireEvent.blur(field('Tax rate (%)'));
    expect(field('Tax rate (%)').value).toBe('7.50');
    change(field('Copies'), '');
    fireEvent.blur(field('Copies'));
    expect(field('Copies').value).toBe('1');
  });

  it('tip presets appear with tips and change one position at a time', async () => {
    await renderSettings();
    expect(screen.queryByRole('region', { name: 'Tip Presets' })).toBeNull();
    fireEvent.click(screen.getByRole('checkbox', { name: 'Tips' }));
    const [first, second, third, fourth] = section('Tip Presets').getAllByRole('spinbutton') as [HTMLInputElement, HTMLInputElement, HTMLInputElement, HTMLInputElement];
    const presets = [first, second, third, fourth];
    expect(presets.map((p) => p.value)).toEqual(['10', '15', '18', '20']);
    change(second, '12');
    expect(settings().tipPresets).toEqual([0.1, 0.12, 0.18, 0.2]);
    change(fourth, '140');
    expect(settings().tipPresets).toEqual([0.1, 0.12, 0.18, 1]);
    expect(fourth.value).toBe('100');
  });

  it('a TCP port is whole and within 1..65535; an emptied field keeps the stored port', async () => {
    act(() => settings().setPrinter({ transport: 'network' }));
    await renderSettings();
    const port = field('TCP port');
    expect(port.value).toBe('9100');
    change(port, '70000');
    expect(settings().printer.networkPort).toBe(65535);
    change(port, '');
    expect(settings().printer.networkPort).toBe(65535);
    change(port, '9101');
    expect(settings().printer.networkPort).toBe(9101);
  });
});

describe('printer and drawer fields', () => {
  it('show the fields of the chosen transport', async () => {
    await renderSettings();
    const printer = section('Printer & Cash Drawer');
    expect(printer.getByLabelText('Windows printer name')).toHaveAttribute('placeholder', 'e.g. EPSON TM-T88VI');
    expect(printer.getByLabelText('Windows printer name')).toHaveValue('Default');
    change(printer.getByLabelText('Transport'), 'serial');
    expect(settings().printer.transport).toBe('serial');
    expect(printer.queryByLabelText('Windows printer name')).toBeNull();
    expect(printer.getByLabelText('Serial port')).toHaveAttribute('placeholder', 'e.g. /dev/tty.usbserial-1420 or COM3');
    const baud = printer.getByLabelText('Baud rate') as HTMLSelectElement;
    expect([...baud.options].map((o) => o.value)).toEqual(['9600', '19200', '38400', '57600', '115200']);
    change(baud, '57600');
    change(printer.getByLabelText('Serial port'), 'COM3');
    expect(settings().printer).toMatchObject({ serialBaudRate: 57600, serialPort: 'COM3' });
    change(printer.getByLabelText('Transport'), 'network');
    expect(printer.getByLabelText('Printer host / IP')).toHaveAttribute('placeholder', 'e.g. 192.168.1.100');
    change(printer.getByLabelText('Printer host / IP'), '192.168.1.50');
    expect(settings().printer.networkHost).toBe('192.168.1.50');
    expect(printer.queryByLabelText('Serial port')).toBeNull();
  });

  it('the drawer kick follows the cash drawer switch and the pin follows the kick', async () => {
    await renderSettings();
    const printer = section('Printer & Cash Drawer');
    const pin = printer.getByLabelText('Drawer pin') as HTMLSelectElement;
    expect([...pin.options].map((o) => o.text)).toEqual(['Pin 2 (most printers)', 'Pin 5']);
    change(pin, '5');
    expect(settings().printer.drawerPin).toBe(5);
    fireEvent.click(printer.getByRole('checkbox', { name: 'Kick cash drawer on print' }));
    expect(settings().printer.cashDrawerKick).toBe(false);
    expect(printer.queryByLabelText('Drawer pin')).toBeNull();
    fireEvent.click(screen.getByRole('checkbox', { name: 'Cash drawer' }));
    expect(printer.queryByRole('checkbox', { name: 'Kick cash drawer on print' })).toBeNull();
  });
});

describe('workstation, reset', () => {
  const operator = (role: string): Employee => ({
    id: '201', posUserId: '201', locationId: 3, name: 'Maya', role,
    capabilities: { canVoid: false, canRefund: false, canOpenDrawer: true, canApplyDiscount: false, maxDiscountPct: 0 },
  });
  const onDuty = (role: string) => act(() => useEmployeeSessionStore.setState({ employee: operator(role), isActive: true }));
  afterEach(() => act(() => useEmployeeSessionStore.getState().endSession()));

  it('Reassign is enabled only with a location and a terminal, and clears both, the cart and the session', async () => {
    onDuty('manager');
    await renderSettings();
    expect(screen.getByText('Not assigned')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Reassign' })).toBeDisabled();
    act(() => {
      useTerminalContextStore.getState().setTerminalContext(3, 7);
      useCartStore.setState({ notes: 'table by the window', customerName: 'Ana' });
    });
    expect(screen.getByText('Location 3 / Terminal 7')).toBeInTheDocument();
    click('Reassign');
    expect(useTerminalContextStore.getState()).toMatchObject({ locationId: null, terminalId: null });
    expect(useCartStore.getState()).toMatchObject({ notes: '', customerName: null });
    expect(useEmployeeSessionStore.getState()).toMatchObject({ isActive: false, employee: null });
    expect(toast.success).toHaveBeenCalledWith('Terminal assignment cleared');
  });

  it('Reset to defaults restores the settings and leaves the theme and the terminal alone', async () => {
    onDuty('manager');
    act(() => {
      useTerminalContextStore.getState().setTerminalContext(3, 7);
      useThemeStore.getState().setTheme('slate');
      settings().setBusinessProfile('restaurant');
      settings().setPrinter({ transport: 'network', networkHost: '10.0.0.9', copies: 3 });
      settings().setTaxRate(0.2);
    });
    await renderSettings();
    click('Reset to defaults');
    expect(settings()).toMatchObject({ taxRate: 0.08, businessProfile: 'retail', printer: { transport: 'windows', networkHost: '', copies: 1 } });
    expect(field('Tax rate (%)').value).toBe('8.00');
    expect(useThemeStore.getState().theme).toBe('slate');
    expect(useTerminalContextStore.getState()).toMatchObject({ locationId: 3, terminalId: 7 });
    expect(toast.success).toHaveBeenCalledWith('Settings reset to defaults');
  });

  it.each([
    ['Reassign', 'You don\u2019t have permission to reassign this terminal.'],
    ['Reset to defaults', 'You don\u2019t have permission to reset the settings.'],
  ])('%s by a cashier asks for a manager and changes nothing', async (button) => {
    onDuty('cashier');
    act(() => {
      useTerminalContextStore.getState().setTerminalContext(3, 7);
      settings().setTaxRate(0.2);
    });
    await renderSettings();
    click(button);
    expect(screen.getByRole('heading', { name: 'Manager approval needed' })).toBeInTheDocument();
    expect(screen.getByRole('alert')).toHaveTextContent(button === 'Reassign' ? 'reassign this terminal' : 'reset the settings');
    expect(useTerminalContextStore.getState()).toMatchObject({ locationId: 3, terminalId: 7 });
    expect(settings().taxRate).toBe(0.2);
    expect(useEmployeeSessionStore.getState().isActive).toBe(true);
    expect(toast.success).not.toHaveBeenCalled();
  });
});

describe('Save Business Settings', () => {
  const ok = (data: unknown) => ({ ok: true as const, data });

  it('sends the four shared settings and applies the answer in order', async () => {
    act(() => {
      settings().setBusinessProfile('quick_service');
      settings().setReceiptFooter('Come again');
      useThemeStore.setState({ theme: 'bogus' as never });
    });
    let answer!: (value: unknown) => void;
    updatePOSSettings.mockReturnValue(new Promise((resolve) => (answer = resolve)) as never);
    await renderSettings();
    click('Save Business Settings');
    expect(screen.getByRole('button', { name: 'Saving...' })).toBeDisabled();
    expect(updatePOSSettings).toHaveBeenCalledWith({
      businessProfile: 'quick_service',
      theme: 'dark',
      features: { tables: false, kitchenDisplay: true, modifiers: true, combos: true, tips: true, giftCards: true, customers: true, inventory: true, cashDrawer: true },
      receiptFooter: 'Come again',
    });
    await act(async () => answer(ok({ settings: { businessProfile: 'quick_service', features: { tables: true }, receiptFooter: 'Thanks!', theme: 'midnight' } })));
    expect(settings().businessProfile).toBe('quick_service');
    expect(settings().features).toMatchObject({ tables: true, kitchenDisplay: true });
    expect(settings().receiptFooter).toBe('Thanks!');
    expect(useThemeStore.getState().theme).toBe('midnight');
    expect(toast.success).toHaveBeenCalledWith('POS settings saved');
    expect(screen.getByRole('button', { name: 'Save Business Settings' })).toBeEnabled();
  });

  it('a queued (offline) answer without settings changes nothing and still says saved', async () => {
    updatePOSSettings.mockResolvedValue(ok({ pendingSync: true }) as never);
    await renderSettings();
    fireEvent.click(screen.getByRole('checkbox', { name: 'Tips' }));
    click('Save Business Settings');
    await act(async () => {});
    expect(settings().features.tips).toBe(true);
    expect(toast.success).toHaveBeenCalledWith('POS settings saved');
  });

  it('a partial answer applies only what it carries', async () => {
    act(() => settings().setBusinessProfile('restaurant'));
    updatePOSSettings.mockResolvedValue(ok({ settings: { receiptFooter: 'Only this' } }) as never);
    await renderSettings();
    act(() => useThemeStore.getState().setTheme('aurora'));
    click('Save Business Settings');
    await act(async () => {});
    expect(settings()).toMatchObject({ businessProfile: 'restaurant', receiptFooter: 'Only this', features: { tables: true } });
    expect(useThemeStore.getState().theme).toBe('aurora');
  });

  it('a refusal says so and keeps the local values as edited', async () => {
    updatePOSSettings.mockResolvedValue({ ok: false, error: { status: 422, code: 'VALIDATION', message: 'no', cause: null } } as never);
    await renderSettings();
    change(field('Workflow'), 'restaurant');
    click('Save Business Settings');
    await act(async () => {});
    expect(toast.error).toHaveBeenCalledWith('Failed to save POS settings');
    expect(toast.success).not.toHaveBeenCalled();
    expect(settings().businessProfile).toBe('restaurant');
    expect(screen.getByRole('button', { name: 'Save Business Settings' })).toBeEnabled();
  });
});

describe('each shared-settings card saves its own', () => {
  const ok = (data: unknown) => ({ ok: true as const, data });
  const HELD = { businessProfile: 'retail', features: { tables: false, tips: false }, receiptFooter: 'Thanks, see you', theme: 'dark' };
  const NOTE = 'Not saved yet: only this terminal has these changes.';
  const notes = (title: string) => section(title).queryAllByText(NOTE);

  it('says which card holds edits the server lacks, and the footer save sends only the footer as edited', async () => {
    // What the server holds, as the boot overlay brings it.
    act(() => applyServerSettings(HELD));
    await renderSettings();
    expect(screen.queryAllByText(NOTE)).toEqual([]);

    change(field('Footer message'), 'Closed on Mondays');
    fireEvent.click(screen.getByRole('checkbox', { name: 'Tips' }));
    expect(notes('Receipt')).toHaveLength(1);
    expect(notes('POS Experience')).toHaveLength(1);

    updatePOSSettings.mockResolvedValue(ok({ settings: { ...HELD, receiptFooter: 'Closed on Mondays' } }) as never);
    click('Save Receipt Footer');
    await act(async () => {});
    // The switch goes as the server holds it; the answer does not undo the edit.
    expect(updatePOSSettings).toHaveBeenCalledWith(expect.objectContaining({
      receiptFooter: 'Closed on Mondays', businessProfile: 'retail', theme: 'dark', features: expect.objectContaining({ tips: false }),
    }));
    expect(settings().features.tips).toBe(true);
    expect(settings().receiptFooter).toBe('Closed on Mondays');
    expect(notes('Receipt')).toEqual([]);
    expect(notes('POS Experience')).toHaveLength(1);

    updatePOSSettings.mockResolvedValue(ok({ settings: { ...HELD, features: { tips: true }, receiptFooter: 'Closed on Mondays' } }) as never);
    click('Save Business Settings');
    await act(async () => {});
    expect(updatePOSSettings).toHaveBeenLastCalledWith(expect.objectContaining({ receiptFooter: 'Closed on Mondays', features: expect.objectContaining({ tips: true }) }));
    expect(screen.queryAllByText(NOTE)).toEqual([]);
  });

  it('a refused footer save keeps the edit and still says it is not saved', async () => {
    act(() => applyServerSettings(HELD));
    updatePOSSettings.mockResolvedValue({ ok: false, error: { status: 503, code: 'UNAVAILABLE', message: 'down', cause: null } } as never);
    await renderSettings();
    change(field('Footer message'), 'Closed on Mondays');
    click('Save Receipt Footer');
    await act(async () => {});
    expect(toast.error).toHaveBeenCalledWith('Failed to save POS settings');
    expect(settings().receiptFooter).toBe('Closed on Mondays');
    expect(notes('Receipt')).toHaveLength(1);
    expect(screen.getByRole('button', { name: 'Save Receipt Footer' })).toBeEnabled();
  });
});
