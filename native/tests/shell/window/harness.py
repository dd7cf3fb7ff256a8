"""The real program under Xvfb with openbox, and a small W3C WebDriver client for
WebKitWebDriver. Every server binds to loopback and every display is private."""
import base64
import contextlib
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

SCREEN = (1920, 1200)


def wait_for(predicate, timeout=20.0, interval=0.1, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


class Display:
    """A private Xvfb display with openbox, and fresh XDG folders for the program."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="zorvu-shell-")
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = f":{number}"
        self.env = dict(os.environ)
        for variable in ("WAYLAND_DISPLAY", "WEBKIT_INSPECTOR_SERVER"):
            self.env.pop(variable, None)
        self.env.update(DISPLAY=self.name, HOME=self.root, XDG_DATA_HOME=f"{self.root}/data",
                        XDG_CACHE_HOME=f"{self.root}/cache", XDG_CONFIG_HOME=f"{self.root}/config",
                        XDG_RUNTIME_DIR=f"{self.root}/run", NO_AT_BRIDGE="1")
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Generous: on a loaded machine the window manager may take a minute to answer. A display
        # that never gets one is closed, not left running after the suite.
        try:
            wait_for(lambda: self.run(["wmctrl", "-m"]).returncode == 0, timeout=120, what="openbox")
        except BaseException:
            self.close()
            raise

    def run(self, argv):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True)

    def windows(self, title="Zorvu POS"):
        found = self.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"])
        return [int(w) for w in found.stdout.split()]

    def geometry(self, window):
        info = self.run(["xwininfo", "-id", str(window)]).stdout
        fields = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
        return int(fields["Width"]), int(fields["Height"])

    def prop(self, window, name):
        return self.run(["xprop", "-id", str(window), name]).stdout.strip()

    def screenshot(self, path):
        self.run(["import", "-window", "root", path])

    def colours(self, path):
        """How many distinct colours the picture holds (0 when it cannot be read)."""
        counted = self.run(["identify", "-format", "%k", path]).stdout.strip()
        return int(counted) if counted.isdigit() else 0

    def close(self):
        for process in (self.wm, self.xvfb):
            process.terminate()
            with contextlib.suppress(subprocess.TimeoutExpired):
                process.wait(timeout=5)
            if process.poll() is None:
                process.kill()
        shutil.rmtree(self.root, ignore_errors=True)


@contextlib.contextmanager
def closed_port():
    """A loopback port that refuses connections while the block runs: bound, never listening, so
    nothing else can take it meanwhile."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        yield s.getsockname()[1]


def _unused_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def _socket_inodes(pid):
    """The inodes of the sockets the process holds open."""
    found = set()
    with contextlib.suppress(OSError):
        for fd in os.listdir(f"/proc/{pid}/fd"):
            with contextlib.suppress(OSError):
                target = os.readlink(f"/proc/{pid}/fd/{fd}")
                if target.startswith("socket:["):
                    found.add(target[8:-1])
    return found


def _listens_on(pid, port):
    """Whether the process itself holds the socket listening on 127.0.0.1:port."""
    with open("/proc/net/tcp") as table:
        rows = [line.split() for line in table.readlines()[1:]]
    inodes = {row[9] for row in rows if row[1] == f"0100007F:{port:04X}" and row[3] == "0A"}
    return bool(inodes & _socket_inodes(pid))


class WebDriver:
    """WebKitWebDriver on a loopback port, with one session on the given program."""

    def __init__(self, display, program, log_path, env=None):
        self.log = open(log_path, "w")
        # The driver takes a port number, not a socket: the port may be taken between choosing it
        # and the driver binding it. Then the driver ends, and another port is tried.
        for _ in range(5):
            self.port = _unused_port()
            # The program inherits the driver's environment (extra variables such as CUPS_SERVER).
            self.driver = subprocess.Popen(["WebKitWebDriver", f"--port={self.port}", "--host=127.0.0.1"],
                                           env={**display.env, **(env or {})}, stdout=self.log,
                                           stderr=subprocess.STDOUT)
            if wait_for(self._listening_or_ended, timeout=60, what="WebKitWebDriver to listen") == "listening":
                break
        else:
            raise AssertionError("WebKitWebDriver found no free port")
        self.base = f"http://127.0.0.1:{self.port}"
        wait_for(self._ready, what="WebKitWebDriver")
        caps = {"capabilities": {"alwaysMatch": {"webkitgtk:browserOptions": {"binary": program, "args": []}}}}
        self.session = self.call("POST", "/session", caps)["sessionId"]

    def _listening_or_ended(self):
        if self.driver.poll() is not None:
            return "ended"
        return _listens_on(self.driver.pid, self.port) and "listening"

    def _ready(self):
        try:
            return self.call("GET", "/status").get("ready")
        except (urllib.error.URLError, ConnectionError):
            return False

    def call(self, method, path, body=None, timeout=30):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                return json.loads(response.read() or b"{}").get("value")
        except urllib.error.HTTPError as error:
            raise AssertionError(f"WebDriver {method} {path}: {error.read().decode()}") from None

    def script(self, source, *args):
        return self.call("POST", f"/session/{self.session}/execute/sync", {"script": source, "args": list(args)})

    def async_script(self, source, *args):
        """`source` ends by calling done(value)."""
        wrapped = "const done = arguments[arguments.length - 1];\n" + source
        return self.call("POST", f"/session/{self.session}/execute/async", {"script": wrapped, "args": list(args)})

    def navigate(self, url):
        self.call("POST", f"/session/{self.session}/url", {"url": url})
        # The driver can answer while the engine is still telling it the last document went; a
        # script run meanwhile is then dropped "before the unload event". One that completes in
        # the loaded document shows the news has come.
        wait_for(self._loaded, what=f"the document at {url} loaded")

    def _loaded(self):
        try:
            return self.script("return document.readyState") == "complete"
        except AssertionError:
            return False

    def elements(self, xpath):
        found = self.call("POST", f"/session/{self.session}/elements", {"using": "xpath", "value": xpath})
        return [next(iter(element.values())) for element in found]

    def click(self, xpath):
        """Clicks the one element the path names, as a pointer would (an option gets selected)."""
        found = wait_for(lambda: self.elements(xpath), what=xpath)
        self.call("POST", f"/session/{self.session}/element/{found[0]}/click", {})

    def type(self, xpath, text):
        """Types into the one field the path names, key by key."""
        found = wait_for(lambda: self.elements(xpath), what=xpath)
        self.call("POST", f"/session/{self.session}/element/{found[0]}/value", {"text": text})

    def texts(self, xpath):
        return [self.call("GET", f"/session/{self.session}/element/{e}/text") for e in self.elements(xpath)]

    def screenshot(self, path):
        with open(path, "wb") as out:
            out.write(base64.b64decode(self.call("GET", f"/session/{self.session}/screenshot")))

    def url(self):
        return self.call("GET", f"/session/{self.session}/url")

    def quit(self):
        with contextlib.suppress(Exception):
            self.call("DELETE", f"/session/{self.session}", timeout=10)
        self.driver.terminate()
        with contextlib.suppress(subprocess.TimeoutExpired):
            self.driver.wait(timeout=5)
        if self.driver.poll() is None:
            self.driver.kill()
        self.log.close()
