#!/usr/bin/env python3
"""What the program's preview server pays for listings and for sockets from one
address, with the user's defaults: "halvora -s SITE" on a virtual display, in a
fresh home, so the server is local-only and every client is 127.0.0.1.

Listings: a folder of N files (a tour's tile folder) listed by C clients at
once; each row gives the time until every page came whole, and the growth of
the program's resident memory over the row (sampled every 20 ms) beside the
bound: the listings' budget (64 MiB) and 1 MiB a connection.

Sockets: K live-reload WebSockets from 127.0.0.1 held open (with the page's
Origin), then 20 page requests on each web listener (HTTPS too with --tls);
each row gives how many pages came back, the slowest page, and the growth of
memory beside 64 KiB a socket.

A row past its bound is flagged; the script exits with 1 when any is.

    run_cost_table.py <build folder> [--files 1000,10000,100000] [--clients 1,50,200]
                      [--sockets 0,256,1024,1280] [--tls] [--table FILE] [--kill-above MIB]
"""

import argparse
import base64
import os
import re
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

MIB = 1024 * 1024
LISTING_BUDGET = 64 * MIB
# A connection's own: what may wait unsent for its peer (256 KiB), the
# page's piece and the head's line buffer, its thread's stack.
PER_CONNECTION = MIB // 2
PER_SOCKET = 64 * 1024


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class Sampler:
    """The largest resident size of the process while it runs; past limit_kib
    (0: none) the process is stopped, so that a run cannot take the machine's
    memory from others."""

    limit_kib = 0

    def __init__(self, pid):
        self.pid, self.peak, self.stop = pid, rss_kib(pid), False
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        while not self.stop:
            try:
                self.peak = max(self.peak, rss_kib(self.pid))
            except OSError:
                return
            if Sampler.limit_kib and self.peak > Sampler.limit_kib:
                print(f"stopped: {self.peak // 1024} MiB resident", flush=True)
                os.kill(self.pid, signal.SIGKILL)
                return
            time.sleep(0.02)

    def end(self):
        self.stop = True
        self.thread.join()
        return self.peak


def start_program(build, work, tls):
    home = os.path.join(work, "home")
    site = os.path.join(work, "site")
    os.makedirs(site, exist_ok=True)
    with open(os.path.join(site, "index.html"), "w") as f:
        f.write("<html><head></head><body>page</body></html>")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config", XDG_DATA_HOME=home + "/.local/share",
               XDG_RUNTIME_DIR=work)
    if tls:
        ssl_dir = os.path.join(home, ".local/share/FernhollowSoftware/Halvora/sslserver")
        os.makedirs(ssl_dir)
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                        "/CN=localhost", "-keyout", ssl_dir + "/key.pem", "-out", ssl_dir + "/cert.pem"],
                       check=True, capture_output=True)
        os.chmod(ssl_dir + "/key.pem", 0o600)
        os.makedirs(home + "/.config/FernhollowSoftware", exist_ok=True)
        with open(home + "/.config/FernhollowSoftware/Halvora.conf", "w") as f:
            f.write("[webserver]\nenablessl=true\n")
    err = open(os.path.join(work, "err.txt"), "w")
    proc = subprocess.Popen(["xvfb-run", "-a", os.path.join(build, "src/app/halvora"), "-s", site],
                            env=env, stdout=subprocess.DEVNULL, stderr=err, start_new_session=True)
    text = ""
    for _ in range(600):
        time.sleep(0.1)
        text = open(os.path.join(work, "err.txt"), errors="replace").read()
        if "WebSocket listening on" in text and (not tls or "Ssl Listening on" in text):
            break
    time.sleep(1)
    http = int(re.search(r"Listening on [0-9.]+ (?:auto-)?port (\d+)", text).group(1))
    ws = int(re.search(r"WebSocket listening on [0-9.]+ port (\d+)", text).group(1))
    https = int(re.search(r"Ssl Listening on [0-9.]+ port (\d+)", text).group(1)) if tls else 0
    pid = int(subprocess.run(["pgrep", "-n", "-f", "src/app/halvora -s " + site], capture_output=True,
                             text=True).stdout.split()[0])
    return proc, pid, site, http, ws, https


def request(port, target, secure=False, timeout=120):
    """One GET on a new connection: (status, body length, Content-Length, seconds)."""
    started = time.monotonic()
    raw = socket.create_connection(("127.0.0.1", port), timeout=timeout)
    s = raw
    if secure:
        context = ssl.create_default_context()
        context.check_hostname = False
        context.verify_mode = ssl.CERT_NONE
        s = context.wrap_socket(raw, server_hostname="localhost")
    s.sendall(f"GET {target} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n\r\n".encode())
    data = b""
    try:
        while True:
            piece = s.recv(1 << 20)
            if not piece:
                break
            data += piece
    except OSError:
        pass
    s.close()
    head, _, body = data.partition(b"\r\n\r\n")
    status = int(head.split(b" ")[1]) if head.startswith(b"HTTP/") else 0
    length = re.search(rb"\r\nContent-Length: (\d+)", head)
    return status, len(body), int(length.group(1)) if length else -1, time.monotonic() - started


def prefix_of(http):
    """The served site's prefix, as the root index names it."""
    s = socket.create_connection(("127.0.0.1", http))
    s.sendall(f"GET / HTTP/1.1\r\nHost: 127.0.0.1:{http}\r\n\r\n".encode())
    data = b""
    while True:
        piece = s.recv(65536)
        if not piece:
            break
        data += piece
    return re.search(rb" - \(([^)]+)\)</li>", data).group(1).decode()


def listing_rows(pid, site, http, files, clients, out):
    prefix = prefix_of(http)
    flagged = False
    for n in files:
        folder = os.path.join(site, f"tiles_{n}")
        os.makedirs(folder, exist_ok=True)
        for i in range(n):
            open(os.path.join(folder, f"tile_{i % 7}_{i}.jpg"), "w").close()
        for c in clients:
            base = rss_kib(pid)
            sampler = Sampler(pid)
            results = [None] * c
            started = time.monotonic()

            def one(k):
                try:
                    results[k] = request(http, f"/{prefix}/tiles_{n}/")
                except OSError:
                    results[k] = (0, 0, -1, 0.0)

            threads = [threading.Thread(target=one, args=(k,)) for k in range(c)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            seconds = time.monotonic() - started
            peak = sampler.end()
            whole = sum(1 for r in results if r and r[0] == 200 and r[1] == r[2])
            growth = (peak - base) / 1024
            bound = (LISTING_BUDGET + c * PER_CONNECTION) / MIB
            bad = whole != c or growth > bound
            flagged |= bad
            out(f"listing  files {n:>7}  clients {c:>4}  whole {whole:>4}/{c:<4}  {seconds:7.2f} s  "
                f"memory +{growth:8.1f} MiB  bound {bound:6.0f} MiB{'  FLAGGED' if bad else ''}")
            if not os.path.exists(f"/proc/{pid}"):
                out("the program was stopped: no further rows")
                return True
        shutil.rmtree(folder)
    return flagged


def hold_websockets(ws, http, count):
    held = []
    for _ in range(count):
        try:
            s = socket.create_connection(("127.0.0.1", ws), timeout=10)
            key = base64.b64encode(os.urandom(16)).decode()
            s.sendall((f"GET / HTTP/1.1\r\nHost: 127.0.0.1:{ws}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                       f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n"
                       f"Origin: http://localhost:{http}\r\n\r\n").encode())
            held.append(s)
        except OSError:
            break
    opened = 0
    for s in held:
        try:
            if s.recv(4096).startswith(b"HTTP/1.1 101"):
                opened += 1
        except OSError:
            pass
    return held, opened


def socket_rows(pid, http, ws, https, counts, out):
    flagged = False
    prefix = prefix_of(http)
    for k in counts:
        base = rss_kib(pid)
        sampler = Sampler(pid)
        held, opened = hold_websockets(ws, http, k)
        line = f"sockets  held {opened:>5} of {k:<5}"
        bad = False
        for name, port, secure in [("http", http, False), ("https", https, True)]:
            if not port:
                continue
            answered, slowest = 0, 0.0
            for _ in range(20):
                try:
                    status, got, length, seconds = request(port, f"/{prefix}/index.html", secure, timeout=20)
                except OSError:
                    status, seconds = 0, 20.0
                answered += status == 200
                slowest = max(slowest, seconds)
            bad |= answered != 20
            line += f"  {name} {answered:>2}/20 slowest {slowest * 1000:6.0f} ms"
        peak = sampler.end()
        growth = (peak - base) / 1024
        bound = (4 * MIB + k * PER_SOCKET) / MIB
        bad |= growth > bound
        flagged |= bad
        out(line + f"  memory +{growth:6.1f} MiB  bound {bound:5.1f} MiB{'  FLAGGED' if bad else ''}")
        for s in held:
            s.close()
        time.sleep(2)
    return flagged


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--files", default="1000,10000,100000")
    parser.add_argument("--clients", default="1,50,200")
    parser.add_argument("--sockets", default="0,256,1024,1280")
    parser.add_argument("--tls", action="store_true")
    parser.add_argument("--table")
    parser.add_argument("--kill-above", type=int, default=12000, help="MiB resident at which the program is stopped")
    args = parser.parse_args()
    import resource
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    Sampler.limit_kib = args.kill_above * 1024
    work = tempfile.mkdtemp(prefix="halvora-costs-")
    lines = []

    def out(line):
        print(line, flush=True)
        lines.append(line)

    proc = None
    try:
        proc, pid, site, http, ws, https = start_program(os.path.abspath(args.build), work, args.tls)
        out(f"# halvora -s, local-only, every client 127.0.0.1; load {os.getloadavg()[0]:.1f}")
        flagged = socket_rows(pid, http, ws, https, [int(x) for x in args.sockets.split(",") if x], out)
        flagged |= listing_rows(pid, site, http, [int(x) for x in args.files.split(",") if x],
                                [int(x) for x in args.clients.split(",") if x], out)
    finally:
        if proc:
            os.killpg(proc.pid, signal.SIGTERM)
            proc.wait()
        shutil.rmtree(work, ignore_errors=True)
    if args.table:
        with open(args.table, "w") as f:
            f.write("\n".join(lines) + "\n")
    sys.exit(1 if flagged else 0)


if __name__ == "__main__":
    main()
