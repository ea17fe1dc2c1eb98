"""Starts the stand-in site as a process on a free loopback port and talks to it."""
import http.client
import os
import subprocess
import sys
import tempfile
import urllib.parse

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SITE = os.path.join(ROOT, "site")
if SITE not in sys.path:
    sys.path.insert(0, SITE)


class SiteProcess:
    def __init__(self, *args):
        # The request log goes to a file: a pipe nobody reads would fill and stall the site.
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(SITE, "morvatel_site.py"), "--port", "0", *args],
            stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = self.process.stdout.readline().strip()
        if not line.startswith("MORVATEL_SITE_URL="):
            self.stop()
            raise RuntimeError("the site did not start: %r %s" % (line, self.log_text()))
        self.url = line[len("MORVATEL_SITE_URL="):]
        parts = urllib.parse.urlsplit(self.url)
        self.host, self.port = parts.hostname, parts.port

    def get(self, path, method="GET", headers=None, body=None):
        """(status, headers, body bytes) for a raw request path, sent as it stands, with the
        headers given (a value of "{site}" names the site's own origin) and a body."""
        connection = http.client.HTTPConnection(self.host, self.port, timeout=10)
        try:
            connection.putrequest(method, path, skip_accept_encoding=True)
            for name, value in (headers or {}).items():
                connection.putheader(name, value.replace("{site}", "http://%s:%d" % (self.host, self.port)))
            if body is not None:
                connection.putheader("Content-Type", "application/x-www-form-urlencoded")
                connection.putheader("Content-Length", str(len(body)))
            connection.endheaders(body)
            response = connection.getresponse()
            return response.status, dict(response.getheaders()), response.read()
        finally:
            connection.close()

    def lobby_reply(self, **values):
        """(status, reply text) of a lobby request; values go into the query in the order
        given."""
        query = "&".join("%s=%s" % (k, urllib.parse.quote(str(v), safe="", encoding="latin-1"))
                         for k, v in values.items())
        status, _, body = self.get("/all/page0.php?" + query)
        return status, body.decode("latin-1")

    def lobby(self, **values):
        """The lobby's reply text, which must come with status 200."""
        status, text = self.lobby_reply(**values)
        assert status == 200, status
        return text

    def log_text(self):
        self.log.seek(0)
        return self.log.read().decode("latin-1")

    def alive(self):
        return self.process.poll() is None

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(5)
        self.process.stdout.close()
        self.log.close()
