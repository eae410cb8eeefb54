#!/usr/bin/env python3
"""Peak memory of the game program against a hostile race service on 127.0.0.1.

Runs each given build of `cindertrack` headless through the online screens while a stand-in
service answers with huge, unannounced, dripping or unkeepable answers, and prints, per
scenario and build, the peak resident memory, the wall time and what the box kept afterwards.

    bench/hostile_service_memory.py after=build/bin/cindertrack [before=/path/to/old/cindertrack]
"""
import http.server
import json
import os
import socketserver
import subprocess
import sys
import tempfile
import threading
import time

ENTRY = b"7,3,95.07,x,9,r.txt,1,Ann,1,3,42"
TOKEN = "0123456789abcdef0123456789abcdef"
MiB = 1 << 20


class Answers:
    """What each endpoint answers in the scenario running now."""
    signup = b"57,Ann"
    races = ENTRY
    recording = b"3.46,0,-90"
    drip = False


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, body, chunked=False, headers=()):
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        for name, value in headers:
            self.send_header(name, value)
        if Answers.drip:
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            deadline = time.monotonic() + 30  # bounded: the drip stops by itself
            try:
                while time.monotonic() < deadline:
                    self.wfile.write(b"1\r\n7\r\n")
                    self.wfile.flush()
                    time.sleep(0.1)
                self.wfile.write(b"0\r\n\r\n")
            except OSError:
                pass
            return
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            try:
                for start in range(0, len(body), 64 * 1024):
                    piece = body[start:start + 64 * 1024]
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                self.wfile.write(b"0\r\n\r\n")
            except OSError:
                pass
            return
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except OSError:
            pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", 0))
        self.rfile.read(length)
        if self.path.endswith("/signup.php"):
            self.answer(Answers.signup, headers=[("X-Account-Token", TOKEN)])
        elif self.path.endswith("/getraces.php") or self.path.endswith("/searchraces.php"):
            self.answer(Answers.races, chunked=True)
        else:
            self.answer(b"0")

    def do_GET(self):
        self.answer(Answers.recording, chunked=True)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


# name, what the service answers, first scene, ticks, input script
SCENARIOS = [
    ("sign-up with a 10 MB name", dict(signup=b"57," + b"a" * (10 * MiB)), "signup", 200, ""),
    ("lobby visit afterwards", {}, "multi", 60, ""),
    ("sign-up, ESC/CR/LF in the name", dict(signup=b"57,Ann\x1b[2J\r\nX"), "signup", 200, ""),
    ("sign-up, 18-digit id", dict(signup=b"123456789012345678,Ann"), "signup", 200, ""),
    ("race list of 10 MB", dict(races=(ENTRY + b"/") * (10 * MiB // (len(ENTRY) + 1))), "downloadrace", 200, ""),
    ("download of 16 MB of commas", dict(recording=b"," * (16 * MiB)), "downloadrace", 300,
     "".join(f"{t} tap 210 100\n" for t in range(20, 200, 20))),
    ("race list dripping 1 byte / 100 ms", dict(drip=True), "downloadrace", 400, ""),
]


def run(game, data_dir, url, scene, ticks, script):
    args = [game, "--headless", "--data-dir", data_dir, "--country", "US", "--service", url, "--scene", scene,
            "--trace", "--frames", str(ticks)]
    if script:
        path = os.path.join(data_dir, "input.txt")
        with open(path, "w") as f:
            f.write(script)
        args += ["--input", path]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    # GNU time measures the game alone: a child forked from this script would count the
    # script's own memory too.
    measured = os.path.join(data_dir, "time.txt")
    out = subprocess.run(["/usr/bin/time", "-f", "%M %e", "-o", measured] + args, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, env=env).stdout.decode(errors="replace")
    with open(measured) as f:
        peak_kib, seconds = f.read().split()[-2:]
    alerts = sorted({line[6:] for line in out.splitlines() if line.startswith("alert ")})
    return int(peak_kib) / 1024, float(seconds), alerts


def stored_account(game, data_dir):
    printed = subprocess.run([game, "--headless", "--data-dir", data_dir, "--print-box"], capture_output=True)
    try:
        box = json.loads(printed.stdout)
    except ValueError:
        return "?"
    name = box.get("UserName", "")
    shown = name if len(name) <= 12 else f"{len(name)} bytes"
    return f"UserID {box.get('UserID')!r}, UserName {shown!r}"


def main():
    builds = [arg.split("=", 1) for arg in sys.argv[1:]]
    if not builds:
        sys.exit(__doc__)
    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}"
    print(f"| scenario | {' | '.join(f'{label}: peak MB, s, alerts, kept' for label, _ in builds)} |")
    print("|---|" + "---|" * len(builds))
    with tempfile.TemporaryDirectory() as top:
        rows = {name: [] for name, *_ in SCENARIOS}
        for label, game in builds:
            for number, (name, answers, scene, ticks, script) in enumerate(SCENARIOS):
                # Each scenario starts on a fresh data folder, but the lobby visit follows the sign-up.
                if scene != "multi":
                    data_dir = os.path.join(top, f"{label}-{number}")
                    os.makedirs(data_dir)
                Answers.signup = answers.get("signup", b"57,Ann")
                Answers.races = answers.get("races", ENTRY)
                Answers.recording = answers.get("recording", b"3.46,0,-90")
                Answers.drip = answers.get("drip", False)
                peak, seconds, alerts = run(game, data_dir, url, scene, ticks, script)
                kept = stored_account(game, data_dir) if scene in ("signup", "multi") else ""
                rows[name].append(f"{peak:.0f} MB, {seconds:.1f} s, {', '.join(alerts) or '-'}, {kept or '-'}")
        for name, cells in rows.items():
            print(f"| {name} | {' | '.join(cells)} |")
    server.shutdown()


if __name__ == "__main__":
    main()
