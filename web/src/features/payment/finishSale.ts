import type { PrinterSettings } from '@/stores/settings';
import type { PrintOutcome, SaleReceipt } from './drawer';

/** What ends a sale once the back office has it: checkout's and multi-payment's one way out. */
export interface FinishDeps {
  addReceipt: (record: Record<string, unknown> & { id: string; orderId: string }) => void;
  printSaleReceipt: (sale: SaleReceipt) => Promise<PrintOutcome>;
  openDrawerFromSettings: (printer: PrinterSettings) => Promise<PrintOutcome>;
  notify: { warning: (text: string) => void; success: (text: string) => void };
  navigate: (path: string) => void;
}

export interface FinishedSale {
  /** The receipt record, with each tender. */
  record: Record<string, unknown> & { id: string; orderId: string };
  /** What the printer gets; `kickDrawer` opens the drawer when cash was taken. */
  paper: SaleReceipt;
  clearCart: () => void;
  /** Run after the records are kept and before the print (the offline notice, loyalty points). */
  afterRecords?: () => unknown;
  afterRecordsFailure?: string;
  to: string;
}

async function printAndOpenDrawer(receipt: SaleReceipt, deps: FinishDeps): Promise<void> {
  const outcome = await deps.printSaleReceipt(receipt);
  if (outcome.kind === 'print_failed') {
    deps.notify.warning(`Receipt not printed: ${outcome.error}`);
    if (receipt.kickDrawer) {
      const drawer = await deps.openDrawerFromSettings(receipt.printer);
      if (drawer.kind === 'drawer_failed') deps.notify.warning(`Cash drawer did not open: ${drawer.error}`);
    }
  } else if (outcome.kind === 'drawer_failed') {
    deps.notify.warning(`Cash drawer did not open: ${outcome.error}`);
  }
}

/**
 * Prints the receipt (opening the drawer for cash), keeps the receipt record, clears the cart
 * and opens the next screen once the receipt is out. The paper goes first: the records and the
 * new cart (and the screens they redraw) are done while it prints, never before it. The sale is
 * already recorded: a step that fails is a warning about that step, never a failed sale, and the
 * later steps still run; the printer's outcome is told after the records'.
 */
export async function finishSale(sale: FinishedSale, deps: FinishDeps): Promise<void> {
  const step = async (what: string, run: () => unknown) => {
    try {
      await run();
    } catch (failure) {
      deps.notify.warning(`${what}: ${failure instanceof Error ? failure.message : String(failure)}`);
    }
  };
  const printing = (async () => printAndOpenDrawer(sale.paper, deps))();
  // Told in its turn below, whenever it fails.
  printing.catch(() => undefined);
  await step('Receipt not saved', () => deps.addReceipt(sale.record));
  await step('Cart not cleared', () => sale.clearCart());
  if (sale.afterRecords) await step(sale.afterRecordsFailure ?? 'Not done', sale.afterRecords);
  await step('Receipt not printed', () => printing);
  deps.navigate(sale.to);
}
