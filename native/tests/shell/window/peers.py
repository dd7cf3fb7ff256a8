"""Loopback peers of the window suite: the stand-in back office and a private CUPS scheduler.
Each lives in its own temporary folder and listens only on loopback or its own socket."""
import base64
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


def _run(*command, cwd=None):
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


@contextlib.contextmanager
def release_server(folder, version, package, platform):
    """A release server as the updater meets it: `openssl s_server` on loopback with a test
    certificate authority and a minisign key made here, serving a description of `version` whose
    package (bytes) is signed as the release tooling signs it. Yields the program's environment."""
    www = os.path.join(folder, "www")
    os.makedirs(www)
    ca_key, ca, key, csr, cert, ext = (os.path.join(folder, n) for n in
                                       ("ca.key", "ca.pem", "server.key", "server.csr", "server.pem", "server.ext"))
    with open(ext, "w") as out:
        out.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"]
    _run("openssl", "req", "-x509", *ec, "-keyout", ca_key, "-out", ca, "-days", "2", "-subj", "/CN=zorvu-test-ca")
    _run("openssl", "req", *ec, "-keyout", key, "-out", csr, "-subj", "/CN=127.0.0.1")
    _run("openssl", "x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial", "-out", cert,
         "-days", "2", "-extfile", ext)
    secret, public = os.path.join(folder, "release.key"), os.path.join(folder, "release.pub")
    _run("minisign", "-G", "-W", "-s", secret, "-p", public)
    package_file = os.path.join(folder, "zorvu-pos")
    with open(package_file, "wb") as out:
        out.write(package)
    _run("minisign", "-S", "-s", secret, "-m", package_file, "-t", f"zorvu-pos {version} {platform}")
    with open(package_file + ".minisig", "rb") as signature, open(public, "rb") as key_file:
        signature_text, key_text = signature.read(), key_file.read()

    server = subprocess.Popen(["openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", cert, "-key", key, "-HTTP"],
                              cwd=www, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True)
    try:
        port = None
        for line in server.stdout:
            match = re.match(r"ACCEPT 127\.0\.0\.1:(\d+)", line)
            if match:
                port = int(match.group(1))
                break
        if not port:
            raise RuntimeError("openssl s_server did not start")

        def serve(name, body, kind="application/octet-stream"):
            with open(os.path.join(www, name), "wb") as out:
                out.write(f"HTTP/1.0 200 OK\r\nContent-Type: {kind}\r\nContent-Length: {len(body)}\r\n\r\n".encode())
                out.write(body)

        base = f"https://127.0.0.1:{port}"
        serve("zorvu-pos", package)
        serve("latest.json", json.dumps({"version": version, "notes": "n", "platforms": {platform: {
            "url": f"{base}/zorvu-pos", "signature": base64.b64encode(signature_text).decode(),
            "size": len(package)}}}).encode(), "application/json")
        yield {"ZORVU_TEST_UPDATER_ENDPOINT": f"{base}/latest.json", "ZORVU_TEST_UPDATER_CA_FILE": ca,
               "ZORVU_TEST_UPDATER_PUBKEY": base64.b64encode(key_text).decode()}
    finally:
        server.terminate()
        server.wait(timeout=10)
