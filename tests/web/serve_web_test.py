"""scripts/serve_web.py against what a hostile folder or user gives it: links
out of the folder, folders to list, bad ports. Every refusal is a plain 404
or a one-line message, never a file from elsewhere or a traceback.

    python3 serve_web_test.py SERVE_WEB_PY
"""
import os
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else "scripts/serve_web.py"


class ServeWeb(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        base = cls.scratch.name
        cls.folder = os.path.join(base, "page")
        os.makedirs(os.path.join(cls.folder, "sub"))
        with open(os.path.join(cls.folder, "index.html"), "w") as f:
            f.write("the page")
        with open(os.path.join(cls.folder, "sub", "inner.js"), "w") as f:
            f.write("inner")
        with open(os.path.join(base, "secret.txt"), "w") as f:
            f.write("secret")
        os.symlink(os.path.join(base, "secret.txt"), os.path.join(cls.folder, "secret.txt"))
        os.symlink(base, os.path.join(cls.folder, "up"))
        os.symlink("sub/inner.js", os.path.join(cls.folder, "inside.js"))
        cls.server = subprocess.Popen([sys.executable, SCRIPT, cls.folder, "0"],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = cls.server.stdout.readline()
        cls.address = line.strip().split(" ")[-1]

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.communicate(timeout=10)
        cls.scratch.cleanup()

    def fetch(self, name):
        try:
            with urllib.request.urlopen(self.address + name, timeout=10) as response:
                return response.status, response.read().decode(), response.headers
        except urllib.error.HTTPError as error:
            return error.code, "", error.headers

    def test_serves_the_folder_and_only_the_folder(self):
        cases = [
            ("", 200, "the page"),
            ("index.html", 200, "the page"),
            ("sub/inner.js", 200, "inner"),
            ("inside.js", 200, "inner"),
            ("secret.txt", 404, ""),
            ("up/secret.txt", 404, ""),
            ("../secret.txt", 404, ""),
            ("%2e%2e/secret.txt", 404, ""),
            ("sub/", 404, ""),
            ("up/", 404, ""),
        ]
        for name, status, body in cases:
            with self.subTest(name=name):
                got_status, got_body, headers = self.fetch(name)
                self.assertEqual(got_status, status)
                self.assertEqual(got_body if status == 200 else "", body)
        _, _, headers = self.fetch("index.html")
        self.assertEqual(headers["Cross-Origin-Embedder-Policy"], "require-corp")

    def test_a_bad_port_is_one_line_without_a_traceback(self):
        for port in ["abc", "70000", "-1", ""]:
            with self.subTest(port=port):
                run = subprocess.run([sys.executable, SCRIPT, self.folder, port],
                                     capture_output=True, text=True, timeout=10)
                self.assertNotEqual(run.returncode, 0)
                self.assertNotIn("Traceback", run.stderr)
                self.assertEqual(run.stderr.count("\n"), 1, run.stderr)
                self.assertIn("port", run.stderr)


if __name__ == "__main__":
    unittest.main()
