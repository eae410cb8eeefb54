#!/usr/bin/env python3
"""Plays one online race of the real game in a window, steering with the keyboard as a person does.

Run it on an X display (xvfb-run -a -s '-screen 0 1280x720x24' ...); it needs xdotool and xwd. The
game opens in a 480 x 320 window with the camera on the car; the driver watches the window (grabs
it a few times a second), finds its car and the walls ahead on the picture, and holds the arrow
keys down and lets them go with xdotool, some way late and never on an even beat: it runs wide,
scrapes walls now and then and lifts off the throttle. The menus are gone through by an input
script of taps. In "create" mode it publishes a new race (the run starts from spot 1, published
with start side 2); in "challenge" mode it downloads the first race of the track from the service,
races it from the spot that race leaves free and publishes its own run from the results (the
other start side).

With --touch it steers by holding the mouse button on the left or right half of the window (the
touch controls) instead of the keys.

Writes to OUT: data.txt (the recording the game wrote and published), run.json (what it was
published as, the race time, the verdict the game traced), the personal ghost the game kept,
keys.txt (every key or button change with its time), seen.txt (where the driver saw its car each
look and what it chose), trace.txt (the game's --trace) and a screenshot shotNN.png every --shots
seconds. "careful" drives a little slower and reacts sooner than "clean", "scrappy" later.

  bench/drive_by_keys.py --game build/bin/cindertrack --service URL --out DIR --track 1..10
      --class 1..4 [--car 1..12] [--upgrades 0|10] [--mode create|challenge] [--touch]
      [--style careful|clean|scrappy] [--seed N]
"""

import argparse
import json
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

CENTRE = (240, 160)  # the car, with the camera on it
SCREEN = (480, 320)


class Frame:
    """One window grab in xwd's format."""

    def __init__(self, data):
        h = struct.unpack('>25I', data[:100])
        self.w, self.h = h[4], h[5]
        self.lsb_first, self.bytes_per_pixel, self.stride = h[7] == 0, h[11] // 8, h[12]
        self.offset = h[0] + h[19] * 12
        self.data = data

    def rgb(self, x, y):
        if x < 0 or y < 0 or x >= self.w or y >= self.h:
            return (0, 160, 0)  # off the picture counts as grass
        i = self.offset + y * self.stride + x * self.bytes_per_pixel
        d = self.data
        return (d[i + 2], d[i + 1], d[i]) if self.lsb_first else (d[i + 1], d[i + 2], d[i + 3])

    def save_png(self, path):
        rows = b''.join(b'\0' + b''.join(bytes(self.rgb(x, y)) for x in range(self.w)) for y in range(self.h))

        def chunk(kind, body):
            return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)

        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 2, 0, 0, 0)) +
                    chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


def grab(window):
    out = subprocess.run(['xwd', '-silent', '-id', window], capture_output=True, check=False).stdout
    return Frame(out) if len(out) > 100 else None


def is_wall_or_grass(c):
    r, g, b = c
    if min(c) > 165:
        return True  # the white of the walls
    if r > 140 and g < 100 and b < 100:
        return True  # their red stripes
    return g > r + 8 and g > b + 8  # grass and trees


def colour_distance(a, b):
    return sum(abs(p - q) for p, q in zip(a, b))


def is_plain(c):
    return max(c) - min(c) < 40 or max(c) < 50 or min(c) > 200


def key_colour(frame):
    """The car's own colour, from the picture before the start, when the car stands in the middle:
    the commonest coloured (neither grey, black nor white) shade under it."""
    counts = {}
    for dy in range(-10, 11):
        for dx in range(-10, 11):
            c = frame.rgb(CENTRE[0] + dx, CENTRE[1] + dy)
            if not is_plain(c):
                shade = tuple(v // 24 * 24 + 12 for v in c)
                counts[shade] = counts.get(shade, 0) + 1
    return max(counts, key=counts.get) if counts else None


def find_car(frame, key, last):
    """Where the car is on the picture (the camera runs ahead of it in its direction of travel)
    and its long axis in degrees (0..180): the car's colour around where it was last, or else
    the thickest patch of it near the middle; None when it is not seen."""
    near = lambda c: colour_distance(c, key) < 60

    def patch(x0, y0, radius, step):
        return [(x0 + dx, y0 + dy) for dy in range(-radius, radius + 1, step) for dx in range(-radius, radius + 1, step)
                if dx * dx + dy * dy <= radius * radius and near(frame.rgb(int(x0 + dx), int(y0 + dy)))]

    at = last
    for _ in range(2):
        around = patch(at[0], at[1], 20, 2)
        if len(around) < 12:
            break
        at = (sum(p[0] for p in around) / len(around), sum(p[1] for p in around) / len(around))
    if len(around) < 12:
        seen = patch(CENTRE[0], CENTRE[1], 90, 4)
        if not seen:
            return None
        at = max(seen, key=lambda p: sum(1 for q in seen if abs(q[0] - p[0]) <= 12 and abs(q[1] - p[1]) <= 12))
    points = patch(int(at[0]), int(at[1]), 16, 1)
    if len(points) < 40 or math.hypot(at[0] - CENTRE[0], at[1] - CENTRE[1]) > 100:
        return None
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    sxx = sum((x - mx) ** 2 for x in xs)
    syy = sum((y - my) ** 2 for y in ys)
    sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
    return (mx, my), math.degrees(0.5 * math.atan2(2 * sxy, sxx - syy)) % 180


MAP = (0, 55, 100, 105)  # the track map in the top left corner
MAP_MIDDLE = (49, 79)


def map_dot(frame, key):
    """The angle in degrees of the car's dot on the track map about the map's middle; None when
    the dot is not seen. The race runs round the map with this angle falling."""
    xs, ys = [], []
    for y in range(MAP[1], MAP[3]):
        for x in range(MAP[0], MAP[2]):
            if colour_distance(frame.rgb(x, y), key) < 40 and any(min(frame.rgb(x + d, y + e)) > 150 for d, e in
                                                                    ((3, 0), (-3, 0), (0, 3), (0, -3))):
                xs.append(x)
                ys.append(y)
    if len(xs) < 3:
        return None
    # The dot is the thickest patch of them (the scenery shows through at the map's edges).
    points = list(zip(xs, ys))
    dot = max(points, key=lambda p: sum(1 for q in points if abs(q[0] - p[0]) <= 2 and abs(q[1] - p[1]) <= 2))
    near = [q for q in points if abs(q[0] - dot[0]) <= 2 and abs(q[1] - dot[1]) <= 2]
    if len(near) < 4:
        return None
    x, y = sum(q[0] for q in near) / len(near), sum(q[1] for q in near) / len(near)
    return math.degrees(math.atan2(y - MAP_MIDDLE[1], x - MAP_MIDDLE[0]))


def free_distance(frame, at, heading, offset, longest=150):
    a = math.radians(heading + offset)
    for d in range(22, longest, 3):  # from beyond the car's own nose
        if is_wall_or_grass(frame.rgb(int(at[0] + d * math.cos(a)), int(at[1] + d * math.sin(a)))):
            return d
    return longest


def wrap(d):
    return (d + 180) % 360 - 180


class Controls:
    """The keys (or the mouse button) held, changed through xdotool, each change logged."""

    def __init__(self, window, touch, log):
        self.window, self.touch, self.log = window, touch, log
        self.steer, self.throttle = 0, 0
        self.start = time.monotonic()

    def _run(self, *args):
        subprocess.run(['xdotool', *args], check=False)

    def _note(self, what):
        self.log.write('%.3f %s\n' % (time.monotonic() - self.start, what))
        self.log.flush()

    def set(self, steer, throttle):
        if self.touch:
            if steer != self.steer:
                if self.steer:
                    self._run('mouseup', '1')
                    self._note('mouseup')
                if steer:
                    x = 80 if steer < 0 else 400
                    self._run('mousemove', '--window', self.window, str(x), '260', 'mousedown', '1')
                    self._note('mousedown %d 260' % x)
            self.steer = steer
            return
        keys = {-1: 'Left', 1: 'Right'}
        if steer != self.steer:
            if self.steer:
                self._run('keyup', keys[self.steer])
                self._note('keyup ' + keys[self.steer])
            if steer:
                self._run('keydown', keys[steer])
                self._note('keydown ' + keys[steer])
            self.steer = steer
        pedals = {1: 'Up', -1: 'Down'}
        if throttle != self.throttle:
            if self.throttle:
                self._run('keyup', pedals[self.throttle])
                self._note('keyup ' + pedals[self.throttle])
            if throttle:
                self._run('keydown', pedals[throttle])
                self._note('keydown ' + pedals[throttle])
            self.throttle = throttle

    def release(self):
        self.set(0, 0)


class Driver:
    """Looks at the picture, wants to point where the road runs furthest, and reaches the keys
    late: each wish is acted on after a reaction time of its own."""

    def __init__(self, style, rng, debug=None):
        self.rng = rng
        self.debug = debug
        self.clean = style != 'scrappy'
        self.careful = style == 'careful'
        self.heading = None
        self.key = None
        self.at = CENTRE
        self.still_since = 0
        self.dots = []
        self.reverse_until = 0
        self.pending = []     # (due time, steer, throttle)
        self.lift_until = 0

    def look(self, frame, now):
        if self.key is None:
            self.key = key_colour(frame)
            return
        seen = find_car(frame, self.key, self.at)
        if seen is None:
            return
        self.at, axis = seen
        lead = (CENTRE[0] - self.at[0], CENTRE[1] - self.at[1])
        if now < self.reverse_until:
            return
        # The axis says nothing of front or back: the end nearer the last heading is the front,
        # unless the camera's lead, which trails the car's turns, plainly says the other.
        travel = math.degrees(math.atan2(lead[1], lead[0]))
        if self.heading is None and math.hypot(*lead) > 12:
            self.heading = min((axis, axis + 180), key=lambda h: abs(wrap(h - travel))) % 360
        if self.heading is not None and math.hypot(*lead) > 12:
            front = min((axis, axis + 180), key=lambda h: abs(wrap(h - self.heading))) % 360
            if abs(wrap(front - travel)) > 130 and math.hypot(*lead) > 25:
                front = (front + 180) % 360
            self.heading = front
            self.still_since = now
        elif self.heading is None:
            self.pending.append((now, 0, 1))
            return
        else:
            self.heading = min((axis, axis + 180), key=lambda h: abs(wrap(h - self.heading))) % 360
            if now - self.still_since > 1.5:
                # Stuck against a wall: back off it with the wheel turned, then drive on.
                self.reverse_until = now + self.rng.uniform(0.6, 1.1)
                self.still_since = now + 3
                self.pending.append((now + self.rng.uniform(0.2, 0.5), self.rng.choice((-1, 1)), -1))
                return
        offsets = list(range(-75, 76, 15))
        distances = {o: free_distance(frame, self.at, self.heading, o) for o in offsets}
        # The way round, as the map shows it: the dot runs round the map's middle anticlockwise.
        angle = map_dot(frame, self.key)
        wrong_way = set()
        if angle is not None:
            self.dots.append((now, angle))
            self.dots = [(t, a) for t, a in self.dots if now - t < 2]
            along = math.degrees(math.atan2(-math.cos(math.radians(angle)), math.sin(math.radians(angle))))
            wrong_way = {o for o in offsets if abs(wrap(self.heading + o - along)) > 110}
            if len(self.dots) > 5 and wrap(self.dots[-1][1] - self.dots[0][1]) > 4:
                # Going round the wrong way: turn back.
                wrong_way = {o for o in offsets if abs(wrap(self.heading + o - along)) > 60}
        # Where the road runs furthest, slightly preferring straight on, never back the way it came.
        best = max(offsets, key=lambda o: distances[o] - abs(o) * 0.3 - (200 if o in wrong_way else 0))
        if 0 in wrong_way and abs(wrap(self.heading - along)) > 150:
            best = 75 if wrap(self.heading - along) < 0 else -75
        dead_band = 6 if self.careful else 10 if self.clean else self.rng.choice((8, 15, 25))
        steer = 0 if abs(best) < dead_band else (1 if best > 0 else -1)
        throttle = 1
        if self.careful and distances[0] < 70:
            throttle = 0  # a wall not far ahead: off the throttle every time
        elif distances[0] < (40 if self.clean else 25) and self.rng.random() < 0.6:
            throttle = 0  # a wall ahead: off the throttle
        if now < self.lift_until:
            throttle = 0
        elif not self.careful and self.rng.random() < (0.01 if self.clean else 0.03):
            self.lift_until = now + self.rng.uniform(0.2, 0.8)
        reaction = (self.rng.uniform(0.08, 0.15) if self.careful else self.rng.uniform(0.12, 0.25) if self.clean else
                    self.rng.uniform(0.18, 0.45))
        self.pending.append((now + reaction, steer, throttle))
        if self.debug:
            self.debug.write('%.2f at %.0f,%.0f heading %.0f best %d ahead %d -> %d %d\n' % (now, self.at[0], self.at[1], self.heading, best, distances[0], steer, throttle))

    def due(self, now):
        acted = None
        while self.pending and self.pending[0][0] <= now:
            acted = self.pending.pop(0)[1:]
        return acted


def menu_script(mode, upgrades):
    # The menu's online button and sign-up with the given name, then the lobby.
    script = '150 tap 110 224\n230 tap 355 140\n'
    if mode == 'create':
        script += '320 tap 110 202\n380 tap 410 293\n'  # Create, then the stored track
        settings = 440
    else:
        script += '320 tap 110 114\n400 tap 210 100\n'  # Browse, then the first race
        settings = 500
    if upgrades:
        # The race settings sell the engine and tyre upgrades for this race.
        script += '%d tap 306 156\n%d tap 306 230\n' % (settings, settings + 15)
    return script + '%d tap 400 293\n' % (settings + 40)  # Create race or Start race


def main():
    p = argparse.ArgumentParser(description=__doc__.split('\n\n')[0], formatter_class=argparse.RawDescriptionHelpFormatter,
                                epilog=__doc__.split('\n\n', 1)[1])
    p.add_argument('--game', required=True)
    p.add_argument('--service', required=True)
    p.add_argument('--out', required=True)
    p.add_argument('--track', type=int, required=True)
    p.add_argument('--class', dest='car_class', type=int, required=True, help='class index 1..4')
    p.add_argument('--car', type=int, default=12)
    p.add_argument('--upgrades', type=int, default=10, choices=(0, 10))
    p.add_argument('--mode', choices=('create', 'challenge'), default='create')
    p.add_argument('--touch', action='store_true')
    p.add_argument('--style', choices=('careful', 'clean', 'scrappy'), default='clean')
    p.add_argument('--seed', type=int, default=1)
    p.add_argument('--shots', type=float, default=20, help='seconds between screenshots')
    args = p.parse_args()

    rng = random.Random(args.seed)
    os.makedirs(args.out, exist_ok=True)
    data = tempfile.mkdtemp(prefix='ct2-keys-')
    with open(os.path.join(data, 'menu.txt'), 'w') as f:
        f.write(menu_script(args.mode, args.upgrades))
    sets = {'TrackID': args.track, 'MultiCarType': args.car_class, 'MultiCar': args.car, 'Coins': 100000,
            'ShowAds': 'false'}
    command = [args.game, '--data-dir', data, '--service', args.service, '--trace', '--window', '480x320',
               '--pictures-per-second', '30', '--seed', str(args.seed), '--frames', str(30 * 600), '--input',
               os.path.join(data, 'menu.txt')]
    for k, v in sets.items():
        command += ['--set', '%s=%s' % (k, v)]
    env = dict(os.environ, SDL_VIDEODRIVER='x11', ALSOFT_DRIVERS='null', SDL_AUDIODRIVER='dummy', CT2_RENDERER='software')
    game = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
    trace = []
    seen = threading.Event()

    def read():
        for line in game.stdout:
            trace.append(line.rstrip('\n'))
            seen.set()

    threading.Thread(target=read, daemon=True).start()

    def traced(prefix):
        return next((l for l in trace if l.startswith(prefix)), None)

    def wait_for(prefix, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end and game.poll() is None:
            if traced(prefix):
                return traced(prefix)
            time.sleep(0.05)
        return traced(prefix)

    result = {'track': args.track, 'class': args.car_class, 'car': args.car, 'upgrades': args.upgrades, 'mode': args.mode,
              'touch': args.touch, 'style': args.style, 'seed': args.seed}
    keylog = open(os.path.join(args.out, 'keys.txt'), 'w')
    try:
        window = None
        for _ in range(100):
            found = subprocess.run(['xdotool', 'search', '--name', 'Cindertrack 2'], capture_output=True, text=True).stdout.split()
            if found:
                window = found[0]
                break
            time.sleep(0.1)
        if not window:
            raise SystemExit('drive_by_keys: the game opened no window')
        if not wait_for('scene game2', 60):
            raise SystemExit('drive_by_keys: the race did not start:\n' + '\n'.join(trace[-20:]))
        subprocess.run(['xdotool', 'windowfocus', window], check=False)
        controls = Controls(window, args.touch, keylog)
        driver = Driver(args.style, rng, open(os.path.join(args.out, 'seen.txt'), 'w'))
        time.sleep(1)
        first = grab(window)
        if first:
            driver.look(first, time.monotonic())
            result['car colour'] = driver.key
        wait_for('race started', 30)
        if not args.touch:
            controls.set(0, 1)
        last_shot, shots = 0, 0
        start = time.monotonic()
        while not traced('finished') and game.poll() is None and time.monotonic() - start < 400:
            frame = grab(window)
            now = time.monotonic()
            if frame:
                driver.look(frame, now)
                if now - last_shot > args.shots:
                    frame.save_png(os.path.join(args.out, 'shot%02d.png' % shots))
                    shots, last_shot = shots + 1, now
            acted = driver.due(now)
            if acted:
                controls.set(acted[0], acted[1] if not args.touch else 0)
            time.sleep(rng.uniform(0.03, 0.09))
        controls.release()
        if args.mode == 'challenge':
            # The results offer the upload of a run faster than the one published before.
            if wait_for('scene multiresults', 60):
                time.sleep(2)
                subprocess.run(['xdotool', 'mousemove', '--window', window, '371', '272', 'click', '1'], check=False)
        wait_for_any = time.monotonic() + 60
        while time.monotonic() < wait_for_any and not (traced('race published') or traced('scene uploaderror')):
            time.sleep(0.1)
        time.sleep(1)
    finally:
        keylog.close()
        game.terminate()
        game.wait()
    with open(os.path.join(args.out, 'trace.txt'), 'w') as f:
        f.write('\n'.join(trace) + '\n')
    if os.path.exists(os.path.join(data, 'data.txt')):
        shutil.copy(os.path.join(data, 'data.txt'), os.path.join(args.out, 'data.txt'))
    ghost = os.path.join(data, 'myghost%d.json' % args.track)
    spot = 1 if args.mode == 'create' else None
    if os.path.exists(ghost):
        shutil.copy(ghost, args.out)
        with open(ghost) as f:
            spot = json.load(f).get('startSpot', spot)
    box = subprocess.run([args.game, '--data-dir', data, '--print-box'], capture_output=True, text=True, env=env).stdout
    try:
        stored = json.loads(box)
    except ValueError:
        stored = {}
    # A challenger takes the spot the race names, so its own run is published with the other side.
    result['side'] = 3 - spot if spot else None
    result['published'] = traced('race published')
    result['refused'] = traced('upload: ')
    result['laps'] = [l[4:] for l in trace if l.startswith('lap ')]
    result['time'] = stored.get('TotalTime%d' % args.track)
    result['upgrades bought'] = [l for l in trace if l.startswith('purchase upgrade')]
    kept = traced('personal ghost kept ')
    if kept:  # the race clock at the finish, as the game publishes it
        result['race time'] = float(kept.split()[3])
    with open(os.path.join(args.out, 'run.json'), 'w') as f:
        json.dump(result, f, indent=1)
    shutil.rmtree(data, ignore_errors=True)
    print(json.dumps(result))


if __name__ == '__main__':
    main()
