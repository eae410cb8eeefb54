#!/usr/bin/env python3
"""create.php latency at a fixed rate of publications.

Starts BIN/ct2-service on a free loopback port with a fresh SQLite file (limits off), signs up
accounts, records real runs with BIN/ct2-race (car 7 without upgrades, alone, so a challenger
takes spot 2) and publishes them at RATE a second for SECONDS, each request on its own connection
as the game makes it. Every recording is checked by the service, which is what is measured.
Prints the answers by status and the p50/p99/max latency in milliseconds.

usage: create_rate.py BIN [--rate 20] [--seconds 30] [--service-cpus 0,1]
"""

import argparse
import base64
import os
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.parse
import urllib.request

CLASSES = {1: "s", 2: "m", 3: "b", 4: "sprint"}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def post(url, fields, token=None, timeout=60):
    request = urllib.request.Request(url, data=urllib.parse.urlencode(fields).encode(), method="POST")
    request.add_header("Content-Type", "application/x-www-form-urlencoded")
    if token:
        request.add_header("X-Account-Token", token)
    try:
        with urllib.request.urlopen(request, timeout=timeout) as answer:
            return answer.status, answer.read().decode(), dict(answer.headers)
    except urllib.error.HTTPError as error:
        return error.code, error.read().decode(), dict(error.headers)


def record_runs(bin_dir, work):
    runs = []
    for track in (1, 4, 7, 10):
        for class_index, code in CLASSES.items():
            path = os.path.join(work, f"run-{track}-{class_index}.txt")
            out = subprocess.run([os.path.join(bin_dir, "ct2-race"), "--track", str(track), "--class", code, "--record", path],
                                 capture_output=True, text=True, check=True).stdout
            timer = re.search(r'"final_time":([0-9.]+)', out).group(1)
            with open(path, "rb") as f:
                runs.append({"track": track, "class": class_index, "timer": timer, "recording": base64.b64encode(f.read()).decode()})
    return runs


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin")
    parser.add_argument("--rate", type=float, default=20)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--service-cpus")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="ct2-create-rate-")
    port = free_port()
    command = [os.path.join(args.bin, "ct2-service"), "--listen", f"127.0.0.1:{port}", "--db", f"sqlite:{work}/races.db",
               "--signups-per-hour", "0", "--creates-per-hour", "0", "--creates-per-address-per-hour", "0",
               "--recording-bytes-per-day", "0"]
    if args.service_cpus:
        command = ["taskset", "-c", args.service_cpus] + command
    service = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        if "listening" not in service.stdout.readline():
            sys.exit("the service did not start")
        base = f"http://127.0.0.1:{port}/cindertrack2/"
        runs = record_runs(args.bin, work)
        accounts = []
        for _ in range(32):
            status, body, headers = post(base + "signup.php", {"userid": "0", "game": "User"})
            accounts.append((body.split(",")[0], headers.get("X-Account-Token")))

        latencies, statuses, lock = [], {}, threading.Lock()

        def publish(n):
            account, token = accounts[n % len(accounts)]
            run = runs[n % len(runs)]
            fields = {"image_file": run["recording"], "image_filename": "data.txt", "game": "Race", "userid": account,
                      "track": run["track"], "numlaps": "10", "kart": "7", "timer": run["timer"], "startside": "2",
                      "cartype": run["class"], "carnumber": "7", "upgrades": "none"}
            start = time.monotonic()
            status, _, _ = post(base + "create.php", fields, token)
            took = (time.monotonic() - start) * 1000
            with lock:
                latencies.append(took)
                statuses[status] = statuses.get(status, 0) + 1

        threads = []
        total = int(args.rate * args.seconds)
        begin = time.monotonic()
        for n in range(total):
            time.sleep(max(0.0, begin + n / args.rate - time.monotonic()))
            thread = threading.Thread(target=publish, args=(n,))
            thread.start()
            threads.append(thread)
        for thread in threads:
            thread.join()
        latencies.sort()
        pick = lambda q: latencies[min(len(latencies) - 1, int(q * len(latencies)))]
        print(f"create.php at {args.rate:g}/s for {args.seconds:g} s: {len(latencies)} requests, statuses {statuses}, "
              f"p50 {pick(0.5):.0f} ms, p99 {pick(0.99):.0f} ms, max {latencies[-1]:.0f} ms")
    finally:
        service.terminate()
        service.wait()
        subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    main()
