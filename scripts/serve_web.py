"""Serves a folder on 127.0.0.1 with the cross-origin isolation headers.

With them the page's clock steps in microseconds instead of a tenth of a
millisecond, so the panel's search times mean something.

Only the files inside the folder are served: a name that leads out of it (a
symbolic link to elsewhere, say) is not found, and folders are not listed.
"""
import functools
import http.server
import os
import sys


class IsolatedHandler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def translate_path(self, path):
        # The file the name leads to, with its links followed.
        return os.path.realpath(super().translate_path(path))

    def send_head(self):
        root = os.path.realpath(self.directory)
        path = self.translate_path(self.path)
        if path != root and not path.startswith(root + os.sep):
            self.send_error(404, "File not found")
            return None
        return super().send_head()

    def list_directory(self, path):
        self.send_error(404, "File not found")
        return None


def parse_port(text):
    try:
        port = int(text, 10)
    except ValueError:
        port = -1
    if not 0 <= port <= 65535:
        sys.exit(f"serve_web.py: the port must be a number from 0 to 65535, not '{text}'")
    return port


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: serve_web.py FOLDER PORT")
    folder, port = sys.argv[1], parse_port(sys.argv[2])
    if not os.path.isdir(folder):
        sys.exit(f"serve_web.py: no folder {folder}")
    handler = functools.partial(IsolatedHandler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        sys.exit(f"serve_web.py: cannot serve on port {port}: {error.strerror}")
    with server:
        print(f"Brassel in the browser: http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
