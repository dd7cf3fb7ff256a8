"""A loopback receipt printer that keeps, for each connection, its bytes and the wall-clock time
of the read that brought its last byte (time.time(), in ms: the page's Date.now() is on the same
clock). Connections are handed over in the order they close."""
import queue
import socket
import threading
import time


class Printer:
    def __init__(self):
        self.server = socket.create_server(("127.0.0.1", 0))
        self.port = self.server.getsockname()[1]
        self.received = queue.Queue()
        self.thread = threading.Thread(target=self._accept, daemon=True)
        self.thread.start()

    def _accept(self):
        while True:
            try:
                connection, _ = self.server.accept()
            except OSError:
                return
            threading.Thread(target=self._read, args=(connection,), daemon=True).start()

    def _read(self, connection):
        chunks, last = [], None
        with connection:
            connection.settimeout(30)
            try:
                while chunk := connection.recv(65536):
                    last = time.time() * 1000
                    chunks.append(chunk)
            except OSError:
                pass
        self.received.put((b"".join(chunks), last))

    def next(self, timeout=30):
        """(bytes, ms of the last byte) of the next connection to close."""
        try:
            return self.received.get(timeout=timeout)
        except queue.Empty:
            raise AssertionError("no receipt reached the printer") from None

    def close(self):
        # Shutting the socket down wakes the accepting thread; closing alone would not.
        try:
            self.server.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.server.close()
