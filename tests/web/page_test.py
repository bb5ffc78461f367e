#!/usr/bin/env python3
"""The web page in a real browser: headless Chromium driven through the
DevTools protocol (over --remote-debugging-pipe, so no client library).

    page_test.py --page build-web --scoreserver BIN --game build/game \
                 [--shots DIR] [--figures FILE]

The page is served by the score server (--web-root) and sends its scores to
a second one on another port (--allow-origin). It checks, in order: the page
loads without a console error, the logo gives way to the name screen, typed
keys make a profile, the main menu looks as the desktop game's does, Enter
leads through the menus into level 1 where the plumber walks (off the
floor's end), the profile is still there after a reload, a finished game's
score reaches the score server, and quitting leads back to the main menu.
"""
import argparse
import base64
import json
import os
import re
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

STATE = re.compile(r'^state (\d+) (\w+)')
LOGO, ENTER_NAME, MAIN_MENU, EXIT_GAME, PLAYING, LOST_LIFE = 3, 1, 4, 9, 11, 22
EXIT_TO_MENU, YOUR_SCORE, YOUR_COUNTRY, SEND_SCORE, SHARE = 0, 20, 28, 21, 29

failures = []


def check(ok, what):
    print(('ok    ' if ok else 'FAIL  ') + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


class Failed(Exception):
    pass


# ---- PNG: just enough to compare screenshots (8-bit RGB/RGBA, no interlace)

def read_png(data):
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise Failed('not a PNG')
    at, idat, width = 8, b'', 0
    while at < len(data):
        size, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise Failed('unexpected PNG format %d/%d/%d' % (depth, colour, interlace))
            channels = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            idat += body
        at += 12 + size
    raw = zlib.decompress(idat)
    stride = width * channels
    pixels = bytearray(height * stride)
    prior = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prior[i]
            c = prior[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        pixels[y * stride:(y + 1) * stride] = line
        prior = line
    return width, height, channels, pixels


def block_means(image, n=8):
    """The mean colour of each n x n block: a button that wobbles by a pixel
    or two, or a sparkle, moves a block's mean a little, a different picture
    a lot."""
    w, h, c, p = image
    out = []
    for by in range(h // n):
        rows = [p[y * w * c:(y + 1) * w * c] for y in range(by * n, (by + 1) * n)]
        for bx in range(w // n):
            s = [0, 0, 0]
            for row in rows:
                for x in range(bx * n, (bx + 1) * n):
                    s[0] += row[x * c]
                    s[1] += row[x * c + 1]
                    s[2] += row[x * c + 2]
            out.append([v / (n * n) for v in s])
    return out


def differing_share(a, b, threshold=24):
    """The share of 8 x 8 blocks whose mean colour differs by more than threshold in a channel."""
    if a[:2] != b[:2]:
        raise Failed('screenshots of %dx%d and %dx%d' % (a[0], a[1], b[0], b[1]))
    pairs = list(zip(block_means(a), block_means(b)))
    return sum(1 for x, y in pairs if max(abs(x[k] - y[k]) for k in range(3)) > threshold) / len(pairs)


# ---- processes

def start_scoreserver(binary, args, log):
    process = subprocess.Popen([binary, '--port', '0', '--no-access-log'] + args, stdout=subprocess.PIPE,
                               stderr=log, text=True)
    line = process.stdout.readline()
    m = re.search(r'127\.0\.0\.1:(\d+)/', line)
    if not m:
        process.kill()
        raise Failed('the score server did not start: ' + line)
    return process, int(m.group(1))


class Browser:
    """Chromium with the DevTools protocol on fds 3 and 4: JSON messages, each ended by a NUL."""

    def __init__(self, profile):
        to_browser, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def fds():
            os.dup2(to_browser, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(
            ['chromium', '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
             '--disable-background-networking', '--disable-component-update', '--disable-sync',
             '--disable-extensions', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
             '--enable-unsafe-swiftshader',  # WebGL drawn by the CPU: this machine has no GPU
             '--user-data-dir=' + profile, '--remote-debugging-pipe', '--window-size=800,600', 'about:blank'],
            pass_fds=(3, 4), preexec_fn=fds, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser)
        os.close(from_browser_w)
        self.buffer = b''
        self.next_id = 0
        self.events = []
        self.session = None

    def send(self, method, params=None, session=True, timeout=30):
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params or {}}
        if session and self.session:
            message['sessionId'] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b'\0')
        end = time.time() + timeout
        while True:
            reply = self.receive(end - time.time())
            if reply is None:
                raise Failed('no answer to ' + method)
            if reply.get('id') == self.next_id:
                if 'error' in reply:
                    raise Failed('%s: %s' % (method, reply['error']))
                return reply.get('result', {})
            self.events.append(reply)

    def receive(self, timeout):
        while b'\0' not in self.buffer:
            ready, _, _ = select.select([self.from_browser], [], [], max(0, timeout))
            if not ready:
                return None
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise Failed('the browser went away')
            self.buffer += chunk
        at = self.buffer.index(b'\0')
        message, self.buffer = self.buffer[:at], self.buffer[at + 1:]
        return json.loads(message)

    def pump(self, seconds):
        end = time.time() + seconds
        while True:
            message = self.receive(max(0, end - time.time()))
            if message is None:
                return
            self.events.append(message)

    def close(self):
        try:
            self.send('Browser.close', session=False, timeout=5)
        except Failed:
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()


class Page:
    """One tab of the game: its console lines, errors and screen states."""

    def __init__(self, browser):
        self.b = browser
        target = browser.send('Target.createTarget', {'url': 'about:blank'}, session=False)['targetId']
        browser.session = browser.send('Target.attachToTarget', {'targetId': target, 'flatten': True},
                                       session=False)['sessionId']
        for domain in ('Page', 'Runtime', 'Log'):
            browser.send(domain + '.enable')
        browser.send('Emulation.setFocusEmulationEnabled', {'enabled': True})  # a headless tab never has focus
        browser.send('Emulation.setDeviceMetricsOverride',
                     {'width': 800, 'height': 600, 'deviceScaleFactor': 1, 'mobile': False})
        # Before the page's own scripts: the game prints its states, and every
        # frame the browser asks for is timed.
        browser.send('Page.addScriptToEvaluateOnNewDocument', {'source': '''
            window.drainfallArguments = ['--log-states'];
            window.__frames = [];
            const raf = window.requestAnimationFrame.bind(window);
            window.requestAnimationFrame = function (callback) {
              return raf(function (t) {
                const start = performance.now();
                callback(t);
                window.__frames.push([start, performance.now() - start]);
              });
            };'''})
        self.lines, self.errors, self.states = [], [], []
        self.seen = 0

    def take_events(self):
        for e in self.b.events[self.seen:]:
            method, params = e.get('method'), e.get('params', {})
            if method == 'Runtime.consoleAPICalled':
                text = ' '.join(str(a.get('value', a.get('description', ''))) for a in params.get('args', []))
                self.lines.append(text)
                m = STATE.match(text)
                if m:
                    self.states.append(int(m.group(1)))
                if params.get('type') == 'error':
                    self.errors.append('console: ' + text)
            elif method == 'Runtime.exceptionThrown':
                details = params.get('exceptionDetails', {})
                self.errors.append('exception: ' + details.get('exception', {}).get('description', details.get('text', '')))
            elif method == 'Log.entryAdded' and params.get('entry', {}).get('level') == 'error':
                entry = params['entry']
                self.errors.append('log: %s %s' % (entry.get('text', ''), entry.get('url', '')))
            elif method == 'Page.javascriptDialogOpening':
                self.errors.append('dialog: ' + params.get('message', ''))
                self.b.send('Page.handleJavaScriptDialog', {'accept': True})
        self.seen = len(self.b.events)

    def wait_state(self, state, seconds=30, since=0):
        end = time.time() + seconds
        while time.time() < end:
            self.take_events()
            if state in self.states[since:]:
                return True
            self.b.pump(0.1)
        self.take_events()
        return False

    def settle(self, seconds):
        self.b.pump(seconds)
        self.take_events()

    def evaluate(self, expression):
        result = self.b.send('Runtime.evaluate', {'expression': expression, 'returnByValue': True,
                                                  'awaitPromise': True})
        if 'exceptionDetails' in result:
            raise Failed('evaluate %s: %s' % (expression, result['exceptionDetails']))
        return result.get('result', {}).get('value')

    def navigate(self, url):
        self.states, self.lines = [], []
        self.b.send('Page.navigate', {'url': url})

    def reload(self):
        self.states, self.lines = [], []
        self.b.send('Page.reload', {'ignoreCache': False})

    KEYS = {'Enter': ('Enter', 13, '\r'), 'Escape': ('Escape', 27, ''), 'ArrowRight': ('ArrowRight', 39, ''),
            'Space': ('Space', 32, ' ')}

    def key(self, name, down=True, up=True):
        code, vk, text = self.KEYS[name]
        key = ' ' if name == 'Space' else name
        if down:
            params = {'type': 'keyDown' if text else 'rawKeyDown', 'key': key, 'code': code,
                      'windowsVirtualKeyCode': vk, 'nativeVirtualKeyCode': vk}
            if text:
                params['text'] = text
            self.b.send('Input.dispatchKeyEvent', params)
        if up:
            self.b.send('Input.dispatchKeyEvent', {'type': 'keyUp', 'key': key, 'code': code,
                                                   'windowsVirtualKeyCode': vk, 'nativeVirtualKeyCode': vk})
        self.settle(0.05)

    def type(self, text):
        for ch in text:
            code = 'Key' + ch.upper()
            vk = ord(ch.upper())
            self.b.send('Input.dispatchKeyEvent', {'type': 'keyDown', 'key': ch, 'code': code, 'text': ch,
                                                   'windowsVirtualKeyCode': vk, 'nativeVirtualKeyCode': vk})
            self.b.send('Input.dispatchKeyEvent', {'type': 'keyUp', 'key': ch, 'code': code,
                                                   'windowsVirtualKeyCode': vk, 'nativeVirtualKeyCode': vk})
            self.settle(0.05)

    def screenshot(self, path=None):
        data = base64.b64decode(self.b.send('Page.captureScreenshot', {'format': 'png'})['data'])
        if path:
            with open(path, 'wb') as f:
                f.write(data)
        return data

    def frames(self):
        return self.evaluate('window.__frames.splice(0)') or []


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def frame_figures(frames):
    work = [d for _, d in frames]
    starts = [s for s, _ in frames]
    gaps = [b - a for a, b in zip(starts, starts[1:])]
    return {'frames': len(frames), 'work_median_ms': round(statistics.median(work), 2),
            'work_p99_ms': round(percentile(work, 99), 2),
            'interval_median_ms': round(statistics.median(gaps), 2) if gaps else None,
            'interval_p99_ms': round(percentile(gaps, 99), 2) if gaps else None}


def enter_level(page):
    """Enter, a press at a time, from the main menu until level 1 plays
    (difficulty, story, level map, level); gives where the state log stood."""
    mark = len(page.states)
    for _ in range(12):
        page.key('Enter')
        page.settle(1.2)
        if page.states[mark:].count(PLAYING) >= 2:
            break
    return mark


def level_frames(page, shots):
    """Frame times in level 1 while the plumber walks and sprays. (Level 16
    cannot be reached by keys alone: "Start game" starts every profile over
    from level 1, as the game should; bench_level_frame has the desktop's
    level-16 figure.)"""
    page.wait_state(MAIN_MENU, 20)
    page.settle(1.5)
    enter_level(page)
    page.settle(2.0)
    page.frames()
    page.key('ArrowRight', up=False)
    page.settle(1.5)
    page.key('ArrowRight', down=False)
    page.settle(3.5)
    page.screenshot(os.path.join(shots, 'level_frames.png'))
    return frame_figures(page.frames())


def native_main_menu(game, scratch, name):
    """The desktop game's main menu after the same first start, as a PNG."""
    copy = os.path.join(scratch, 'native')
    shutil.copytree(game, copy, ignore=shutil.ignore_patterns('Config.cfg', 'Window.cfg', '*.png'))
    script = os.path.join(scratch, 'native.txt')
    with open(script, 'w') as f:
        f.write('100 key 32\n200 text %s\n210 key 13\n' % name)
    shot = os.path.join(scratch, 'native.png')
    run = subprocess.run([os.path.join(copy, 'drainfall'), '--headless', '--dir', copy, '--frames', '420',
                          '--script', script, '--screenshot', shot, '--seed', '1'],
                         capture_output=True, text=True, timeout=300,
                         env=dict(os.environ, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy'))
    if run.returncode != 0:
        raise Failed('the desktop game did not run: ' + run.stdout + run.stderr)
    with open(shot, 'rb') as f:
        return f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--page', required=True)
    parser.add_argument('--scoreserver', required=True)
    parser.add_argument('--game', required=True, help="a desktop build's game folder")
    parser.add_argument('--shots', help='keep the screenshots here')
    parser.add_argument('--figures', help='write the measured figures here (JSON)')
    args = parser.parse_args()

    for name in ('drainfall.html', 'drainfall.js', 'drainfall.wasm', 'drainfall.data'):
        if not os.path.isfile(os.path.join(args.page, name)):
            print('FAIL  the page is not built: %s missing (scripts/web)' % name)
            return 1
    if not shutil.which('chromium'):
        print('FAIL  chromium is missing (apt-get install chromium)')
        return 1
    scratch = tempfile.mkdtemp(prefix='drainfall-web-')
    shots = args.shots or os.path.join(scratch, 'shots')
    os.makedirs(shots, exist_ok=True)
    log = open(os.path.join(scratch, 'servers.log'), 'w')
    processes, browser = [], None
    figures = {}
    try:
        root = os.path.join(scratch, 'root')
        os.makedirs(root)
        for name in os.listdir(args.page):
            path = os.path.join(args.page, name)
            if os.path.isfile(path):
                shutil.copy(path, root)
        page_server, page_port = start_scoreserver(args.scoreserver, ['--db', os.path.join(scratch, 'page.db'),
                                                                      '--web-root', root], log)
        processes.append(page_server)
        origin = 'http://127.0.0.1:%d' % page_port
        score_server, score_port = start_scoreserver(
            args.scoreserver, ['--db', os.path.join(scratch, 'scores.db'), '--allow-origin', origin], log)
        processes.append(score_server)
        sizes = {n: os.path.getsize(os.path.join(root, n)) for n in os.listdir(root)}
        figures['download_bytes'] = sum(sizes.values())
        figures['download_gzip_bytes'] = sum(len(zlib.compress(open(os.path.join(root, n), 'rb').read(), 9))
                                             for n in os.listdir(root) if not n.startswith('index'))

        browser = Browser(os.path.join(scratch, 'profile'))
        page = Page(browser)
        started = time.time()
        page.navigate(origin + '/drainfall.html')
        if not check(page.wait_state(LOGO, 120), 'the page starts the game (the logo)'):
            raise Failed('no logo: %s' % page.lines[-20:])
        first = page.evaluate('window.__frames.length ? window.__frames[0][0] : null')
        figures['navigation_to_first_frame_ms'] = round(first) if first else None
        figures['wall_to_logo_s'] = round(time.time() - started, 2)
        page.screenshot(os.path.join(shots, 'logo.png'))

        check(page.wait_state(ENTER_NAME, 30), 'the logo gives way to the name screen')
        page.settle(1.0)
        page.type('Webby')
        page.screenshot(os.path.join(shots, 'name.png'))
        page.key('Enter')
        check(page.wait_state(MAIN_MENU, 15), 'the typed name makes a profile: the main menu')
        page.settle(3.0)  # the fade, and the menu's own entrance
        page.frames()
        page.settle(5.0)
        figures['main_menu'] = frame_figures(page.frames())
        web_menu = page.screenshot(os.path.join(shots, 'main_menu.png'))
        native = native_main_menu(args.game, scratch, 'Webby')
        with open(os.path.join(shots, 'main_menu_native.png'), 'wb') as f:
            f.write(native)
        share = differing_share(read_png(web_menu), read_png(native))
        figures['main_menu_differing_share'] = round(share, 4)
        # The menu's own motion (wobbling buttons, water light, sparkles) stays
        # well under this; another screen, a missing picture or text does not.
        check(share < 0.05, 'the main menu looks as the desktop game\'s (%.1f%% of 8x8 blocks differ)' % (100 * share))

        # The profile reaches the browser's storage before the page goes.
        deadline = time.time() + 15
        while time.time() < deadline and not page.evaluate('(Module.savesCommitted || 0) > 0'):
            page.settle(0.2)
        page.reload()
        check(page.wait_state(MAIN_MENU, 60) and ENTER_NAME not in page.states,
              'after a reload the profile is still there (no name asked)')
        page.settle(1.5)

        # Into level 1 by Enter alone: difficulty, story, level map, level.
        mark = enter_level(page)
        if not check(page.states[mark:].count(PLAYING) >= 2, 'Enter leads through the menus into level 1'):
            raise Failed('states: %s' % page.states)
        page.settle(1.0)
        page.screenshot(os.path.join(shots, 'level1.png'))
        mark = len(page.states)
        page.settle(2.0)
        idle = LOST_LIFE not in page.states[mark:]
        page.key('ArrowRight', up=False)
        page.settle(0.6)
        page.screenshot(os.path.join(shots, 'level1_walking.png'))
        walked = page.wait_state(LOST_LIFE, 10, since=mark)
        page.key('ArrowRight', down=False)
        check(idle and walked, 'the plumber walks right, off the end of the floor')

        # Leave the game; its score goes to the score server.
        page.evaluate("FS.writeFile('/saves/drainfall/score_server.ini', 'server=http://127.0.0.1:%d\\n'), true"
                      % score_port)
        page.wait_state(PLAYING, 15, since=len(page.states) - 1)
        page.settle(2.0)
        mark = len(page.states)
        page.key('Escape')
        page.settle(1.0)
        page.key('Enter')  # yes, leave
        for step in range(14):
            page.settle(1.0)
            now = page.states[mark:]
            if SEND_SCORE in now:
                break
            if YOUR_COUNTRY in now and step % 2 == 0:
                page.type('Narnia')
            page.key('Enter')
        page.screenshot(os.path.join(shots, 'send_score.png'))
        page.key('Enter')  # yes, send it
        arrived = False
        deadline = time.time() + 20
        while time.time() < deadline and not arrived:
            page.settle(0.5)
            with urllib.request.urlopen('http://127.0.0.1:%d/cgi/version.pl?prg=Drainfall&show&type=0'
                                        % score_port, timeout=5) as reply:
                arrived = 'Webby' in reply.read().decode('utf-8', 'replace')
        check(arrived, 'the score reaches the score server (through the browser\'s fetch, across origins)')

        # Quitting in a page leads back to the main menu, the settings saved.
        page.wait_state(MAIN_MENU, 20, since=mark)
        page.settle(2.0)
        mark = len(page.states)
        page.key('Escape')
        page.settle(1.0)
        page.key('Enter')
        page.wait_state(SHARE, 10, since=mark)
        page.settle(1.0)
        page.screenshot(os.path.join(shots, 'share.png'))
        for _ in range(15):
            if MAIN_MENU in page.states[mark:]:
                break
            page.key('Enter')
            page.settle(1.0)
        check(SHARE in page.states[mark:] and MAIN_MENU in page.states[mark:],
              'exit and the share screen lead back to the main menu')
        page.settle(1.0)
        page.screenshot(os.path.join(shots, 'after_exit.png'))

        page.take_events()
        check(not page.errors, 'no console error, exception or failed load: %s' % page.errors[:5])
        if args.figures:
            figures['level1'] = level_frames(page, shots)
    except Failed as e:
        check(False, str(e))
    finally:
        if browser:
            browser.close()
        for p in processes:
            p.terminate()
            try:
                p.wait(15)
            except subprocess.TimeoutExpired:
                p.kill()
        log.close()
        if args.figures:
            with open(args.figures, 'w') as f:
                json.dump(figures, f, indent=2)
        print(json.dumps(figures, indent=2))
        if failures:
            print('server log and screenshots: ' + scratch)
        else:
            shutil.rmtree(scratch, ignore_errors=True)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
