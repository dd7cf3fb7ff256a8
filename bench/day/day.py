#!/usr/bin/env python3
"""A day at the till in the real window (the automation build under Xvfb + openbox, driven by
WebKitWebDriver), against the stand-in back office and a loopback receipt printer, each on a
free loopback port. The operator rings up cash sales one after another: a product, Charge, Cash,
the amount given, Confirm Payment, and New Order once the receipt is out.

- Tap-to-paper: from the Confirm Payment click (as the page sees it) to the last receipt byte at
  the printer. After each sale, its floor: the same HTTP work done by a plain client (the sale's
  create, the preflight of its payment, the payment) plus a plain TCP send of the same receipt
  bytes to the printer, so sale and floor alternate. Both are also split into legs at the back
  office's answers to the create and to the payment (its journal's clock is the same machine's),
  which shows where a sale spends the time its floor does not.
- Memory: RSS, PSS and private memory of the program and its WebKit processes after 10 sales and after
  the last; judged by the private memory.
- The data folder (the program's XDG_DATA_HOME, fresh for the run): its growth per sale over the
  first 50 sales and over the last 50.

    day.py <zorvu-pos-automation> [sales]
"""
import datetime
import http.client
import json
import os
import socket
import statistics
import sys
import time
import urllib.request

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, ".."))
sys.path.insert(0, os.path.join(here, "../../native/tests/shell/window"))
from figures import record  # noqa: E402
from harness import Display, WebDriver, wait_for  # noqa: E402
from peers import account_token, backoffice, journal  # noqa: E402
from printer import Printer  # noqa: E402
from probes import folder_bytes, memory, settled_memory  # noqa: E402

WINDOW = 50
MEMORY_EARLY = 10
TAP_GOAL, FLOOR_GOAL, MEMORY_GOAL, GROWTH_GOAL = 1.2, 3.0, 1.1, 1.2
# Coffees the till sells in turn; each is stocked for the day (stock_day) so none runs low.
PRODUCTS = ("Espresso", "Americano", "Flat White", "Cappuccino", "Caffè Latte", "Mocha")
CHARGE = "//button[starts-with(normalize-space(), 'Charge')]"
CONFIRM = "//button[starts-with(normalize-space(), 'Confirm Payment')]"
PAGE_ORIGIN = "zorvu://pos"
# Kept once in the page (the screens change, the document stays): when Confirm Payment was clicked.
ARM = """
if (!window.__dayArmed) {
  addEventListener('click', (event) => {
    const button = event.target.closest && event.target.closest('button');
    if (button && button.textContent.trim().startsWith('Confirm Payment')) window.__dayPressedAt = Date.now();
  }, true);
  window.__dayArmed = true;
}
window.__dayPressedAt = null;
"""
DONE = "return [document.body.innerText.includes('Order Placed'), window.__dayPressedAt]"


def plant_terminal(driver, origin, printer_port):
    """A signed-in, registered terminal with a manager on duty and the receipt printer on the
    loopback one, planted once the first screen is drawn (nothing of the start-up left to run)."""
    wait_for(lambda: "Connect this terminal" in driver.script("return document.body ? document.body.innerText : ''"),
             timeout=60, what="the server choice on empty storage")
    employee = {"id": "201", "posUserId": "201", "locationId": 1, "name": "Maya Okafor", "role": "manager",
                "capabilities": {"canVoid": True, "canRefund": True, "canOpenDrawer": True,
                                 "canApplyDiscount": True, "maxDiscountPct": 100}}
    states = {
        "pos-server-config": {"mode": "self_host", "customApiUrl": f"{origin}/", "authUrl": f"{origin}/signin",
                              "uploadUrl": None, "configured": True},
        "pos-terminal-context": {"locationId": 1, "terminalId": 1},
        "employee-session": {"employee": employee, "isActive": True},
        "pos-settings": {"printer": {"transport": "network", "networkHost": "127.0.0.1",
                                     "networkPort": printer_port}},
    }
    driver.script("""
      for (const [name, state] of Object.entries(arguments[0])) localStorage.setItem(name, JSON.stringify({state, version: 0}));
      document.cookie = 'token=' + arguments[1] + '; path=/';""", states, account_token(origin))
    driver.navigate("zorvu://pos/")


def stock_day(origin, token, sales):
    """Receives twice the day's sales of each coffee sold: every floor creates one more order of the
    first sale's coffee, which would otherwise sell out before sale 430 of 500 (its Charge never
    shown) and pass its low line before that, putting the back office's notice on the till."""
    host, port = origin.removeprefix("http://").split(":")
    connection = http.client.HTTPConnection(host, int(port), timeout=30)
    headers = {"Authorization": f"Bearer {token}", "Content-Type": "application/json"}
    try:
        connection.request("GET", "/pos/stock/inventory?branch_id=1", headers=headers)
        items = [item for item in json.loads(connection.getresponse().read())["items"] if item["name"] in PRODUCTS]
        if len(items) != len(PRODUCTS):
            raise AssertionError(f"the back office stocks {len(items)} of the {len(PRODUCTS)} coffees sold")
        for item in items:
            connection.request("POST", "/pos/stock/receive", headers=headers, body=json.dumps(
                {"branch_id": 1, "product_id": item["product_id"], "quantity": 2 * sales}))
            reply = connection.getresponse()
            reply.read()
            if reply.status != 201:
                raise AssertionError(f"the back office answered {reply.status} to receiving stock of {item['name']}")
    finally:
        connection.close()


def product(name):
    return f"(//section[@aria-label='Catalogue']//*[normalize-space()='{name}'])[1]"


def ring_sale(driver, printer, number):
    """One cash sale as the operator rings it; returns (ms of the press, of the last receipt byte,
    the receipt's bytes)."""
    driver.click(product(PRODUCTS[number % len(PRODUCTS)]))
    driver.click(CHARGE)
    driver.click("//button[normalize-space()='Cash']")
    driver.type("//input[@type='number'][@inputmode='decimal']", "20")
    driver.script(ARM)
    driver.click(CONFIRM)
    receipt, last_byte = printer.next()
    placed, pressed = wait_for(lambda: (lambda r: r[0] and r)(driver.script(DONE)), timeout=30, what="Order Placed")
    if pressed is None:
        raise AssertionError("the Confirm Payment click was not seen by the page")
    return pressed, last_byte, receipt


class Floor:
    """The same HTTP work as the page's sale, done by a plain client over one connection opened
    beforehand (the page's engine opens one for every POST): the same create, the preflight the
    page's payment needs (its address names the new order, so no earlier preflight covers it),
    the same payment, each with the page's headers; then a plain TCP send of the receipt's bytes
    to the printer. Its orders are the back office's like the page's, one more per sale."""

    def __init__(self, origin, token, create, payment):
        host, port = origin.removeprefix("http://").split(":")
        self.address = (host, int(port))
        self.headers = {"Authorization": f"Bearer {token}", "Accept": "application/json, text/plain, */*",
                        "Content-Type": "application/json", "Origin": PAGE_ORIGIN}
        self.create, self.payment = json.dumps(create), json.dumps(payment)
        self.keys = 0

    def exchange(self, connection, method, path, body=None, headers=None):
        connection.request(method, path, body=body, headers=headers)
        reply = connection.getresponse()
        data = reply.read()
        if reply.status >= 300:
            raise AssertionError(f"the back office answered {reply.status} to {method} {path}")
        return data

    def write(self, connection, path, body):
        self.keys += 1
        return self.exchange(connection, "POST", path, body, {**self.headers, "Idempotency-Key": f"floor-{self.keys}"})

    def measure(self, printer, receipt):
        """(ms of its start, ms of the last receipt byte)."""
        connection = http.client.HTTPConnection(*self.address, timeout=30)
        try:
            connection.connect()
            start = time.time() * 1000
            order = json.loads(self.write(connection, "/pos/orders", self.create))
            payment = f"/pos/orders/{order['id']}/payment"
            self.exchange(connection, "OPTIONS", payment, headers={
                "Origin": PAGE_ORIGIN, "Access-Control-Request-Method": "POST",
                "Access-Control-Request-Headers": "authorization,content-type,idempotency-key"})
            self.write(connection, payment, self.payment)
            with socket.create_connection(("127.0.0.1", printer.port), timeout=30) as send:
                send.sendall(receipt)
            _, last_byte = printer.next()
        finally:
            connection.close()
        return start, last_byte


def take_journal(origin):
    """What the back office received since the last call (its journal, emptied)."""
    entries = journal(origin)
    request = urllib.request.Request(f"{origin}/_control/journal", method="DELETE")
    with urllib.request.urlopen(request, timeout=10) as reply:
        reply.read()
    return entries


def first_sale(origin):
    """The bodies of the first sale's create and payment, as the back office received them."""
    entries = journal(origin)
    create = next(e["body"] for e in entries if e["method"] == "POST" and e["path"] == "/pos/orders" and e["status"] == 201)
    payment = next(e["body"] for e in entries if e["method"] == "POST" and e["path"].startswith("/pos/orders/")
                   and e["path"].endswith("/payment") and e["status"] == 200)
    return create, payment


def answered_at(entries):
    """ms at which the back office answered each create (201) and each payment (200) in these
    entries, oldest first: [(create, payment), ...]."""
    def ms(entry):
        return datetime.datetime.fromisoformat(entry["at"].replace("Z", "+00:00")).timestamp() * 1000
    creates = [ms(e) for e in entries if e["method"] == "POST" and e["path"] == "/pos/orders" and e["status"] == 201]
    payments = [ms(e) for e in entries if e["method"] == "POST" and e["path"].startswith("/pos/orders/")
                and e["path"].endswith("/payment") and e["status"] == 200]
    return list(zip(creates, payments))


def legs(start, answers, last_byte):
    """A sale's (or floor's) time in three legs: to the create's answer, from there to the
    payment's, from there to the last receipt byte (the back office's clock: the same machine's)."""
    create, payment = answers
    return (create - start, payment - create, last_byte - payment)


def spread(values, unit=" ms"):
    return f"{statistics.median(values):.0f}{unit} ({min(values):.0f}..{max(values):.0f})"


def mib(kib):
    return f"{kib / 1024:.0f} MiB"


def memory_line(label, reading):
    parts = ", ".join(f"{kind} RSS {mib(sizes['Rss'])} PSS {mib(sizes['Pss'])} private {mib(sizes['Private'])}"
                      for kind, sizes in reading.items())
    return f"  memory {label}: {parts}"


def legs_line(label, sales, floors):
    """Where a window's time goes, leg by leg, the sales' medians against their floors'."""
    names = ("to the create's answer", "to the payment's", "to the last byte")
    parts = [f"{name} {statistics.median(s[i] for s in sales):.1f} | {statistics.median(f[i] for f in floors):.1f}"
             for i, name in enumerate(names)]
    return f"  {label} legs, median ms (sales | floors): " + "; ".join(parts)


def report(taps, floors, readings, sizes, sale_legs, floor_legs):
    window = min(WINDOW, len(taps) // 2)
    early, late = taps[:window], taps[-window:]
    early_floor, late_floor = floors[:window], floors[-window:]
    print(f"{len(taps)} sales; tap-to-paper, median (min..max):")
    print(f"  sales 1-{window}: {spread(early)}; their floors {spread(early_floor)}")
    print(f"  sales {len(taps) - window + 1}-{len(taps)}: {spread(late)}; their floors {spread(late_floor)}")
    ratio = statistics.median(late) / statistics.median(early)
    met = record("day-tap-to-paper", f"{statistics.median(late):.0f} ms", f"{statistics.median(early):.0f} ms",
                 [ratio], TAP_GOAL)
    print(f"  late / early = {ratio:.2f} (goal <= {TAP_GOAL}) {'MET' if met else 'NOT MET'}")
    for key, label, sales, floor in (("day-tap-to-paper-floor-early", "early", early, early_floor),
                                     ("day-tap-to-paper-floor-late", "late", late, late_floor)):
        ratios = [tap / low for tap, low in zip(sales, floor)]
        met = record(key, f"{statistics.median(sales):.0f} ms", f"{statistics.median(floor):.0f} ms", ratios,
                     FLOOR_GOAL)
        print(f"  {label} sales / their floors = {spread(ratios, '')} as ratios "
              f"(median {statistics.median(ratios):.2f}, goal <= {FLOOR_GOAL}) {'MET' if met else 'NOT MET'}")
    if len(sale_legs) == len(taps):
        print(legs_line("early", sale_legs[:window], floor_legs[:window]))
        print(legs_line("late", sale_legs[-window:], floor_legs[-window:]))

    for label, reading in readings:
        print(memory_line(label, reading))
    (_, first), (_, last) = readings[0], readings[-1]
    ratio = last["total"]["Private"] / first["total"]["Private"]
    met = record("day-memory", mib(last["total"]["Private"]), mib(first["total"]["Private"]), [ratio], MEMORY_GOAL,
                 goal_text=f"<= +{MEMORY_GOAL - 1:.0%} ({MEMORY_GOAL})")
    print(f"  memory (private, all processes), last / {readings[0][0]}: {ratio:.2f} (goal <= {MEMORY_GOAL}) "
          f"{'MET' if met else 'NOT MET'}")

    first_growth = (sizes[window] - sizes[0]) / window
    last_growth = (sizes[-1] - sizes[-1 - window]) / window
    print(f"  data folder: {sizes[0] / 1e6:.2f} MB before the first sale, {sizes[-1] / 1e6:.2f} MB after the last; "
          f"per sale {first_growth / 1e3:.1f} kB over the first {window}, {last_growth / 1e3:.1f} kB over the last {window}")
    ratio = last_growth / first_growth if first_growth > 0 else float("inf")
    met = record("day-data-growth", f"{last_growth / 1e3:.1f} kB/sale", f"{first_growth / 1e3:.1f} kB/sale", [ratio],
                 GROWTH_GOAL)
    print(f"  data folder growth, last / first: {ratio:.2f} (goal <= {GROWTH_GOAL}) {'MET' if met else 'NOT MET'}")


def main():
    program, count = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 500
    if count < 2 * MEMORY_EARLY:
        raise SystemExit(f"day: at least {2 * MEMORY_EARLY} sales")
    # The printer thread stamps each read: let it take the interpreter promptly.
    sys.setswitchinterval(0.0005)
    display = Display()
    data = os.path.join(display.root, "day-data")
    printer = Printer()
    taps, floors, readings, sizes = [], [], [], []
    sale_legs, floor_legs = [], []
    started = time.monotonic()
    try:
        with backoffice() as origin:
            driver = WebDriver(display, program, os.path.join(display.root, "driver.log"), {"XDG_DATA_HOME": data})
            try:
                stock_day(origin, account_token(origin), count)
                plant_terminal(driver, origin, printer.port)
                wait_for(lambda: driver.elements(product(PRODUCTS[0])), timeout=60, what="the product grid")
                window = wait_for(lambda: display.windows(), what="the window")[0]
                pid = int(display.prop(window, "_NET_WM_PID").split("=")[1])
                floor = None
                sizes.append(folder_bytes(data))
                for number in range(1, count + 1):
                    pressed, last_byte, receipt = ring_sale(driver, printer, number)
                    taps.append(last_byte - pressed)
                    sizes.append(folder_bytes(data))
                    if floor is None:
                        floor = Floor(origin, account_token(origin), *first_sale(origin))
                    start, floor_byte = floor.measure(printer, receipt)
                    floors.append(floor_byte - start)
                    # Read between sales, and emptied so that each reading holds one sale and its floor.
                    answers = answered_at(take_journal(origin))
                    if len(answers) == 2:
                        sale_legs.append(legs(pressed, answers[0], last_byte))
                        floor_legs.append(legs(start, answers[1], floor_byte))
                    if number in (MEMORY_EARLY, count):
                        readings.append((f"after {number} sales", settled_memory(pid)))
                    if number % WINDOW == 0:
                        now = memory(pid)
                        print(f"  {number} sales, {time.monotonic() - started:.0f} s: tap-to-paper of the last "
                              f"{WINDOW} {spread(taps[-WINDOW:])}, floors {spread(floors[-WINDOW:])}; private now: "
                              f"web {mib(now['web']['Private'])}, all {mib(now['total']['Private'])}; "
                              f"data folder {sizes[-1] / 1e6:.1f} MB", flush=True)
                    driver.click("//button[normalize-space()='New Order']")
            finally:
                driver.quit()
    finally:
        printer.close()
        display.close()
    report(taps, floors, readings, sizes, sale_legs, floor_legs)
    print(f"  the run took {time.monotonic() - started:.0f} s")


if __name__ == "__main__":
    main()
