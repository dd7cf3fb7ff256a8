#!/usr/bin/env python3
"""The desktop program as a user and as its page see it: the window under Xvfb + openbox, and
the page-to-native bridge from the real page, driven by WebKitWebDriver.

    window_test.py <zorvu-pos> <zorvu-pos-automation> <ipc.js> <out-folder>
"""
import base64
import datetime
import contextlib
import functools
import http.server
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time
import traceback
import urllib.parse
import urllib.request

from harness import SCREEN, Display, WebDriver, closed_port, wait_for
from peers import ROOT, account_token, backoffice, cups_scheduler, journal, release_server

PROGRAM, AUTOMATION, IPC_SCRIPT, OUT = sys.argv[1:5]
os.makedirs(OUT, exist_ok=True)
TESTS = []


def test(fn):
    TESTS.append(fn)
    return fn


def program_process(display):
    return subprocess.Popen([PROGRAM], env=display.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def expect(actual, expected, what=""):
    if actual != expected:
        raise AssertionError(f"{what}: expected {expected!r}, got {actual!r}")


# --- the window ---------------------------------------------------------------------------


@test
def without_a_display_it_ends_with_101():
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    done = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=30)
    expect(done.returncode, 101, "exit code")
    expect(done.stderr.startswith("zorvu-pos: "), True, f"stderr line {done.stderr!r}")


@test
def opens_one_full_screen_borderless_window_that_closes_with_0(display):
    process = program_process(display)
    try:
        window = wait_for(lambda: display.windows(), what="the window")[0]
        wait_for(lambda: "_NET_WM_STATE_FULLSCREEN" in display.prop(window, "_NET_WM_STATE"), what="full-screen state")
        expect(len(display.windows()), 1, "windows titled Zorvu POS")
        # Motif hints: flags 0x2 (decorations given), decorations 0.
        expect(display.prop(window, "_MOTIF_WM_HINTS").split("=")[1].split(",")[:3], [" 0x2", " 0x0", " 0x0"],
               "decorations")
        wait_for(lambda: display.geometry(window) == SCREEN, what="the window to cover the screen")
        # For the picture only: the page has painted once the screen holds more than a few colours.
        shot = os.path.join(OUT, "window.png")
        wait_for(lambda: display.screenshot(shot) or display.colours(shot) > 16, what="the page to paint")

        display.run(["wmctrl", "-i", "-r", str(window), "-b", "remove,fullscreen"])
        wait_for(lambda: display.geometry(window) == (1600, 1000), what="1600 x 1000 out of full-screen")
        display.run(["xdotool", "windowsize", str(window), "300", "200"])
        wait_for(lambda: display.geometry(window) == (800, 600), what="the minimum size")
        display.screenshot(os.path.join(OUT, "window-windowed.png"))

        display.run(["wmctrl", "-i", "-c", str(window)])
        expect(process.wait(timeout=20), 0, "exit code after closing")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


# --- make run ----------------------------------------------------------------------------

# In a network namespace of its own, so that its fixed port 4780 is nobody else's.
RUN_IN_NAMESPACE = """
ip link set lo up
holder=""
if [ "$1" = taken ]; then
  exec 3< <(exec python3 -c 'import socket, time
s = socket.socket(); s.bind(("127.0.0.1", 4780)); s.listen(); print("held", flush=True); time.sleep(600)')
  holder=$!
  read -r _ <&3
fi
status=0
"$2" 2>"$3" || status=$?
[ -z "$holder" ] || kill "$holder"
echo "$status"
"""


def run_script(state, env):
    err = os.path.join(OUT, f"run-{state}.err")
    done = subprocess.run(["unshare", "-rn", "bash", "-c", RUN_IN_NAMESPACE, "run", state,
                           os.path.join(ROOT, "scripts/run"), err], env=env, capture_output=True, text=True, timeout=120)
    with open(err) as lines:
        return int(done.stdout.strip().splitlines()[-1]), lines.read()


@test
def make_run_stops_on_a_taken_port_and_ends_with_the_programs_status(display):
    status, err = run_script("taken", display.env)
    expect((status, err), (1, "run: port 4780 is taken by another program; stop it and run again\n"), "taken port")
    expect(display.windows(), [], "windows opened against another server")
    # A display that is not there: the program ends with 101, and so does the run.
    status, err = run_script("free", {**display.env, "DISPLAY": ":9999"})
    expect(status, 101, f"the program's status ({err!r})")


# --- the bridge, from the real page -------------------------------------------------------

INVOKE = """
window.__ZORVU__.invoke(arguments[0], arguments[1]).then(
  (value) => done({ok: value}),
  (error) => done({error: error, type: typeof error}));
"""


def invoke(driver, name, args=None):
    return driver.async_script(INVOKE, name, args if args is not None else {})


def start_call(driver, promise):
    """Starts the call `promise` (a script expression); call_outcome reads how it has settled."""
    driver.script(f"""
      window.__callOutcome = 'pending';
      ({promise}).then((v) => {{ window.__callOutcome = 'resolved ' + v; }},
                       (e) => {{ window.__callOutcome = 'rejected ' + e; }});""")


def call_outcome(driver):
    """'pending', 'resolved <value>' or 'rejected <error>'."""
    return driver.script("return window.__callOutcome")


class Bridge:
    """One WebDriver session on the automation build of the program."""

    def __init__(self, display, name, env=None):
        self.log_path = os.path.join(OUT, f"{name}.log")
        self.driver = WebDriver(display, AUTOMATION, self.log_path, env)
        wait_for(lambda: self.driver.script("return document.readyState") == "complete", what="the page")

    def log(self):
        with open(self.log_path) as log:
            return log.read()

    def close(self, display):
        self.driver.quit()
        wait_for(lambda: not display.windows(), what="the program to end with its session")


@contextlib.contextmanager
def bridge(display, name, env=None):
    session = Bridge(display, name, env)
    try:
        yield session
    finally:
        session.close(display)


@test
def the_page_reaches_the_shell(display):
    with bridge(display, "bridge") as b:
        d = b.driver
        expect(d.url(), "zorvu://pos/", "page address")
        expect(d.script("return typeof window.__ZORVU__.invoke"), "function", "bridge object")
        expect(invoke(d, "plugin:app|version"), {"ok": "0.1.0"}, "app version")
        expect(invoke(d, "plugin:app|name"), {"ok": "Zorvu POS"}, "app name")
        expect(invoke(d, "plugin:window|is_fullscreen"), {"ok": True}, "full-screen query")
        expect(invoke(d, "plugin:window|inner_size"), {"ok": {"width": SCREEN[0], "height": SCREEN[1]}}, "size")

        # Error answers are plain strings.
        expect(invoke(d, "reboot_terminal"), {"error": "Command reboot_terminal not found", "type": "string"},
               "unknown command")
        answer = invoke(d, "open_cash_drawer", {})
        expect(answer["type"], "string", "hardware error type")
        expect(answer["error"].startswith("invalid args `printerName` for command `open_cash_drawer`"), True,
               f"hardware error {answer!r}")
        expect(invoke(d, "plugin:process|exit", {"code": 0}),
               {"error": "Command plugin:process|exit not allowed by ACL", "type": "string"}, "process exit")
        expect(invoke(d, "plugin:menu|new"),
               {"error": "Command plugin:menu|new is not available in this shell", "type": "string"}, "menu")
        expect(d.script("return document.title") is not None, True, "still running after exit was refused")

        # Events run the page's listeners.
        expect(d.async_script("""
          window.__ZORVU__.event.listen('probe', (e) => done(e.payload)).then(
            () => window.__ZORVU__.event.emit('probe', {n: 7}));"""), {"n": 7}, "event round trip")


# A database upgrade kept busy, with a second open of the same database waiting behind it: the
# state the page is in when it is left during its first start.
BUSY_UPGRADE = """
  const first = indexedDB.open('left-behind', 3);
  indexedDB.open('left-behind', 3);
  first.onupgradeneeded = () => {
    const store = first.result.createObjectStore('rows');
    window.__puts = 0;
    const next = () => { if (++window.__puts < 1e7) store.put(window.__puts, 'n').onsuccess = next; };
    next();
  };"""


@test
def a_page_left_during_a_database_upgrade_does_not_hold_the_database(display):
    with bridge(display, "left-page") as b:
        d = b.driver
        d.script(BUSY_UPGRADE)
        wait_for(lambda: d.script("return window.__puts > 1000"), what="the upgrade well under way")
        # Another address: the same one would be a reload, which keeps nothing.
        d.navigate("zorvu://pos/kds")
        d.script("""
          window.__opened = 'pending';
          const request = indexedDB.open('left-behind');
          request.onsuccess = () => { window.__opened = 'opened'; request.result.close(); };
          request.onerror = () => { window.__opened = 'failed: ' + request.error; };""")
        opened = wait_for(lambda: (state := d.script("return window.__opened")) != "pending" and state,
                          what="the next page's open of the database", timeout=30)
        expect(opened, "opened", "the next page's open")


RECEIPT = {
    "business_name": "Harbour Lane Café", "order_number": "A-42", "items": [
        {"name": "Flat White", "quantity": 2, "unit_price": 3.9, "total": 7.8, "modifiers": ["Oat milk"], "notes": None}],
    "subtotal": 7.8, "tax_amount": 0.78, "discount_amount": 0, "tip_amount": 0, "total": 8.58,
    "payment_method": "cash", "amount_paid": 10, "change_due": 1.42, "open_drawer": True, "drawer_pin": 2,
}


@contextlib.contextmanager
def virtual_printer(folder, rendered=None, kds=False):
    """The loopback virtual printer of tools/devices, recording each connection into folder and,
    with rendered, writing what it printed as text to that file; with kds, as a kitchen display."""
    script = os.path.join(os.path.dirname(__file__), "../../../../tools/devices/virtual-printer.mjs")
    shown = (["--output", rendered] if rendered else ["--quiet"]) + (["--kds"] if kds else [])
    printer = subprocess.Popen(["node", script, "--port", "0", "--record", folder, *shown],
                               stdout=subprocess.PIPE, text=True)
    try:
        port = int(re.search(r"127\.0\.0\.1:(\d+)", printer.stdout.readline()).group(1))
        yield port
    finally:
        printer.terminate()
        printer.wait(timeout=10)


@test
def a_receipt_from_the_page_reaches_the_virtual_printer(display):
    folder = os.path.join(OUT, "prints")
    with virtual_printer(folder) as port, bridge(display, "receipt") as b:
        config = {"transport": "network", "target": "127.0.0.1", "port": port}
        expect(invoke(b.driver, "print_receipt", {"config": config, "receipt": RECEIPT}),
               {"ok": f"Receipt sent to network 127.0.0.1:{port}"}, "print_receipt")
        path = os.path.join(folder, "0001-printer.bin")
        wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, what="the recorded receipt")
        with open(path, "rb") as recorded:
            data = recorded.read()
        expect(data.startswith(b"\x1b@"), True, "starts by resetting the printer")
        expect("Harbour Lane Café".encode() in data and b"Flat White" in data, True, "receipt text")
        expect(b"\x1bp\x00" in data and b"\x1dV" in data, True, "drawer kick on pin 2 and the cut")


def stored(state):
    return json.dumps({"state": state, "version": 0})


# Receipts older than the two weeks kept are dropped as the store loads.
RECENT = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def reprint_terminal_stores(port):
    """Local storage of a terminal with an operator at work, its receipt printer on the virtual
    printer and one sale on record; the server address leads nowhere (port 9 of this machine)."""
    server = "http://127.0.0.1:9/"
    return {
        "pos-server-config": stored({"mode": "self_host", "customApiUrl": server, "authUrl": server + "signin",
                                     "uploadUrl": None, "configured": True}),
        "pos-terminal-context": stored({"locationId": 1, "terminalId": 1}),
        "employee-session": stored({"isActive": True, "employee": {
            "id": "201", "posUserId": "201", "locationId": 1, "name": "Maya Okafor", "role": "manager",
            "capabilities": {"canVoid": True, "canRefund": True, "canOpenDrawer": True, "canApplyDiscount": True,
                             "maxDiscountPct": 100}}}),
        "pos-settings": stored({
            "business": {"name": "Harbour Lane Café", "address": "1 Quay Street", "phone": ""},
            "receiptFooter": "See you soon",
            "printer": {"transport": "network", "networkHost": "127.0.0.1", "networkPort": port, "drawerPin": 5}}),
        "pos-receipts": stored({"receipts": [{
            "id": "receipt-local-shell", "orderId": "local-shell", "total": 12.5, "printedAt": RECENT,
            "items": [{"name": "Latte", "qty": 2, "price": 4.5}, {"name": "Scone", "qty": 1, "price": 3.5}],
            "payments": [{"id": "p1", "method": "card", "amount": 10, "createdAt": RECENT},
                         {"id": "p2", "method": "cash", "amount": 2.5, "createdAt": RECENT}]}]}),
    }


@test
def the_last_receipt_screen_reprints_on_the_virtual_printer(display):
    folder = os.path.join(OUT, "reprints")
    rendered = os.path.join(OUT, "reprint.txt")
    with virtual_printer(folder, rendered) as port, bridge(display, "reprint") as b:
        d = b.driver
        d.script("for (const [k, v] of Object.entries(arguments[0])) localStorage.setItem(k, v);"
                 "document.cookie = 'token=shell-test; path=/';", reprint_terminal_stores(port))
        d.navigate("zorvu://pos/receipt")
        wait_for(lambda: "Order Placed" in d.script("return document.body.innerText"), what="the last-receipt screen")
        d.script("[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Print').click()")
        wait_for(lambda: "Receipt printed" in d.script("return document.body.innerText"), what="the printed toast")
        path = os.path.join(folder, "0001-printer.bin")
        wait_for(lambda: os.path.exists(path) and os.path.exists(rendered), what="the recorded receipt")
        # The page as the web view draws it (the X screen shows no WebKit content under Xvfb).
        with open(os.path.join(OUT, "reprint.png"), "wb") as picture:
            picture.write(base64.b64decode(d.call("GET", f"/session/{d.session}/screenshot")))
        with open(path, "rb") as recorded:
            data = recorded.read()
        expect(b"\x1bp" in data, False, "a reprint never kicks the drawer")
        expect(data.endswith(b"\x1dVA\x03"), True, "ends with the cut")

        def rendered_receipt():
            with open(rendered, encoding="utf-8") as shown:
                text = shown.read()
            return text if "8< cut" in text else None

        text = wait_for(rendered_receipt, what="the rendered receipt")
        # As the virtual printer renders it: double width spaced out, bold between **.
        lines = [line.strip() for line in text.splitlines()]
        for wanted in ["H a r b o u r   L a n e   C a f é", "1 Quay Street", "Order #local-shell",
                       "**2x Latte" + " " * 30 + "9.00**", "@ 4.50 each", "**1x Scone" + " " * 30 + "3.50**",
                       "Subtotal" + " " * 29 + "12.50", "**TOTAL" + " " * 32 + "12.50**",
                       "CARD" + " " * 33 + "12.50", "See you soon"]:
            expect(wanted in lines, True, f"printed line {wanted!r} in\n{text}")
        expect(any(line.startswith(("Tax", "Tip", "Change", "Discount")) for line in lines), False,
               "no tax, tip, change or discount on a reprint")


# A ticket as the kitchen display forwards it: no order type or table, one line per item.
KDS_TICKET = {
    "order_number": "A-0007", "station": "Grill", "order_type": None, "table_number": None,
    "created_at": "2026-12-16T18:05:12.000Z",
    "items": [{"name": "Club Sandwich", "quantity": 2, "notes": "No mayo", "modifiers": []},
              {"name": "Soup", "quantity": 1, "notes": None, "modifiers": []}],
}


@test
def a_kitchen_ticket_from_the_page_reaches_the_kitchen_display(display):
    folder = os.path.join(OUT, "kds")
    with virtual_printer(folder, kds=True) as port, bridge(display, "kds") as b:
        expect(invoke(b.driver, "send_kds_ticket_network", {"host": " 127.0.0.1 ", "port": port, "ticket": KDS_TICKET}),
               {"ok": f"KDS ticket sent to 127.0.0.1:{port}"}, "send_kds_ticket_network")
        path = os.path.join(folder, "0001-kds.bin")
        wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, what="the recorded ticket")
        with open(path, "rb") as recorded:
            data = recorded.read()
        lines = ["=" * 40, "ORDER #A-0007" + " " * 22 + "Grill", "Time: 18:05", "-" * 40,
                 "2x Club Sandwich", "   * No mayo", "1x Soup", "=" * 40]
        expect(data, ("\r\n".join(lines) + "\r\n").encode() + b"\x0c", "ticket text")


@test
def a_call_with_a_wrong_key_never_settles(display):
    with open(IPC_SCRIPT) as source:
        transport = source.read()
    # The page's own transport, loaded a second time under another name with a wrong key.
    transport = transport.replace("@@ZORVU_COMMAND_KEY@@", "wrongwrongwrongwrong").replace(
        "__ZORVU_IPC__", "__WRONG_KEY_IPC__")
    with bridge(display, "wrong-key") as b:
        b.driver.script(transport)
        start_call(b.driver, "window.__WRONG_KEY_IPC__.post('plugin:app|version', {})")
        drop = "zorvu-pos: dropped the call of `plugin:app|version`: its command key does not match"
        wait_for(lambda: drop in b.log(), what="the drop line")
        # The right key still works afterwards; its answer comes after any the dropped call got.
        expect(invoke(b.driver, "plugin:app|version"), {"ok": "0.1.0"}, "right key")
        expect(call_outcome(b.driver), "pending", "wrong-key call")
        lines = [line for line in b.log().splitlines() if line.startswith("zorvu-pos: dropped")]
        expect(lines, [drop], "the drop lines")


@test
def a_message_the_shell_cannot_read_is_refused(display):
    # Answered, so that the page's call settles, whatever the message's form.
    with bridge(display, "unreadable") as b:
        for form, message in (("text that is not JSON", "'{\"key\": '"), ("JSON that is no object", "'[1, 2]'"),
                              ("a number", "5")):
            start_call(b.driver, f"window.webkit.messageHandlers.zorvu.postMessage({message})")
            wait_for(lambda: call_outcome(b.driver) != "pending", what=f"the answer to {form}")
            outcome = call_outcome(b.driver)
            expect(outcome.startswith("rejected") and outcome.endswith("invalid command call: the shell could not read it"),
                   True, f"{form}: {outcome}")


@test
def the_policy_blocks_an_inline_script(display):
    with bridge(display, "policy") as b:
        # An allowed inline script would have run within appendChild; the report follows later.
        outcome = b.driver.async_script("""
          const ran = () => window.__inlineRan === true;
          document.addEventListener('securitypolicyviolation', (e) => done({ran: ran(), violated: e.violatedDirective}));
          const s = document.createElement('script');
          s.textContent = 'window.__inlineRan = true;';
          document.head.appendChild(s);
          if (ran()) done({ran: true, violated: null});""")
        expect(outcome["ran"], False, "inline script ran")
        expect(str(outcome["violated"]).startswith("script-src"), True, f"violation {outcome!r}")


class _Quiet(http.server.SimpleHTTPRequestHandler):
    requests = None  # a list to record each request's path in, when set

    def log_message(self, *args):
        pass

    def send_head(self):
        if self.requests is not None:
            self.requests.append(self.path)
        return super().send_head()


@contextlib.contextmanager
def other_origin_server(folder, requests=None):
    with open(os.path.join(folder, "index.html"), "w") as page:
        page.write("<!doctype html><title>Sign in</title><p>elsewhere</p>")
    handler = type("_Recording", (_Quiet,), {"requests": requests})
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(handler, directory=folder))
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}/"
    finally:
        server.shutdown()
        server.server_close()


@test
def a_page_of_another_origin_gets_no_bridge(display):
    folder = os.path.join(display.root, "elsewhere")
    os.makedirs(folder)
    with other_origin_server(folder) as address, bridge(display, "other-origin") as b:
        d = b.driver
        announce_sign_in(d, address + "signin")  # as the page does when the server is chosen
        d.navigate(address + "?redirect=pos")  # as the app leaves for its sign-in
        wait_for(lambda: d.script("return document.title") == "Sign in", what="the other page")
        expect(d.script("return [typeof window.__ZORVU__, typeof window.__ZORVU_IPC__]"), ["undefined", "undefined"],
               "bridge on another origin")
        # Even a direct message is dropped, as an object or as the JSON text the transport posts:
        # it comes from the wrong origin.
        origin = address.rstrip("/")
        drop = f"zorvu-pos: dropped the call of `plugin:app|version` from another origin ({origin})"
        for form, message in (("object", "{key: 'x', cmd: 'plugin:app|version', args: {}}"),
                              ("text", "JSON.stringify({key: 'x', cmd: 'plugin:app|version', args: {}})")):
            dropped = b.log().count(drop)
            start_call(d, f"window.webkit.messageHandlers.zorvu.postMessage({message})")
            wait_for(lambda: b.log().count(drop) > dropped, what=f"the drop line of the {form}")
            outcome = call_outcome(d)
            expect(outcome in ("resolved undefined", "pending"), True, f"direct {form} from another origin: {outcome}")
        d.navigate("zorvu://pos/settings")
        wait_for(lambda: d.script("return typeof window.__ZORVU__") == "object", what="the app's page again")
        expect(invoke(d, "plugin:app|version"), {"ok": "0.1.0"}, "back on the app's origin")


class _Redirect(http.server.BaseHTTPRequestHandler):
    """Answers /to?<address> with 303 to that address, as a sign-in page does; its own page is
    the app's sign-in hand-off address, /?redirect=pos."""

    def do_GET(self):
        if self.path == "/?redirect=pos":
            page = b"<!doctype html><title>Sign in</title>"
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(page)))
            self.end_headers()
            self.wfile.write(page)
            return
        self.send_response(303)
        self.send_header("Location", urllib.parse.unquote(self.path.partition("?")[2]))
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, *args):
        pass


def page_address(driver):
    """The page's own address, or None while a load is still under way (the driver refuses then)."""
    try:
        return driver.script("return location.href")
    except AssertionError:
        return None


@test
def a_sign_in_redirect_is_followed_only_to_the_apps_own_origin(display):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), _Redirect)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sign_in = f"http://127.0.0.1:{server.server_address[1]}/?redirect=pos"
    to = f"http://127.0.0.1:{server.server_address[1]}/to?"
    data = os.path.join(display.root, "redirect-data")

    def to_the_sign_in(d):
        """The app's hand-off to the chosen server's announced sign-in origin."""
        announce_sign_in(d, sign_in)
        d.script("location.href = arguments[0]", sign_in)
        wait_for(lambda: page_address(d) == sign_in, what="the sign-in page")

    try:
        with bridge(display, "redirects", {"XDG_DATA_HOME": data}) as b:
            d = b.driver
            sheet = d.script("return document.querySelector('link[rel=stylesheet]').getAttribute('href')")
            for refused in ("zorvu://elsewhere/#token=stolen.a.b", "zorvu://pos.elsewhere/#token=stolen.a.b"):
                d.navigate(f"zorvu://pos{sheet}")
                to_the_sign_in(d)
                # By the page: the driver's own navigation reports the refused load as its failure.
                d.script("location.href = arguments[0]", to + urllib.parse.quote(refused, safe=""))
                # The shell refuses the redirect and brings the app back, without the token.
                origin = refused.partition("/#")[0]
                wait_for(lambda: f"zorvu-pos: refused to take the window to {origin}\n" in b.log(),
                         what=f"the refusal of {refused}")
                wait_for(lambda: page_address(d) == "zorvu://pos/", what=f"the app after {refused}")
                wait_for(lambda: d.script("return typeof window.__ZORVU__") == "object", what=f"the bridge after {refused}")
                expect(d.script("return document.cookie").find("stolen"), -1, f"the token after {refused}")
            # The app's own origin, on a document that runs none of the app's scripts.
            d.navigate(f"zorvu://pos{sheet}")
            to_the_sign_in(d)
            d.script("location.href = arguments[0]", to + urllib.parse.quote(f"zorvu://pos{sheet}?x=1#token=own.a.b", safe=""))
            wait_for(lambda: page_address(d) == f"zorvu://pos{sheet}?x=1", what="the return to the app's origin")
            expect(d.script("return document.cookie"), "token=own.a.b", "only the own origin's token")
    finally:
        server.shutdown()
        server.server_close()


def announce_sign_in(driver, address):
    """What the page does when the operator chooses a self-hosted server: it names that
    server's sign-in address, the one other page the window may then show."""
    expect(invoke(driver, "plugin:window|announce_sign_in_origin", {"address": address}), {"ok": None},
           "the sign-in announcement")


def web_processes(root_pid):
    """The pids of the web processes below root_pid (the driver starts the program)."""
    parents, names = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)
            with open(f"/proc/{entry}/comm") as comm:
                names[int(entry)] = comm.read().strip()
            parents[int(entry)] = int(fields[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue

    def below(pid):
        while pid > 1:
            pid = parents.get(pid, 0)
            if pid == root_pid:
                return True
        return False

    return [pid for pid, name in names.items() if name.startswith("WebKitWebProces") and below(pid)]


def on_the_app(driver):
    return page_address(driver) == "zorvu://pos/" and driver.script("return typeof window.__ZORVU__") == "object"


@test
def the_app_comes_back_when_its_web_process_is_killed(display):
    # The plain program, not a driven one: the driver ends its session when the page's process
    # dies, so what comes back is read off the screen and the program's own words.
    process = program_process(display)
    try:
        wait_for(lambda: display.windows(), what="the window")
        shot = os.path.join(OUT, "killed-before.png")
        wait_for(lambda: display.screenshot(shot) or display.colours(shot) > 16, what="the page to paint", timeout=60)
        killed = wait_for(lambda: web_processes(process.pid), what="the web process")
        for pid in killed:
            os.kill(pid, signal.SIGKILL)
        wait_for(lambda: [pid for pid in web_processes(process.pid) if pid not in killed],
                 what="a new web process for the page", timeout=60)
        shot = os.path.join(OUT, "killed-after.png")
        wait_for(lambda: display.screenshot(shot) or display.colours(shot) > 16, what="the app painted again", timeout=60)
        display.run(["wmctrl", "-c", "Zorvu POS"])
        expect(process.wait(timeout=30), 0, "exit code after closing")
        log = process.stderr.read()
        for line in ("zorvu-pos: the page's process ended", "zorvu-pos: loading the till again"):
            if line not in log:
                raise AssertionError(f"{line!r} not on standard error: {log!r}")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


@test
def a_sign_in_that_redirects_to_a_file_or_data_address_brings_the_app_back(display):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), _Redirect)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sign_in = f"http://127.0.0.1:{server.server_address[1]}/?redirect=pos"
    to = f"http://127.0.0.1:{server.server_address[1]}/to?"
    try:
        for n, target in enumerate(("file:///etc/passwd", "data:text/html,<title>planted</title><p>planted")):
            with bridge(display, f"redirect-away-{n}") as b:
                d = b.driver
                announce_sign_in(d, sign_in)
                d.script("location.href = arguments[0]", sign_in)
                wait_for(lambda: page_address(d) == sign_in, what="the sign-in page")
                # As a sign-in page answering the app's hand-off with that redirect.
                d.script("location.href = arguments[0]", to + urllib.parse.quote(target, safe=""))
                # The refusal may take the page's process with it; the driver's session ends then,
                # so the app coming back is read off the program's words and the screen.
                wait_for(lambda: on_the_app(d) or "zorvu-pos: loading the till again" in b.log(),
                         what=f"the app after a redirect to {target[:5]}", timeout=60)
                if on_the_app(d):
                    expect("planted" in d.script("return document.body.innerText"), False, "the planted page")
                else:
                    # (A driven window's X picture shows no page content: the page's new process tells.)
                    wait_for(lambda: web_processes(d.driver.pid), what="a web process for the app again", timeout=60)
                    display.run(["wmctrl", "-c", "Zorvu POS"])
    finally:
        server.shutdown()
        server.server_close()


@test
def only_the_announced_sign_in_origin_may_take_the_window(display):
    folder = os.path.join(display.root, "unannounced")
    os.makedirs(folder)
    requests = []
    with other_origin_server(folder, requests) as address, bridge(display, "unannounced") as b:
        d = b.driver
        # Shaped like the app's hand-off, by script and by a planted refresh: neither leaves.
        d.script("location.assign(arguments[0])", address + "x?redirect=pos")
        origin = address.rstrip("/")
        wait_for(lambda: b.log().count(f"zorvu-pos: refused to take the window to {origin}") == 1, what="the refusal")
        d.script("""
          const meta = document.createElement('meta');
          meta.httpEquiv = 'refresh';
          meta.content = '0; url=' + arguments[0];
          document.head.appendChild(meta);""", address + "y?redirect=pos")
        wait_for(lambda: b.log().count(f"zorvu-pos: refused to take the window to {origin}") == 2,
                 what="the refusal of the refresh")
        expect(on_the_app(d), True, "the window on the app")
        expect(requests, [], "requests that reached the other origin")


@test
def a_call_with_a_lone_surrogate_is_answered_and_the_next_call_works(display):
    receipt = dict(RECEIPT, business_name="Harbour Lane \ud83d")  # half an emoji
    config = {"transport": "network", "target": "127.0.0.1", "port": 9}
    with bridge(display, "lone-surrogate") as b:
        d = b.driver
        expect(invoke(d, "print_receipt", {"config": config, "receipt": receipt}),
               {"error": "business_name contains half of a character (a lone UTF-16 surrogate)", "type": "string"},
               "the answer to a text with a lone surrogate")
        expect(invoke(d, "plugin:app|version"), {"ok": "0.1.0"}, "the next call")


@test
def a_foreign_page_framing_the_app_shows_nothing_of_it(display):
    folder = os.path.join(display.root, "framing")
    os.makedirs(folder)
    with open(os.path.join(folder, "frame.html"), "w") as page:
        page.write('<!doctype html><title>Framing</title>'
                   '<iframe id="app" src="zorvu://pos/settings" style="width: 900px; height: 600px"></iframe>')
    with other_origin_server(folder) as address, bridge(display, "framing") as b:
        d = b.driver
        announce_sign_in(d, address)
        d.navigate(address + "frame.html")
        wait_for(lambda: d.script("return document.title") == "Framing", what="the framing page")
        origin = address.rstrip("/")
        wait_for(lambda: f"zorvu-pos: refused to show the app inside {origin}" in b.log(), what="the refused frame")
        d.call("POST", f"/session/{d.session}/frame", {"id": 0})
        shown = d.script("return [document.querySelectorAll('script, #root').length, document.body ? document.body.innerText : '']")
        d.call("POST", f"/session/{d.session}/frame", {"id": None})
        expect(shown[0], 0, f"the app's scripts or root in the frame ({shown!r})")
        d.navigate("zorvu://pos/")
        wait_for(lambda: on_the_app(d), what="the app again")


@test
def a_right_click_opens_no_menu(display):
    with bridge(display, "right-click") as b:
        d = b.driver
        # A target above the app's screens, which note what reaches them.
        d.script("""
          window.__seen = [];
          const target = document.createElement('button');
          target.id = 'target';
          target.textContent = 'target';
          target.style.cssText = 'position: fixed; top: 100px; left: 100px; width: 200px; height: 100px; z-index: 2147483647';
          target.addEventListener('contextmenu', () => window.__seen.push('contextmenu'));
          target.addEventListener('click', () => window.__seen.push('click'));
          document.body.appendChild(target);""")
        window = wait_for(lambda: display.windows(), what="the window")[0]
        display.run(["xdotool", "mousemove", "--window", str(window), "200", "150", "click", "3"])
        wait_for(lambda: d.script("return window.__seen.join()") == "contextmenu", what="the right-click on the page")
        # A menu would hold the pointer: the next click would close it instead of reaching the page.
        display.run(["xdotool", "click", "1"])
        wait_for(lambda: d.script("return window.__seen.join()") == "contextmenu,click", what="the next click")


@test
def a_form_or_a_link_to_another_origin_leaves_the_window_on_the_app(display):
    folder = os.path.join(display.root, "lure")
    os.makedirs(folder)
    requests = []
    with other_origin_server(folder, requests) as address, bridge(display, "navigation") as b:
        d = b.driver
        # A form: the page's policy refuses to send it.
        violated = d.async_script("""
          document.addEventListener('securitypolicyviolation', (e) => done(e.violatedDirective), {once: true});
          const form = document.createElement('form');
          form.method = 'post';
          form.action = arguments[0];
          document.body.appendChild(form);
          form.submit();""", address)
        expect(violated, "form-action", "the violated directive")
        # A link: the shell refuses to take the window there. Drawn above the app, whose screens
        # may still be laid out while it is clicked, so that none of them takes the click.
        d.script("""
          const link = document.createElement('a');
          link.href = arguments[0];
          link.textContent = 'elsewhere';
          link.id = 'lure';
          link.style.cssText = 'position: fixed; top: 0; left: 0; z-index: 2147483647; padding: 8px';
          document.body.appendChild(link);""", address)
        d.click("//a[@id='lure']")
        origin = address.rstrip("/")
        wait_for(lambda: f"zorvu-pos: refused to take the window to {origin}" in b.log(), what="the refusal line")
        expect(d.url().startswith("zorvu://pos/"), True, f"window address {d.url()}")
        expect(d.script("return typeof window.__ZORVU__"), "object", "the app's page with its bridge")
        expect(requests, [], "requests that reached the other origin")


@test
def a_page_setter_never_sees_the_command_key(display):
    with bridge(display, "key") as b:
        d = b.driver
        # Setters on the prototype fire for any field assigned after an object is made; each
        # notes the object when it holds a command key.
        seen = d.async_script("""
          const seen = [];
          const holdsKey = (o) => typeof (Object.getOwnPropertyDescriptor(o, 'key') || {}).value === 'string';
          for (const name of ['args', 'raw', 'cmd', 'key']) {
            Object.defineProperty(Object.prototype, name, {
              configurable: true,
              set(value) { if (holdsKey(this)) seen.push(name); },
            });
          }
          const freeze = Object.freeze;
          Object.freeze = (o) => { if (o && holdsKey(o)) seen.push('freeze'); return freeze(o); };
          // Nor the page's own JSON, put in place after the transport: the message text is built without it.
          const stringify = JSON.stringify;
          JSON.stringify = (value, ...rest) => {
            const text = stringify(value, ...rest);
            if ((value && holdsKey(value)) || String(text).includes('"key"')) seen.push('stringify');
            return text;
          };
          Promise.all([
            window.__ZORVU__.invoke('plugin:app|version', {n: 1}),
            window.__ZORVU__.invoke('plugin:app|name', new Uint8Array([1, 2]).buffer).catch((e) => String(e)),
          ]).then((answers) => {
            for (const name of ['args', 'raw', 'cmd', 'key']) delete Object.prototype[name];
            Object.freeze = freeze;
            JSON.stringify = stringify;
            done({answers, seen});
          });""")
        expect(seen["answers"][0], "0.1.0", "the call still answers")
        expect(seen["seen"], [], "page code that saw a message with its key")


@test
def cookies_take_the_sign_in_token_and_survive_a_restart(display):
    with bridge(display, "cookies") as b:
        d = b.driver
        # On a document of the origin that runs none of the app's scripts (its style sheet), so
        # that only the shell's jar acts on the address and the cookies.
        sheet = d.script("return document.querySelector('link[rel=stylesheet]').getAttribute('href')")
        d.navigate(f"zorvu://pos{sheet}?x=1#token=abc.DEF-123&tab=2")
        expect(d.script("return [location.pathname + location.search + location.hash, document.cookie]"),
               [f"{sheet}?x=1#tab=2", "token=abc.DEF-123"], "token taken from the address")
        d.script("document.cookie = 'language=fr; path=/; max-age=3600';"
                 "document.cookie = 'gone=1; max-age=3600'; document.cookie = 'gone=; max-age=0';"
                 "localStorage.setItem('restart-probe', 'kept');")
        expect(d.script("return document.cookie"), "token=abc.DEF-123; language=fr", "cookie jar")

        window = display.windows()[0]
        pid = int(display.prop(window, "_NET_WM_PID").split("=")[1])
        # restart answers, then the program starts again in the same process.
        with contextlib.suppress(AssertionError):  # the page may go before the driver hears back
            d.script("window.__ZORVU__.process.restart(); return null;")
        wait_for(lambda: window not in display.windows(), what="the old window to close")
        new_window = wait_for(lambda: display.windows(), what="the restarted window")[0]
        expect(int(display.prop(new_window, "_NET_WM_PID").split("=")[1]), pid, "restarted process id")
        expect(open(f"/proc/{pid}/cmdline", "rb").read().split(b"\0")[0].decode().endswith("zorvu-pos-automation"),
               True, "the restarted program")
        display.run(["wmctrl", "-i", "-c", str(new_window)])
        wait_for(lambda: not os.path.exists(f"/proc/{pid}") or open(f"/proc/{pid}/stat").read().split()[2] == "Z",
                 what="the restarted program to end")

    with bridge(display, "cookies-after") as b:
        # (The app itself drops a token it cannot use, so only the other cookie is looked at.)
        cookies, probe = b.driver.script("return [document.cookie, localStorage.getItem('restart-probe')]")
        expect(("language=fr" in cookies.split("; "), probe), (True, "kept"), "storage after the restart")


@test
def the_app_installs_an_update_and_the_restart_runs_the_new_program(display):
    """The web half's own update sequence, against a release server on loopback: the new program
    (a script that notes it ran) replaces the copy of the program that the driver started."""
    folder = os.path.join(display.root, "update")
    os.makedirs(os.path.join(folder, "app"))
    program = os.path.join(folder, "app", "zorvu-pos-automation")
    shutil.copy2(AUTOMATION, program)
    marker = os.path.join(folder, "ran")
    new_program = f"#!/bin/sh\necho \"$0\" > '{marker}'\n".encode()
    platform = "linux-" + os.uname().machine
    with release_server(folder, "0.2.0", new_program, platform) as env:
        driver = WebDriver(display, program, os.path.join(OUT, "update.log"), env)
        try:
            ran = wait_for(lambda: os.path.exists(marker) and open(marker).read().strip(), what="the new program",
                           timeout=60)
            expect(ran, program, "the program the restart ran")
            expect(open(program, "rb").read(), new_program, "the program file")
            expect(sorted(os.listdir(os.path.dirname(program))), ["zorvu-pos-automation"], "the program's folder")
        finally:
            driver.quit()
    with open(os.path.join(OUT, "update.log")) as log:
        expect("restarting failed" in log.read(), False, "a failed restart")


# --- the settings screen on the real program ---------------------------------------------


def signed_in_terminal(driver, origin, stores):
    """Puts a signed-in, registered terminal with a manager on duty into the page's storage. The
    program runs on storage of its own: a page started on another test's terminal writes that
    terminal's settings back over the planted ones when its screens mount. The first screen drawn
    first, so that nothing of the start-up is left to run after the planting."""
    wait_for_text(driver, "Connect this terminal", "the server choice on empty storage")
    employee = {"id": "201", "posUserId": "201", "locationId": 1, "name": "Maya Okafor", "role": "manager",
                "capabilities": {"canVoid": True, "canRefund": True, "canOpenDrawer": True,
                                 "canApplyDiscount": True, "maxDiscountPct": 100}}
    states = {
        "pos-server-config": {"mode": "self_host", "customApiUrl": f"{origin}/", "authUrl": f"{origin}/signin",
                              "uploadUrl": None, "configured": True},
        "pos-terminal-context": {"locationId": 1, "terminalId": 1},
        "employee-session": {"employee": employee, "isActive": True},
        **stores,
    }
    driver.script("""
      for (const [name, state] of Object.entries(arguments[0])) localStorage.setItem(name, JSON.stringify({state, version: 0}));
      document.cookie = 'token=' + arguments[1] + '; path=/';""", states, account_token(origin))


@test
def a_cash_sale_prints_a_proper_receipt_on_the_virtual_printer(display):
    folder = os.path.join(display.root, "cash-sale")
    rendered = os.path.join(OUT, "cash-sale.txt")
    with virtual_printer(os.path.join(folder, "prints"), rendered) as port, backoffice() as origin, \
            bridge(display, "cash-sale", {"XDG_DATA_HOME": os.path.join(folder, "data")}) as b:
        d = b.driver
        # The first run is driven by its own test; this one starts on a signed-in terminal whose
        # printer is the virtual one.
        signed_in_terminal(d, origin, {"pos-settings": {
            "printer": {"transport": "network", "networkHost": "127.0.0.1", "networkPort": port, "drawerPin": 2,
                        "cashDrawerKick": True}}})
        d.navigate("zorvu://pos/")
        for name in ("Espresso", "Espresso", "Butter Croissant", "Lemonade"):
            product = f"(//section[@aria-label='Catalogue']//*[normalize-space()='{name}'])[1]"
            wait_for(lambda: d.elements(product), what=f"{name} on the grid", timeout=30)
            d.click(product)
        # Espresso and the croissant carry their own rates; 2 x 2.80 + 2.90 + 3.50 = 12.00, tax 1.55.
        wait_for(lambda: d.texts("//button[starts-with(normalize-space(), 'Charge')]") == ["Charge $13.55"],
                 what="the charge button for 13.55")
        d.click("//button[starts-with(normalize-space(), 'Charge')]")
        d.click("//button[normalize-space()='Cash']")
        d.type("//input[@placeholder='$13.55']", "20")
        d.click("//button[starts-with(normalize-space(), 'Confirm Payment')]")
        wait_for_text(d, "Order Placed", "the last-receipt screen", timeout=40)
        wait_for(lambda: os.path.exists(rendered) and "cut" in open(rendered).read(), what="the printed receipt", timeout=30)
        paper = open(rendered).read()
        for line in ("Order #A-0001", "Cashier: Maya Okafor", "Subtotal                             12.00",
                     "Tax                                   1.55", "**TOTAL                                13.55**",
                     "CASH                                 20.00", "Change                                6.45"):
            expect(line in paper, True, f"{line!r} on the paper:\n{paper}")
        # The footer the settings hold (the back office's, once synced) on the paper and the screen alike.
        footer = d.script("return JSON.parse(localStorage.getItem('pos-settings')).state.receiptFooter")
        expect(bool(footer) and footer in paper and footer in body_text(d), True, f"footer {footer!r}")
        orders = [(e["method"], e["path"], e["status"]) for e in journal(origin) if e["path"].startswith("/pos/orders")]
        expect(orders, [("POST", "/pos/orders", 201), ("POST", "/pos/orders/1/payment", 200)], "the back office's calls")
        d.screenshot(os.path.join(OUT, "cash-sale.png"))


def in_section(title, path):
    return f"//section[h2[normalize-space()='{title}']]{path}"


def select_option(driver, section, label, option_text):
    select = in_section(section, f"//select[@id=//label[normalize-space()='{label}']/@for]")
    driver.click(f"{select}/option[starts-with(normalize-space(), '{option_text}')]")


def health_rows(driver):
    """Each row of the health report as [label, message, badge]."""
    return driver.script("""
      return [...document.querySelectorAll('.health-row')].map((row) =>
        ['.health-label', '.health-message', '.health-badge'].map((part) => row.querySelector(part).textContent));""")


@test
def the_settings_screen_lists_printers_and_checks_them_against_the_virtual_printer(display):
    folder = os.path.join(display.root, "settings")
    queues = {"Front_Counter": "socket://127.0.0.1:9", "Kitchen_USB": "usb://Zorvu/Kitchen"}
    with closed_port() as kds_port, virtual_printer(os.path.join(folder, "prints")) as port, backoffice() as origin, \
            cups_scheduler(os.path.join(folder, "cups"), queues, default="Front_Counter") as cups, \
            bridge(display, "settings", {"CUPS_SERVER": cups, "XDG_DATA_HOME": os.path.join(folder, "data")}) as b:
        d = b.driver
        # The restaurant profile (as the back office's own settings say): the drawer and the kitchen device in use.
        signed_in_terminal(d, origin, {"pos-settings": {
            "businessProfile": "restaurant",
            "printer": {"transport": "network", "networkHost": "127.0.0.1", "networkPort": port},
            "kdsHardware": {"transport": "network", "networkHost": "127.0.0.1", "networkPort": kds_port}}})
        d.navigate("zorvu://pos/settings")
        lines = []

        def two_printers_detected():
            lines[:] = [t for t in d.texts("//p") if t.endswith("detected") or t.startswith("Scanning")]
            return any(re.fullmatch(r"2 printer\(s\) · \d+ serial port\(s\) detected", t) for t in lines)

        try:
            wait_for(two_printers_detected, what="the detection line", timeout=30)
        except AssertionError:
            toasts = d.texts("//li[@data-sonner-toast]")
            raise AssertionError(f"detection line {lines!r}, toasts {toasts!r}") from None

        d.click("//button[normalize-space()='Test connections']")
        rows = wait_for(lambda: health_rows(d), what="the health report", timeout=30)
        expect(len(rows), 3, f"health rows {rows!r}")
        expect(rows[0], ["Printer", f"127.0.0.1:{port} reachable - TCP connection established", "OK"], "printer row")
        expect(rows[1], ["Cash drawer", "Drawer shares printer connection", "OK"], "drawer row")
        expect(rows[2][0::2], ["KDS display", "Unreachable"], "kitchen device row")
        expect(rows[2][1].startswith(f"Cannot connect to 127.0.0.1:{kds_port}: "), True, f"kds message {rows[2]!r}")
        d.script("document.querySelector('.health-list').scrollIntoView({block: 'center'})")
        d.screenshot(os.path.join(OUT, "settings-network.png"))

        # The spooler's printers, as the listing offers them, then checked through the spooler.
        select_option(d, "Printer & Cash Drawer", "Transport", "Windows Spooler")
        printers = d.texts(in_section("Printer & Cash Drawer",
                                      "//select[@id=//label[normalize-space()='Windows printer name']/@for]/option"))
        expect(printers[:2], ["Front_Counter (default) - Network", "Kitchen_USB - USB"], "printer entries")
        select_option(d, "Printer & Cash Drawer", "Windows printer name", "Front_Counter")
        d.click("//button[normalize-space()='Test connections']")
        wait_for(lambda: (health_rows(d) or [[None]])[0][1:] == ["Windows printer 'Front_Counter' accessible", "OK"],
                 what="the spooler printer's row", timeout=30)
        stored = d.script("return JSON.parse(localStorage.getItem('pos-settings')).state.printer")
        expect((stored["transport"], stored["name"]), ("windows", "Front_Counter"), "stored printer")
        d.script("document.querySelector('.health-list').scrollIntoView({block: 'center'})")
        d.screenshot(os.path.join(OUT, "settings-spooler.png"))
        d.script("localStorage.clear(); document.cookie = 'token=; max-age=0; path=/';")


def body_text(driver):
    return driver.script("return document.body ? document.body.innerText : ''")


def wait_for_text(driver, text, what, timeout=30):
    wait_for(lambda: text in body_text(driver), what=what, timeout=timeout)


@test
def the_first_run_goes_from_empty_storage_to_the_product_grid_by_the_screens(display):
    # Storage of its own: nothing of another test's, nothing planted.
    data = os.path.join(display.root, "first-run-data")
    with backoffice() as origin, bridge(display, "first-run", {"XDG_DATA_HOME": data}) as b:
        d = b.driver
        wait_for_text(d, "Connect this terminal", "the server choice")
        expect(d.script("return [localStorage.length, document.cookie]"), [0, ""], "storage at the start")
        d.click("//button[contains(normalize-space(), 'Self-hosted server')]")
        d.type("//input[@id='server-url']", origin)
        d.click("//button[normalize-space()='Continue']")

        # The server's own sign-in page, in the program's window.
        wait_for(lambda: d.url() == f"{origin}/signin?redirect=pos", what="the sign-in page", timeout=30)
        d.type("//input[@name='email']", "owner@harbourlane.test")
        d.type("//input[@name='password']", "harbour-lane")
        d.click("//button[normalize-space()='Sign in']")

        # The back office returns to zorvu://pos with the token in the fragment; the window takes
        # it into the cookie jar and the setup wizard follows.
        wait_for(lambda: d.url() == "zorvu://pos/", what="the return to the app", timeout=30)
        wait_for_text(d, "Register 1", "the setup wizard")
        expect(d.script("return location.hash"), "", "fragment dropped")
        token = d.script("return document.cookie.split('; ').find((c) => c.startsWith('token='))")[len("token="):]
        expect(len(token.split(".")), 3, f"account token {token!r}")
        me = wait_for(lambda: [e for e in journal(origin) if e["path"] == "/business/me"], what="the account lookup")
        expect((me[0]["authorization"], me[0]["status"]), (f"Bearer {token}", 200), "account lookup")

        d.click("//button[contains(normalize-space(), 'Register 1')]")
        d.click("//button[contains(normalize-space(), 'Maya Okafor')]")
        for digit in "4321":
            d.click(f"//button[normalize-space()='{digit}']")
        wait_for(lambda: d.elements("//section[@aria-label='Catalogue']//*[contains(normalize-space(), 'Flat White')]"),
                 what="the product grid", timeout=30)
        d.screenshot(os.path.join(OUT, "first-run-grid.png"))
        expect(d.url(), "zorvu://pos/", "terminal address")
        # The realtime socket carries the token in its address (kept out of the journal): the
        # back office took it when it let the socket open.
        unsigned = [(e["path"], e["status"]) for e in journal(origin) if e["path"].startswith("/pos/")
                    and e["authorization"] != f"Bearer {token}" and (e["path"], e["status"]) != ("/pos/ws", 101)]
        expect(unsigned, [], "calls without the account token")


# --- the sign-in road --------------------------------------------------------------------


@contextlib.contextmanager
def self_hosted_server(auth=None, signin_goes_to=None):
    """A self-hosted server as far as the server choice asks: its runtime configuration names
    `auth` (else its own /signin) as the sign-in address, whose page redirects to
    `signin_goes_to`; /elsewhere is a page of its own. Yields its origin."""

    class Handler(http.server.BaseHTTPRequestHandler):
        def reply(self, status, content_type, body, headers=()):
            self.send_response(status)
            for name, value in (("Content-Type", content_type), ("Content-Length", str(len(body))), *headers):
                self.send_header(name, value)
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            own = f"http://127.0.0.1:{self.server.server_address[1]}"
            if self.path == "/runtime-config":
                body = json.dumps({"urls": {"auth": auth or f"{own}/signin"}}).encode()
                self.reply(200, "application/json", body, [("Access-Control-Allow-Origin", "*")])
            elif self.path == "/signin?redirect=pos" and signin_goes_to:
                self.reply(303, "text/plain", b"", [("Location", signin_goes_to)])
            else:
                self.reply(200 if self.path == "/elsewhere" else 404, "text/html",
                           b"<!doctype html><title>elsewhere</title><p>elsewhere")

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}"
    finally:
        server.shutdown()
        server.server_close()


def never_blank(display, name):
    """A picture of the screen; a window of one colour is a blank window."""
    shot = os.path.join(OUT, f"{name}.png")
    display.screenshot(shot)
    colours = display.colours(shot)
    if colours <= 1:
        raise AssertionError(f"a blank window ({shot}: {colours} colour)")


def shows_without_a_blank(display, d, text, name, timeout=60):
    """Waits for the text, taking pictures of the screen all along: none may be blank."""
    shots = iter(range(1_000_000))

    def shown():
        never_blank(display, f"{name}-{next(shots)}")
        return text in body_text(d)
    wait_for(shown, timeout=timeout, interval=0.5, what=f"{text!r} ({name})")


@test
def a_sign_in_that_does_not_open_says_so_with_both_ways_on_and_leads_back_to_the_server_choice(display):
    data = os.path.join(display.root, "sign-in-road-data")
    with contextlib.ExitStack() as stack:
        other = stack.enter_context(self_hosted_server())
        dead = stack.enter_context(closed_port())
        cases = [
            # (what, its server, what the window shows, what the shell logs)
            ("a redirect to another origin", stack.enter_context(self_hosted_server(signin_goes_to=f"{other}/elsewhere")),
             "did not open", f"zorvu-pos: refused to take the window to {other}\n"),
            ("a redirect to a file", stack.enter_context(self_hosted_server(signin_goes_to="file:///etc/hostname")),
             None, None),
            ("no answer", stack.enter_context(self_hosted_server(auth=f"http://127.0.0.1:{dead}/signin")),
             "could not be reached", None),
        ]
        b = stack.enter_context(bridge(display, "sign-in-road", {"XDG_DATA_HOME": data}))
        d = b.driver
        # The road starts at the server choice, once the screen's picture shows it (the first
        # picture taken of a new window can be empty): from there on, no picture may be blank.
        wait_for_text(d, "Connect this terminal", "the server choice")
        start = os.path.join(OUT, "sign-in-road-start.png")
        wait_for(lambda: display.screenshot(start) or display.colours(start) > 16, what="the server choice painted")
        d.click("//button[contains(normalize-space(), 'Self-hosted server')]")
        for n, (what, server, failure, refusal) in enumerate(cases):
            field = "//input[@id='server-url']"
            d.call("POST", f"/session/{d.session}/element/{d.elements(field)[0]}/clear", {})
            d.type(field, server)
            expect(d.script("return document.getElementById('server-url').value"), server, f"the address for {what}")
            d.click("//button[normalize-space()='Continue']")
            # The window may be anywhere on the road meanwhile, but never blank.
            shows_without_a_blank(display, d, "Change the server", f"sign-in-road-{n}")
            expect(d.url(), "zorvu://pos/", f"the window's address after {what}")
            alert = d.texts("//*[@role='alert']")
            expected = f"The sign-in page for {server} {failure}." if failure else f"The sign-in page for {server} "
            # A refused navigation away brings the app back without a token, which says so too.
            back = f"The sign-in for {server} did not finish."
            expect(any(expected in text or back in text for text in alert), True, f"the failure after {what}: {alert!r}")
            expect(len(d.elements("//button[normalize-space()='Try again']")), 1, f"Try again after {what}")
            if refusal:
                expect(refusal in b.log(), True, f"the shell's refusal after {what}")
            d.screenshot(os.path.join(OUT, f"sign-in-road-{n}-failure.png"))
            d.click("//button[normalize-space()='Change the server']")
            shows_without_a_blank(display, d, "Connect this terminal", f"sign-in-road-{n}-back")
            expect(d.script("return document.getElementById('server-url').value"), f"{server}/",
                   f"the last address, to start from, after {what}")


def send_to_kitchen(origin, lines):
    """An order of the named dishes, sent to the kitchen through the back office's own routes."""
    token = account_token(origin)

    def call(method, path, body=None):
        request = urllib.request.Request(f"{origin}{path}", method=method, data=None if body is None else json.dumps(body).encode(),
                                         headers={"authorization": f"Bearer {token}", "content-type": "application/json"})
        with urllib.request.urlopen(request, timeout=10) as reply:
            return json.loads(reply.read())

    menu = call("GET", "/pos/menu-items")["items"]
    items = [{"menu_item_id": next(m["id"] for m in menu if m["name"] == name), "quantity": quantity} for name, quantity in lines]
    order = call("POST", "/pos/orders", {"location_id": 1, "type": "dine_in", "items": items})
    call("POST", f"/pos/orders/{order['id']}/send-to-kitchen")
    return order


@test
def the_kitchen_display_sends_each_ticket_once_however_often_it_opens(display):
    folder = os.path.join(display.root, "kds-once")
    tickets = os.path.join(folder, "tickets")
    data = os.path.join(folder, "data")
    kds_settings = {"pos-settings": {
        "businessProfile": "restaurant", "features": {"kitchenDisplay": True},
        "kdsHardware": {"transport": "network", "networkHost": "127.0.0.1", "networkPort": None}}}

    def received():
        return sorted(name for name in os.listdir(tickets)) if os.path.isdir(tickets) else []

    def reload_seen(origin, before):
        return wait_for(lambda: (n := len([e for e in journal(origin) if e["path"] == "/pos/kds/orders"])) > before and n,
                        what="the tickets loaded again", timeout=30)

    def shown(d):
        wait_for(lambda: len(d.elements("//article")) == 2, what="the two tickets on screen", timeout=30)

    with virtual_printer(tickets, kds=True) as port, backoffice() as origin:
        kds_settings["pos-settings"]["kdsHardware"]["networkPort"] = port
        send_to_kitchen(origin, [("Club Sandwich", 1), ("Flat White", 2)])
        with bridge(display, "kds-once", {"XDG_DATA_HOME": data}) as b:
            d = b.driver
            signed_in_terminal(d, origin, kds_settings)
            # As a terminal that was signed in before: its account restored before the kitchen opens.
            d.navigate("zorvu://pos/")
            wait_for(lambda: [e for e in journal(origin) if e["path"] == "/business/me" and e["status"] == 200],
                     what="the account restore", timeout=30)
            d.navigate("zorvu://pos/kds")
            shown(d)
            wait_for(lambda: len(received()) == 2, what="the two tickets at the kitchen display", timeout=30)
            loads = reload_seen(origin, 0)
            # Away and back, as a cook would: nothing is sent again.
            d.navigate("zorvu://pos/")
            d.navigate("zorvu://pos/kds")
            shown(d)
            loads = reload_seen(origin, loads)
            expect(len(received()), 2, f"tickets received after reopening: {received()!r}")
        # The program restarted on the same storage.
        with bridge(display, "kds-once-restart", {"XDG_DATA_HOME": data}) as b:
            d = b.driver
            d.navigate("zorvu://pos/kds")
            shown(d)
            reload_seen(origin, loads)
            expect(len(received()), 2, f"tickets received after a restart: {received()!r}")


@test
def a_start_after_the_auto_logout_minutes_asks_for_the_pin_first(display):
    """The operator's last input is kept with the page's storage; the clock is moved on by setting
    that instant back past the auto-logout minutes while the program is closed."""
    data = os.path.join(display.root, "auto-logout", "data")
    catalogue = "//section[@aria-label='Catalogue']//*[normalize-space()='Espresso']"
    last_input = "return Number(localStorage.getItem('pos-last-input'))"
    with backoffice() as origin:
        with bridge(display, "auto-logout", {"XDG_DATA_HOME": data}) as b:
            d = b.driver
            signed_in_terminal(d, origin, {"pos-settings": {"autoLogoutMinutes": 5}})
            d.navigate("zorvu://pos/")
            wait_for(lambda: d.elements(catalogue), what="the product grid", timeout=30)
            before = d.script("return Date.now()")
            d.click(f"({catalogue})[1]")
            wait_for(lambda: d.script(last_input) >= before, what="the input on record")
        # Closed and started again within the minutes: the operator is still signed in.
        with bridge(display, "auto-logout-soon", {"XDG_DATA_HOME": data}) as b:
            d = b.driver
            d.navigate("zorvu://pos/")
            wait_for(lambda: d.elements(catalogue), what="the product grid after a quick restart", timeout=30)
            # Five minutes and a second later, by the page's clock.
            d.script("localStorage.setItem('pos-last-input', String(Date.now() - 5 * 60000 - 1000))")
        with bridge(display, "auto-logout-late", {"XDG_DATA_HOME": data}) as b:
            d = b.driver
            d.navigate("zorvu://pos/")
            wait_for_text(d, "Who's working?", "the PIN sign-in first")
            expect(d.elements(catalogue), [], "the product grid before a PIN")
            session = d.script("return JSON.parse(localStorage.getItem('employee-session')).state")
            expect((session["isActive"], session["employee"]), (False, None), "the stored employee session")


@contextlib.contextmanager
def late_kitchen_device():
    """A loopback kitchen display that refuses connections (bound, not listening) until its
    listen() is called; then it keeps what each connection sent, in order."""
    received = []
    stop = threading.Event()
    device = socket.socket()
    device.bind(("127.0.0.1", 0))
    device.settimeout(0.2)

    def serve():
        while not stop.is_set():
            try:
                conn, _ = device.accept()
            except (socket.timeout, OSError):
                continue
            with conn:
                conn.settimeout(10)
                chunks = []
                try:
                    while chunk := conn.recv(65536):
                        chunks.append(chunk)
                except OSError:
                    pass
                received.append(b"".join(chunks))

    worker = threading.Thread(target=serve, daemon=True)

    def listen():
        device.listen()
        worker.start()

    try:
        yield device.getsockname()[1], listen, received
    finally:
        stop.set()
        if worker.is_alive():
            worker.join(timeout=10)
        device.close()


@test
def a_ticket_the_kitchen_device_refused_is_shown_not_sent_and_arrives_once_it_listens(display):
    data = os.path.join(display.root, "kds-refused", "data")
    unsent = "Not sent to the kitchen display"
    with late_kitchen_device() as (port, listen, received), backoffice() as origin:
        settings = {"pos-settings": {
            "businessProfile": "restaurant", "features": {"kitchenDisplay": True},
            "kdsHardware": {"transport": "network", "networkHost": "127.0.0.1", "networkPort": port}}}
        order = send_to_kitchen(origin, [("Club Sandwich", 1)])
        with bridge(display, "kds-refused", {"XDG_DATA_HOME": data}) as b:
            d = b.driver
            signed_in_terminal(d, origin, settings)
            d.navigate("zorvu://pos/")
            wait_for(lambda: [e for e in journal(origin) if e["path"] == "/business/me" and e["status"] == 200],
                     what="the account restore", timeout=30)
            d.navigate("zorvu://pos/kds")
            wait_for_text(d, unsent, "the refused ticket shown as not sent")
            expect(bool(d.elements("//article//button[normalize-space()='Send again']")), True, "a way to send it again")
            expect(received, [], "tickets at a device that refuses")
            d.screenshot(os.path.join(OUT, "kds-not-sent.png"))
            # The device comes up: the retry delivers the ticket, and the mark goes.
            listen()
            wait_for(lambda: received, what="the ticket at the kitchen device", timeout=90)
            wait_for(lambda: unsent not in body_text(d), what="the not-sent mark gone", timeout=30)
            expect(order["order_number"].encode() in received[0] and b"Club Sandwich" in received[0], True,
                   f"the ticket's text {received[0][:200]!r}")
            # Away and back: the ticket the device took is not sent again.
            before = len([e for e in journal(origin) if e["path"] == "/pos/kds/orders"])
            d.navigate("zorvu://pos/")
            d.navigate("zorvu://pos/kds")
            wait_for(lambda: len([e for e in journal(origin) if e["path"] == "/pos/kds/orders"]) > before,
                     what="the tickets loaded again", timeout=30)
            wait_for(lambda: d.elements("//article"), what="the ticket on screen again", timeout=30)
            expect(len(received), 1, "tickets at the kitchen device after reopening")


# A test still running after this is stuck: it is stopped where it stands, its own clean-up
# (closing the program, the driver and the peers) runs, and the suite goes on with the next.
TEST_BOUND_S = 600


class TestTimedOut(Exception):
    pass


def _out_of_time(_signum, _frame):
    raise TestTimedOut(f"still running after {TEST_BOUND_S} s")


def main():
    passed = failed = 0
    signal.signal(signal.SIGALRM, _out_of_time)
    # ZORVU_WINDOW_TESTS="name other" runs only those (while working on one).
    wanted = os.environ.get("ZORVU_WINDOW_TESTS", "").split()
    display = Display()
    try:
        for fn in [t for t in TESTS if not wanted or t.__name__ in wanted]:
            started = time.monotonic()
            signal.alarm(TEST_BOUND_S)
            try:
                fn(display) if fn.__code__.co_argcount else fn()
                passed += 1
                print(f"ok   {fn.__name__} ({time.monotonic() - started:.1f} s)", flush=True)
            except Exception:
                failed += 1
                print(f"FAIL {fn.__name__}\n{traceback.format_exc()}", flush=True)
            finally:
                signal.alarm(0)
    finally:
        display.close()
    print(f"window: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
