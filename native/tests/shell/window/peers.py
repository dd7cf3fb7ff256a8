"""Loopback peers of the window suite: the stand-in back office and a private CUPS scheduler.
Each lives in its own temporary folder and listens only on loopback or its own socket."""
import contextlib
import json
import os
import re
import socket
import subprocess
import time
import urllib.request

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "../../../.."))


@contextlib.contextmanager
def backoffice():
    """The stand-in back office on a free loopback port, returning signed-in accounts to the
    program's own address; yields its origin."""
    server = subprocess.Popen([os.path.join(ROOT, "tools/backoffice/bin/backoffice"), "--port", "0",
                               "--desktop-return", "zorvu://pos/"],
                              stdout=subprocess.PIPE, text=True)
    try:
        line = server.stdout.readline()
        match = re.search(r"listening on (http://127\.0\.0\.1:\d+)", line)
        if not match:
            raise RuntimeError(f"the back office did not start: {line!r}")
        yield match.group(1)
    finally:
        server.terminate()
        server.wait(timeout=10)


def journal(origin):
    """What the back office received, oldest first."""
    with urllib.request.urlopen(f"{origin}/_control/journal", timeout=10) as reply:
        return json.loads(reply.read())


def account_token(origin, email="owner@harbourlane.test"):
    with urllib.request.urlopen(f"{origin}/_control/token?email={email}", timeout=10) as reply:
        return json.loads(reply.read())["token"]


def _accepts(path):
    with socket.socket(socket.AF_UNIX) as s:
        try:
            s.connect(path)
            return True
        except OSError:
            return False


@contextlib.contextmanager
def cups_scheduler(root, queues, default=None):
    """A private cupsd on its own socket with raw queues {name: device URI}; yields the socket
    path, to be given to the program as CUPS_SERVER."""
    for sub in ("spool", "cache", "state", "tmp", "log", "lib/backend"):
        os.makedirs(os.path.join(root, sub), exist_ok=True)
    os.chmod(root, 0o755)
    # The scheduler's helpers, and a do-nothing backend per scheme (these queues never print).
    for helper in ("daemon", "notifier"):
        os.symlink(f"/usr/lib/cups/{helper}", os.path.join(root, "lib", helper))
    for scheme in {uri.split(":", 1)[0] for uri in queues.values()}:
        backend = os.path.join(root, "lib/backend", scheme)
        with open(backend, "w") as out:
            out.write("#!/bin/sh\nexit 0\n")
        os.chmod(backend, 0o755)
    sock = os.path.join(root, "cups.sock")
    files = [f"ServerRoot {root}", f"RequestRoot {root}/spool", f"CacheDir {root}/cache", f"StateDir {root}/state",
             f"TempDir {root}/tmp", f"ServerBin {root}/lib", f"AccessLog {root}/log/access_log",
             f"ErrorLog {root}/log/error_log", f"PageLog {root}/log/page_log"]
    if os.geteuid() == 0:
        files += ["User lp", "Group lp"]
    with open(os.path.join(root, "cups-files.conf"), "w") as out:
        out.write("\n".join(files) + "\n")
    with open(os.path.join(root, "cupsd.conf"), "w") as out:
        out.write(f"Listen {sock}\nBrowsing Off\nDefaultAuthType None\nWebInterface No\nLogLevel warn\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n")
    server = subprocess.Popen(["/usr/sbin/cupsd", "-f", "-c", f"{root}/cupsd.conf", "-s", f"{root}/cups-files.conf"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 15
        while not _accepts(sock):
            if time.monotonic() > deadline or server.poll() is not None:
                raise RuntimeError("cupsd did not start")
            time.sleep(0.05)
        env = dict(os.environ, CUPS_SERVER=sock)
        for name, uri in queues.items():
            subprocess.run(["/usr/sbin/lpadmin", "-p", name, "-E", "-v", uri, "-m", "raw"], env=env, check=True,
                           capture_output=True)
        if default:
            subprocess.run(["/usr/sbin/lpadmin", "-d", default], env=env, check=True, capture_output=True)
        yield sock
    finally:
        server.terminate()
        server.wait(timeout=10)
