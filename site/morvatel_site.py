#!/usr/bin/env python3
"""The stand-in web site of Morvatel Dominoes 3D (see --help)."""
import argparse
import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import traceback
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import accounts as accounts_module  # noqa: E402
import content  # noqa: E402
import helptext  # noqa: E402
from lobby import Lobby  # noqa: E402
from pages import Pages, from_own_pages  # noqa: E402

CONTENT_TYPES = {".zip": "application/zip", ".jpg": "image/jpeg", ".jpeg": "image/jpeg",
                 ".html": "text/html; charset=utf-8", ".txt": "text/plain"}
SECRET = re.compile(r"((?:wpassword|pw|pass)=)[^&\s\"]*")


def first_values(query, encoding):
    values = {}
    for key, value in urllib.parse.parse_qsl(query, keep_blank_values=True,
                                             encoding=encoding, errors="replace"):
        values.setdefault(key, value)
    return values


def page_values(query):
    """The site speaks Latin-1 only: every escape is one byte, so a UTF-8 "%C3%A9" is the
    two characters it names, as a real site of the programs would read it."""
    return first_values(query, "latin-1")


def files_path(root, tail):
    """The file under root that the tail of a files/ address names, or None when the name
    is refused or leads out of root."""
    try:
        name = urllib.parse.unquote(tail, encoding="latin-1", errors="strict")
    except UnicodeDecodeError:
        return None
    parts = name.split("/")
    if any(p in ("", ".", "..") or "\\" in p or "\x00" in p for p in parts):
        return None
    real_root = os.path.realpath(root)
    real = os.path.realpath(os.path.join(real_root, *parts))
    if not real.startswith(real_root + os.sep):
        return None
    return real


class Handler(BaseHTTPRequestHandler):
    server_version = "MorvatelSite/1.0"
    timeout = 15  # a client that sends nothing does not hold its thread for ever

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def do_POST(self):
        self.answer(with_body=True, posted=True)

    def answer(self, with_body, posted=False):
        self.with_body, self.posted = with_body, posted
        try:
            self.route()
        except (BrokenPipeError, ConnectionResetError):
            pass
        except Exception:  # never let one request take the site down
            traceback.print_exc(file=sys.stderr)
            try:
                self.send_text(500, "*rj:er", "text/plain")
            except Exception:
                pass

    def route(self):
        raw = self.path
        if not raw.startswith("/"):  # the absolute form a proxy may pass on
            split = urllib.parse.urlsplit(raw)
            raw = split.path + ("?" + split.query if split.query else "")
        path, _, query = raw.partition("?")
        path = "/" + path.lstrip("/")  # a base address ending in "/" + "/us/..." gives "//us/..."
        site = self.server.site
        if self.posted and path != "/red/index.php":
            return self.send_text(405, "POST only to red/index.php", "text/plain")
        if path == "/all/page0.php":
            if not self.with_body:  # a request that changes the lobby needs its answer read
                return self.send_text(405, "GET only", "text/plain")
            if site.failures.fails():
                # Before the lobby reads it: a failed request changes nothing there.
                return self.send_text(503, "Service unavailable", "text/plain")
            seen = self.client_address[0]
            if seen.startswith("::ffff:"):
                seen = seen[7:]
            site.forget_when_asked()
            reply = site.lobby.handle(first_values(query, "latin-1"), seen)
            return self.send_text(200, reply, "text/plain; charset=iso-8859-1", "latin-1")
        if path.startswith("/files/"):
            return self.send_file(site.files_dir, path[len("/files/"):])
        if path == "/pub/index.php":
            return self.send_page(site.pages.banner(page_values(query)))
        if path == "/red/index.php":
            values = page_values(query)
            if self.posted:
                form = self.read_form()
                if form is None:
                    return self.send_text(413, "Form too large", "text/plain")
                values.update(page_values(form))
            return self.send_page(site.pages.red(values, own=from_own_pages(self.headers),
                                                 posted=self.posted))
        if path in ("/results", "/results/", "/results/index.php"):
            return self.send_page(site.pages.results())
        if path in ("/us/community/players", "/us/community/players/"):
            return self.send_page(site.pages.community())
        if path in ("/", "/index.html", "/index.php"):
            return self.send_page(site.pages.help())
        return self.send_text(404, "Not found", "text/plain")

    MAX_FORM = 4096

    def read_form(self):
        """The body of a form post as text, or None when it is longer than MAX_FORM; a
        body with no length is empty."""
        try:
            length = int(self.headers.get("Content-Length") or 0)
        except ValueError:
            return None
        if not 0 <= length <= self.MAX_FORM:
            return None
        return self.rfile.read(length).decode("latin-1") if length else ""

    def send_text(self, status, text, content_type, encoding="latin-1"):
        # A character Latin-1 cannot hold (a file name, say) goes as a character reference.
        body = text.encode(encoding, errors="xmlcharrefreplace")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        if self.with_body:
            self.wfile.write(body)

    def send_page(self, status_and_page):
        status, page = status_and_page
        self.send_text(status, page, "text/html; charset=iso-8859-1")

    def send_file(self, root, tail):
        path = files_path(root, tail)
        if path is None:
            return self.send_text(403, "Forbidden", "text/plain")
        # Regular files only: opening a pipe or a device could hang or never end.
        if not os.path.isfile(path):
            return self.send_text(404, "Not found", "text/plain")
        try:
            handle = open(path, "rb")
        except OSError:
            return self.send_text(404, "Not found", "text/plain")
        with handle:
            status = os.fstat(handle.fileno())
            if not stat.S_ISREG(status.st_mode):
                return self.send_text(404, "Not found", "text/plain")
            size = status.st_size
            self.send_response(200)
            kind = CONTENT_TYPES.get(os.path.splitext(path)[1].lower(),
                                     "application/octet-stream")
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            if self.with_body:
                shutil.copyfileobj(handle, self.wfile, size if size < 1 << 20 else 1 << 20)

    def log_message(self, format, *args):
        line = "%s - [%s] %s" % (self.address_string(), self.log_date_time_string(),
                                 format % args)
        sys.stderr.write(SECRET.sub(r"\1***", line)[:2000] + "\n")
        sys.stderr.flush()


class Failures:
    """The lobby's failures on purpose: every lobby request fails while the down file
    exists, and the lobby requests number N, 2N, 3N ... (counted from the start, down or
    not) fail too. The count makes a run with the same requests fail the same ones."""

    def __init__(self, down_file=None, every=None):
        self.down_file, self.every = down_file, every
        self._lock = threading.Lock()
        self._count = 0

    def fails(self):
        with self._lock:
            self._count += 1
            count = self._count
        if self.every and count % self.every == 0:
            return True
        return bool(self.down_file) and os.path.lexists(self.down_file)


class Site:
    def __init__(self, lobby, pages, files_dir, failures=None, forget_file=None):
        self.lobby, self.pages, self.files_dir = lobby, pages, files_dir
        self.failures = failures or Failures()
        self.forget_file = forget_file

    def forget_when_asked(self):
        """With --forget-file: the lobby forgets everything, as a restart does, once for
        each time the file appears; the file is removed."""
        if not self.forget_file:
            return
        try:
            os.remove(self.forget_file)
        except OSError:
            return
        self.lobby.forget()


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 64
    max_connections = 64  # connections served at once; more are closed at once

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self._slots = threading.BoundedSemaphore(self.max_connections)

    def process_request(self, request, client_address):
        if not self._slots.acquire(blocking=False):
            self.shutdown_request(request)
            return
        try:
            super().process_request(request, client_address)
        except Exception:
            self._slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self._slots.release()


def lan_address():
    """A non-loopback address of this machine, read from `hostname -I` (no traffic)."""
    try:
        words = subprocess.run(["hostname", "-I"], capture_output=True, text=True,
                               timeout=5).stdout.split()
    except (OSError, subprocess.SubprocessError):
        words = []
    for word in words:
        if ":" not in word and not word.startswith("127."):
            return word
    return "127.0.0.1"


def parse_args(argv):
    parser = argparse.ArgumentParser(
        prog="morvatel_site.py", usage=helptext.USAGE_LINE, description=helptext.DESCRIPTION,
        epilog=helptext.DETAILS, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, required=True, help="port to listen on (0: any)")
    parser.add_argument("--host", default="127.0.0.1",
                        help="address to listen on (0.0.0.0 for a LAN; default 127.0.0.1)")
    parser.add_argument("--files", metavar="DIR",
                        help="serve files/ from DIR instead of the downloads made at start")
    parser.add_argument("--accounts", metavar="FILE",
                        help="the only accepted accounts, nickname=password a line")
    parser.add_argument("--banner-version", default="3.0.3", metavar="V",
                        help='version after "MORVATEL " in the banner title (default 3.0.3)')
    parser.add_argument("--refuse", choices=("tm", "ar"),
                        help="refuse every log-in with *rj:tm or *rj:ar")
    parser.add_argument("--refuse-while", metavar="FILE",
                        help="with --refuse: refuse the log-ins only while FILE exists")
    parser.add_argument("--presence-timeout", type=float, default=60.0, metavar="SECONDS",
                        help="a user silent this long leaves the list (default 60)")
    parser.add_argument("--down-file", metavar="FILE",
                        help="every lobby request answers 503 while FILE exists")
    parser.add_argument("--forget-file", metavar="FILE",
                        help="when FILE appears the lobby forgets everything, as a restart "
                             "does, and removes FILE")
    parser.add_argument("--fail-every", type=int, metavar="N",
                        help="the lobby requests number N, 2N, 3N ... answer 503")
    args = parser.parse_args(argv)
    if not 0 <= args.port < 65536:
        parser.error("--port must be 0 to 65535")
    if args.presence_timeout <= 0:
        parser.error("--presence-timeout must be positive")
    if not re.fullmatch(r"[ -~]{1,20}", args.banner_version):
        parser.error("--banner-version must be 1 to 20 printable characters")
    if args.fail_every is not None and args.fail_every < 1:
        parser.error("--fail-every must be 1 or more")
    for option, value in (("--down-file", args.down_file), ("--refuse-while", args.refuse_while),
                          ("--forget-file", args.forget_file)):
        if value is not None and (not value or not os.path.isdir(os.path.dirname(os.path.abspath(value)))):
            parser.error("%s: the folder of %s does not exist" % (option, value))
    if args.refuse_while is not None and args.refuse is None:
        parser.error("--refuse-while needs --refuse")
    if args.files and not os.path.isdir(args.files):
        parser.error("--files: %s is not a folder" % args.files)
    return args


def stop(signum, frame):
    raise KeyboardInterrupt


def main(argv=None):
    args = parse_args(argv)
    signal.signal(signal.SIGTERM, stop)
    fixed = None
    if args.accounts:
        try:
            fixed = accounts_module.read_accounts_file(args.accounts)
        except (OSError, ValueError) as error:
            print("morvatel_site: --accounts: %s" % error, file=sys.stderr)
            return 2
    made = None if args.files else tempfile.mkdtemp(prefix="morvatel-site-")
    try:
        files_dir = args.files or os.path.join(made, "files")
        if made:
            content.make_files(files_dir)
        refusing = None
        if args.refuse_while:
            refusing = lambda: os.path.lexists(args.refuse_while)  # noqa: E731
        lobby = Lobby(accounts_module.Accounts(fixed), refuse=args.refuse,
                      presence_timeout=args.presence_timeout, refusing=refusing)
        try:
            server = Server((args.host, args.port), Handler)
        except OSError as error:
            print("morvatel_site: cannot listen on %s port %d: %s"
                  % (args.host, args.port, error.strerror or error), file=sys.stderr)
            return 2
        server.site = Site(lobby, Pages(lobby, files_dir, args.banner_version), files_dir,
                           Failures(args.down_file, args.fail_every), args.forget_file)
        host = args.host
        if host in ("", "0.0.0.0", "::"):
            host = lan_address()
        if ":" in host:
            host = "[%s]" % host
        print("MORVATEL_SITE_URL=http://%s:%d/" % (host, server.server_address[1]), flush=True)
        try:
            server.serve_forever(poll_interval=0.2)
        except KeyboardInterrupt:
            pass
        finally:
            server.server_close()
    finally:
        if made:
            shutil.rmtree(made, ignore_errors=True)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        sys.exit(0)
