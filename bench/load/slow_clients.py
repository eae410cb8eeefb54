#!/usr/bin/env python3
"""Holds slow and idle connections open against a race service while one normal client measures it.

    slow_clients.py --port 8642 [--drip 1000] [--idle 10000] [--seconds 40] [--every 4]

Drip clients send a getraces.php request one byte every --every seconds, so a deadline per byte
never fires; idle clients connect and send nothing. They come from many addresses of 127.0.0.0/8
(127.0.1.1, 127.0.1.2, ...), as real clients would, so a cap per address is not what holds them
off. Meanwhile one normal client, in a process of its own, sends getraces.php on a fresh connection
every 20 ms and reports how many it got answered and the latency percentiles. Only loopback addresses are used; the run
ends by itself after --seconds.
"""
import argparse
import asyncio
import resource
import socket
import statistics
import sys
import time

BODY = b"CarType=5&CurrentTrack=3&NumLaps=10&Page=1"
REQUEST = (b"POST /cindertrack2/getraces.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           b"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + str(len(BODY)).encode() +
           b"\r\n\r\n" + BODY)
ADDRESSES_USED = 250


def source_address(n):
    return f"127.0.{1 + n // ADDRESSES_USED % 250}.{1 + n % ADDRESSES_USED}"


class Counts:
    def __init__(self):
        self.opened = 0
        self.open_now = 0
        self.refused = 0
        self.closed_by_service = 0


async def open_from(port, n, counts):
    try:
        reader, writer = await asyncio.open_connection("127.0.0.1", port, local_addr=(source_address(n), 0))
        counts.opened += 1
        counts.open_now += 1
        return reader, writer
    except OSError:
        counts.refused += 1
        return None


async def drip(port, n, every, stop_at, counts):
    """Drips the request; when the service closes the connection, comes back on a new one."""
    while time.monotonic() < stop_at:
        opened = await open_from(port, n, counts)
        if not opened:
            await asyncio.sleep(1)
            continue
        reader, writer = opened
        try:
            for byte in REQUEST:
                if time.monotonic() >= stop_at or reader.at_eof():
                    break
                writer.write(bytes([byte]))
                await writer.drain()
                try:
                    await asyncio.wait_for(reader.read(1), timeout=every)
                    break  # an answer or the end: the service is done with this one
                except asyncio.TimeoutError:
                    pass
        except OSError:
            pass
        finally:
            counts.open_now -= 1
            writer.close()
        if time.monotonic() < stop_at:
            counts.closed_by_service += 1


async def idle(port, n, stop_at, counts):
    """Holds a connection open without a byte; when the service closes it, opens another."""
    while time.monotonic() < stop_at:
        opened = await open_from(port, n, counts)
        if not opened:
            await asyncio.sleep(1)
            continue
        reader, writer = opened
        try:
            await asyncio.wait_for(reader.read(1), timeout=max(0.0, stop_at - time.monotonic()))
            counts.closed_by_service += 1
        except (asyncio.TimeoutError, OSError):
            pass
        finally:
            counts.open_now -= 1
            writer.close()


def normal_client(port, seconds):
    """The measuring client, in a process of its own so that the slow ones never delay it: a fresh
    connection for each request, one every 20 ms. Prints "answered failed latency..." on one line."""
    latencies, failed = [], 0
    stop_at = time.monotonic() + seconds
    request = REQUEST.replace(b"HTTP/1.1\r\n", b"HTTP/1.1\r\nConnection: close\r\n", 1)
    while time.monotonic() < stop_at:
        start = time.monotonic()
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=2) as connection:
                connection.sendall(request)
                answer = b""
                while True:
                    chunk = connection.recv(4096)
                    if not chunk:
                        break
                    answer += chunk
            if answer.startswith(b"HTTP/1.1 200"):
                latencies.append((time.monotonic() - start) * 1000)
            else:
                failed += 1
        except OSError:
            failed += 1
        time.sleep(0.02)
    print(failed, *latencies)


async def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--drip", type=int, default=1000)
    parser.add_argument("--idle", type=int, default=10000)
    parser.add_argument("--seconds", type=float, default=40)
    parser.add_argument("--every", type=float, default=4)
    parser.add_argument("--warm-up", type=float, default=10, help="seconds to open the connections first")
    parser.add_argument("--probe", action="store_true", help="be the measuring client only")
    args = parser.parse_args()
    if args.probe:
        normal_client(args.port, args.seconds)
        return
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))

    begin = time.monotonic()
    stop_at = begin + args.warm_up + args.seconds
    counts = Counts()
    tasks = []
    for n in range(args.drip):
        tasks.append(asyncio.create_task(drip(args.port, n, args.every, stop_at, counts)))
    for n in range(args.idle):
        tasks.append(asyncio.create_task(idle(args.port, args.drip + n, stop_at, counts)))
        if n % 500 == 499:
            await asyncio.sleep(0.05)
    await asyncio.sleep(max(0.0, begin + args.warm_up - time.monotonic()))
    held = counts.open_now
    probe = await asyncio.create_subprocess_exec(sys.executable, __file__, "--probe", "--port", str(args.port),
                                                 "--seconds", str(args.seconds), stdout=asyncio.subprocess.PIPE)
    output, _ = await probe.communicate()
    held_at_end = counts.open_now
    failed, *measured = output.split()
    results = {"latencies": [float(value) for value in measured], "failed": int(failed)}
    await asyncio.gather(*tasks, return_exceptions=True)

    latencies = sorted(results["latencies"])
    p = (lambda q: latencies[min(len(latencies) - 1, int(q * len(latencies)))] if latencies else float("nan"))
    print(f"RESULT drip={args.drip} idle={args.idle} open_at_start={held} open_at_end={held_at_end} refused={counts.refused} "
          f"reconnects={counts.closed_by_service} answered={len(latencies)} failed={results['failed']} "
          f"p50_ms={p(0.5):.2f} p99_ms={p(0.99):.2f} max_ms={(latencies[-1] if latencies else float('nan')):.2f} "
          f"mean_ms={(statistics.mean(latencies) if latencies else float('nan')):.2f}")


if __name__ == "__main__":
    asyncio.run(main())
