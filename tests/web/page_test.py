#!/usr/bin/python3
"""The page in a real browser: Debian's headless chromium, driven through the
DevTools protocol.

  page_test.py picture PAGE GOLDEN_DIR OUTPUT_DIR
      The program's page, opened as a file at device pixel ratio 1 and served
      over HTTP at ratio 2, then as a file at ratios 1.5 and 1.25: the
      caption, then the start-up prompt, one click and a second click, each
      screenshot of the canvas compared pixel for pixel with prompt.png and
      triangle.png, each golden pixel blown up to the whole-number scale the
      desktop would choose (2 x 2 blocks at ratios 2 and 1.5). Prints the
      time from navigation to the first frame.

  page_test.py error-box PROBE_PAGE OUTPUT_DIR
      The error box probe's page: a click whose handler fails shows the
      modal dialog titled "Draw2D" with "Floating point division by zero.";
      clicks on the page behind it do nothing; it is dismissed by its button,
      then by Enter, and after each the page takes the next click.

Exit status 0 when everything matches, 1 on a failure (the actual screenshot
and the wrong pixels are written to OUTPUT_DIR), 77 when chromium or the
WebSocket module is missing.
"""

import base64
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

try:
    import websocket
except ImportError:
    print("SKIP: python3-websocket is missing: run scripts/install-deps web")
    sys.exit(77)

# Without these chromium reaches for the network at start (updates, sync,
# field trials) and this machine's closed network refuses its connections.
CHROMIUM_FLAGS = [
    "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    # Screenshots in the page's own colours, whatever the machine's profile.
    "--force-color-profile=srgb",
    "--remote-debugging-port=0", "about:blank",
]
PATIENCE = 60.0  # seconds for anything to happen, on a loaded machine

failures = []


def fail(message):
    print("FAIL: " + message)
    failures.append(message)


# --- PNG, as far as the golden pictures and chromium's screenshots need ----

def read_png(data):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit, non-interlaced
    PNG in palette, RGB or RGBA colour."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0 or colour not in (2, 3, 6):
                raise ValueError(f"unsupported PNG: depth {depth}, colour {colour}, interlace {interlace}")
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = {2: 3, 3: 1, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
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
        previous = line
        if colour == 3:
            rows.append([palette[v] for v in line])
        else:
            rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
    return width, height, rows


def write_png(path, width, height, rows):
    """An 8-bit RGB PNG of rows of (r, g, b) tuples."""
    raw = b"".join(b"\x00" + bytes(v for pixel in row for v in pixel) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def blown_up(golden, scale):
    width, height, rows = golden
    return (width * scale, height * scale,
            [[pixel for pixel in row for _ in range(scale)] for row in rows for _ in range(scale)])


# --- the browser ------------------------------------------------------------

class Browser:
    """One headless chromium with a fresh profile, and its one page."""

    def __init__(self, workdir):
        self.profile = tempfile.mkdtemp(prefix="chromium-", dir=workdir)
        self.log = open(os.path.join(workdir, "chromium.log"), "w+")
        command = shutil.which("chromium")
        if command is None:
            print("SKIP: chromium is missing: run scripts/install-deps web")
            sys.exit(77)
        self.process = subprocess.Popen(
            [command, "--user-data-dir=" + self.profile] + CHROMIUM_FLAGS,
            stdout=subprocess.DEVNULL, stderr=self.log)
        port = self._debugging_port()
        deadline = time.monotonic() + PATIENCE
        while True:
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=5) as answer:
                    targets = json.load(answer)
                page = next(t for t in targets if t["type"] == "page")
                break
            except (OSError, StopIteration):
                if time.monotonic() > deadline:
                    raise RuntimeError("chromium lists no page")
                time.sleep(0.1)
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=PATIENCE,
                                                  suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.call("Runtime.enable")
        self.call("Page.enable")

    def _debugging_port(self):
        # chromium writes the port it chose into the profile.
        path = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError(f"chromium exited with status {self.process.returncode}")
            try:
                with open(path) as active:
                    first = active.readline().strip()
                if first:
                    return int(first)
            except OSError:
                pass
            time.sleep(0.05)
        raise RuntimeError("chromium opened no DevTools port")

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            if message.get("method") == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", a.get("description", "")))
                                             for a in message["params"]["args"]))
            elif message.get("method") == "Runtime.exceptionThrown":
                details = message["params"]["exceptionDetails"]
                self.console.append("exception: " + details.get("exception", {}).get(
                    "description", details.get("text", "")))

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, what):
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.02)
        raise RuntimeError(f"timed out waiting for {what}; the page's console: {self.console}")

    def open(self, url, ratio):
        self.call("Emulation.setDeviceMetricsOverride", width=800, height=600,
                  deviceScaleFactor=ratio, mobile=False)
        self.call("Page.navigate", url=url)
        self.wait_for("document.readyState === 'complete' && location.href === "
                      + json.dumps(url), "the page to load")

    def frames(self):
        return int(self.evaluate("Number(document.getElementById('draw2d-canvas').dataset.frames"
                                 " || 0)"))

    def canvas_rect(self):
        return self.evaluate("(() => { const r = document.getElementById('draw2d-canvas')"
                             ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def click_canvas_and_wait(self, x, y):
        before = self.frames()
        self.click(x, y)
        self.wait_for(f"Number(document.getElementById('draw2d-canvas').dataset.frames) > {before}",
                      "the frame after the click")

    def press_enter(self):
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key="Enter", code="Enter",
                      windowsVirtualKeyCode=13, nativeVirtualKeyCode=13,
                      **({"text": "\r"} if kind == "keyDown" else {}))

    def screenshot_canvas(self):
        x, y, width, height = self.canvas_rect()
        shot = self.call("Page.captureScreenshot", format="png",
                         clip={"x": x, "y": y, "width": width, "height": height, "scale": 1})
        return base64.b64decode(shot["data"])

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:  # already gone: nothing to close
            pass
        try:
            self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


def compare(name, shot_png, golden, ratio, scale, out_dir):
    """Screenshot at device pixel ratio `ratio` against the golden picture
    blown up by `scale`; on a mismatch the actual picture and one with the
    wrong pixels magenta."""
    expected = blown_up(golden, scale)
    actual = read_png(shot_png)
    label = f"{name} at device pixel ratio {ratio} (scale {scale})"
    if actual[:2] != expected[:2]:
        fail(f"{label}: the canvas shows {actual[0]} x {actual[1]} device pixels, "
             f"expected {expected[0]} x {expected[1]}")
    else:
        wrong = [(x, y) for y in range(expected[1]) for x in range(expected[0])
                 if actual[2][y][x] != expected[2][y][x]]
        if not wrong:
            print(f"ok: {label}: {actual[0]} x {actual[1]} device pixels, every one as golden")
            return
        diff = [[(255, 0, 255) if actual[2][y][x] != expected[2][y][x] else actual[2][y][x]
                 for x in range(expected[0])] for y in range(expected[1])]
        write_png(os.path.join(out_dir, f"{name}-ratio{ratio}-diff.png"), expected[0], expected[1], diff)
        fail(f"{label}: {len(wrong)} pixels differ, the first at {wrong[0]}: "
             f"{actual[2][wrong[0][1]][wrong[0][0]]} for {expected[2][wrong[0][1]][wrong[0][0]]}")
    path = os.path.join(out_dir, f"{name}-ratio{ratio}-actual.png")
    with open(path, "wb") as out:
        out.write(shot_png)
    print(f"  actual: {path}")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    """A static server for `folder` on the loopback interface, in a thread."""
    handler = lambda *args, **kw: QuietHandler(*args, directory=folder, **kw)  # noqa: E731
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def picture_test(browser, page, golden_dir, out_dir):
    golden = {name: read_png(open(os.path.join(golden_dir, name + ".png"), "rb").read())
              for name in ("prompt", "triangle")}
    server = serve(os.path.dirname(page))
    try:
        # How the page is opened, the device pixel ratio, and the scale the
        # desktop's rule gives for it (the nearest whole number, halves up).
        cases = [("file", "file://" + page, 1, 1),
                 ("http", f"http://127.0.0.1:{server.server_port}/{os.path.basename(page)}", 2, 2),
                 ("file", "file://" + page, 1.5, 2),
                 ("file", "file://" + page, 1.25, 1)]
        for how, url, ratio, scale in cases:
            print(f"-- {url} at device pixel ratio {ratio}")
            browser.open(url, ratio)
            browser.wait_for("Number(document.getElementById('draw2d-canvas').dataset.frames) >= 1",
                             "the first frame")
            started = browser.evaluate(
                "performance.getEntriesByName('draw2d-first-frame')[0].startTime")
            print(f"time to the first prompt ({how}, ratio {ratio}): {started:.0f} ms from navigation")
            caption = browser.evaluate("document.querySelector('title').textContent")
            if caption != "Triangle ":
                fail(f"the title element reads {caption!r}, expected 'Triangle '")
            size = browser.evaluate("[document.getElementById('draw2d-canvas').width,"
                                    " document.getElementById('draw2d-canvas').height]")
            if size != [270, 275]:
                fail(f"the canvas is {size}, expected the client area's 270 x 275")
            compare("prompt", browser.screenshot_canvas(), golden["prompt"], ratio, scale, out_dir)
            x, y, width, height = browser.canvas_rect()
            for click in (1, 2):
                browser.click_canvas_and_wait(x + width * 0.3 * click, y + height * 0.4)
                compare(f"triangle-click{click}", browser.screenshot_canvas(), golden["triangle"],
                        ratio, scale, out_dir)
    finally:
        server.shutdown()


def error_box_test(browser, probe):
    title, text = "Draw2D", "Floating point division by zero."
    browser.open("file://" + probe, 1)
    browser.wait_for("Number(document.getElementById('draw2d-canvas').dataset.frames) >= 1",
                     "the probe's first frame")
    box = "document.getElementById('draw2d-error')"
    # The red pixels on each of the rows the clicks draw on.
    red_rows = ("(() => { const c = document.getElementById('draw2d-canvas');"
                " const d = c.getContext('2d').getImageData(0, 0, c.width, 4).data;"
                " const rows = [0, 0, 0, 0];"
                " for (let i = 0; i < d.length; i += 4)"
                "   if (d[i] === 255 && d[i + 1] === 0 && d[i + 2] === 0) rows[(i / 4 / c.width) | 0]++;"
                " return rows; })()")
    x, y, _, height = browser.canvas_rect()
    dismissals = [("its button", lambda: browser.click(*browser.evaluate(
        f"(() => {{ const r = {box}.querySelector('button').getBoundingClientRect();"
        " return [r.x + r.width / 2, r.y + r.height / 2]; })()"))),
        ("Enter", browser.press_enter)]
    for click, (how, dismiss) in enumerate(dismissals, start=1):
        browser.click_canvas_and_wait(x + 5, y + height - 5)
        if not browser.evaluate(f"{box}.open"):
            fail(f"click {click}: no error dialog")
            return
        shown = browser.evaluate(f"[{box}.querySelector('.title').textContent,"
                                 f" {box}.querySelector('.text').textContent,"
                                 f" {box}.matches(':modal')]")
        if shown != [title, text, True]:
            fail(f"click {click}: the dialog shows {shown}, expected [{title!r}, {text!r}, modal]")
        else:
            print(f"ok: click {click}: a modal dialog titled {title!r} says {text!r}")
        # The page behind a modal dialog takes no click.
        frames = browser.frames()
        browser.click(x + 5, y + height - 5)
        time.sleep(0.2)
        if browser.frames() != frames:
            fail(f"click {click}: the page behind the dialog took a click")
        dismiss()
        browser.wait_for(f"!{box}.open", f"the dialog to close by {how}")
        print(f"ok: dismissed by {how}")
        rows = browser.evaluate(red_rows)
        if rows[1:click + 1] != [240] * click or rows[click + 1:] != [0] * (3 - click):
            fail(f"after click {click} the red rows are {rows}, expected {click} lines of 240")
    # The page goes on: a third click runs the handler again.
    browser.click_canvas_and_wait(x + 5, y + height - 5)
    if browser.evaluate(f"{box}.open") and browser.evaluate(red_rows)[3] == 240:
        print("ok: the page took a click after both dismissals")
    else:
        fail("the third click was not handled")


def main(argv):
    if len(argv) == 5 and argv[1] == "picture":
        page, golden_dir, out_dir = (os.path.abspath(a) for a in argv[2:5])
    elif len(argv) == 4 and argv[1] == "error-box":
        page, out_dir = (os.path.abspath(a) for a in argv[2:4])
    else:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    if not os.path.isfile(page):
        print(f"FAIL: no page {page}: build it with `make web`")
        return 1
    os.makedirs(out_dir, exist_ok=True)
    browser = Browser(out_dir)
    try:
        if argv[1] == "picture":
            picture_test(browser, page, golden_dir, out_dir)
        else:
            error_box_test(browser, page)
    except RuntimeError as error:
        fail(str(error))
    finally:
        if browser.console:
            print("the page's console:\n  " + "\n  ".join(browser.console))
        browser.close()
    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    print("all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
