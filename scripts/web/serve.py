#!/usr/bin/env python3
"""Serves the browser build's site folder over HTTP:

    serve.py SITE_FOLDER [--host 127.0.0.1] [--port 8080]

Files are sent precompressed (name.br or name.gz beside them) to browsers that accept it,
with the right types for WebAssembly and the manifest. Only files inside SITE_FOLDER are
ever served.
"""

import argparse
import functools
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".html": "text/html; charset=utf-8",
         ".png": "image/png"}


class Handler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        # The page and its worker are checked on every load, so a new build is seen at once.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        real = os.path.realpath(path)
        root = os.path.realpath(self.directory)
        if not real.startswith(root + os.sep) or not os.path.isfile(real):
            self.send_error(404, "Not found")
            return None
        accepted = self.headers.get("Accept-Encoding", "")
        encoding, body = None, real
        for enc, ext in (("br", ".br"), ("gzip", ".gz")):
            if enc in accepted and os.path.isfile(real + ext):
                encoding, body = enc, real + ext
                break
        f = open(body, "rb")
        self.send_response(200)
        ext = os.path.splitext(real)[1]
        self.send_header("Content-Type", TYPES.get(ext, self.guess_type(real)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        if os.environ.get("ARCHERY_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build")
    parser.add_argument("site")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit("serve.py: %s has no index.html (build first: scripts/web.sh --build)" % args.site)
    handler = functools.partial(Handler, directory=os.path.abspath(args.site))
    server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    host = args.host if args.host not in ("", "0.0.0.0") else "this machine's address"
    print("web: serving http://%s:%d/ (Ctrl+C stops)" % (host, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
