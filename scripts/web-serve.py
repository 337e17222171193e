#!/usr/bin/env python3
"""Serves the web page of VRAN 4 on 127.0.0.1, compressed: every file a browser that accepts
gzip asks for travels gzipped (made once per file and kept while the file stays the same).

Usage: scripts/web-serve.py [--check] PORT DIRECTORY
  --check only tells whether PORT is free (exit status 0) or taken (exit status 1, said on
  standard error); scripts/web.sh asks before it builds.
"""
import gzip
import http.server
import os
import socket
import sys

# The types of the page's files; the rest is served as bytes.
TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.mjs': 'text/javascript',
    '.css': 'text/css',
    '.json': 'application/json',
    '.svg': 'image/svg+xml',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.vran': 'application/x-vran4-story',
}
# Files that are compressed already gain nothing.
STORED = {'.png', '.jpg', '.gz', '.zip'}


def port_is_free(port):
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        # As the server binds: a port left waiting by a server that ended is free.
        probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            probe.bind(('127.0.0.1', port))
        except OSError:
            return False
    return True


class PageHandler(http.server.SimpleHTTPRequestHandler):
    # (path, size, modification time) -> gzipped bytes
    compressed = {}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            self.send_error(404)
            return None
        extension = os.path.splitext(path)[1].lower()
        with open(path, 'rb') as file:
            body = file.read()
        status = os.stat(path)
        gzipped = 'gzip' in self.headers.get('Accept-Encoding', '') and extension not in STORED
        if gzipped:
            key = (path, status.st_size, status.st_mtime_ns)
            if key not in self.compressed:
                self.compressed[key] = gzip.compress(body, compresslevel=9, mtime=0)
            body = self.compressed[key]
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(extension, 'application/octet-stream'))
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Vary', 'Accept-Encoding')
        if gzipped:
            self.send_header('Content-Encoding', 'gzip')
        self.end_headers()
        return body

    def do_GET(self):
        body = self.send_head()
        if body is not None:
            self.wfile.write(body)

    def do_HEAD(self):
        self.send_head()

    def log_message(self, format, *args):
        pass


def main(arguments):
    check = arguments[:1] == ['--check']
    if check:
        arguments = arguments[1:]
    if len(arguments) != 2 or not arguments[0].isdigit():
        print(__doc__.strip(), file=sys.stderr)
        return 2
    port = int(arguments[0])
    if not port_is_free(port):
        print(f'web-serve: port {port} is taken; give another: scripts/web.sh {port + 1}',
              file=sys.stderr)
        return 1
    if check:
        return 0
    directory = os.path.abspath(arguments[1])

    def handler(*handler_arguments, **options):
        return PageHandler(*handler_arguments, directory=directory, **options)

    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        print(f'VRAN 4 is served on http://localhost:{port}/ (Ctrl+C ends it)', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
