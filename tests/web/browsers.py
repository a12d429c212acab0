"""The three browser engines the page is tested in, each driven through its
own remote protocol by a small client of ours, behind one interface:

  engine     browser (Debian package)          protocol
  chromium   chromium, headless                DevTools protocol (WebSocket)
  firefox    firefox-esr, headless             WebDriver BiDi (WebSocket)
  webkit     WebKitGTK's MiniBrowser, on the   classic WebDriver (HTTP), through
             X server of scripts/with-xvfb     WebKitWebDriver (webkit2gtk-driver)

What each cannot do is in ENGINES below. Every browser starts with a fresh
profile and is closed, with everything it started, by close().
"""

import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

import websocket

from pictures import cropped, read_png

PATIENCE = 60.0  # seconds for anything to happen, on a loaded machine

# Page scripts are run wrapped in this: the value, once any promise settles,
# as JSON text, or what was thrown. The three protocols then agree.
WRAPPED = ("Promise.resolve().then(() => ({expression}))"
           ".then(v => JSON.stringify({{value: v === undefined ? null : v}}),"
           " e => JSON.stringify({{error: String(e && e.stack || e)}}))")

# WebDriver's names for the keys the tests press.
WEBDRIVER_KEYS = {"Enter": "\ue007", "Tab": "\ue004", " ": " "}


class MissingBrowser(Exception):
    """The engine's browser or driver is not installed."""


def unwrapped(text, expression):
    answer = json.loads(text)
    if "error" in answer:
        raise RuntimeError(f"{expression[:120]}: {answer['error']}")
    return answer["value"]


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def program(name):
    path = shutil.which(name)
    if path is None:
        raise MissingBrowser(f"{name} is missing: run scripts/install-deps web")
    return path


def wait_until(check, what, process=None):
    """check()'s first true value, polled until PATIENCE runs out."""
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        if process is not None and process.poll() is not None:
            raise RuntimeError(f"{what}: the browser exited with status {process.returncode}")
        value = check()
        if value:
            return value
        time.sleep(0.05)
    raise RuntimeError(f"timed out waiting for {what}")


class Browser:
    """One browser with a fresh profile and its one page. Coordinates are the
    page's CSS pixels from the viewport's top-left corner; pictures are
    (width, height, rows) in device pixels."""

    name = ""

    def __init__(self, workdir):
        self.workdir = workdir
        self.console = []  # what the page logged, where the protocol reports it

    # -- what each engine provides -------------------------------------------
    def open(self, url, ratio):
        raise NotImplementedError

    def evaluate(self, expression):
        raise NotImplementedError

    def click(self, x, y):
        raise NotImplementedError

    def press(self, key):
        """One key pressed and released: "Enter", " " or "Tab"."""
        raise NotImplementedError

    def screenshot(self, x, y, width, height):
        raise NotImplementedError

    def close(self):
        raise NotImplementedError

    # -- built on them ---------------------------------------------------------
    def close_process(self, command):
        """For a browser of our own process and profile: asks it to close by
        COMMAND, makes sure it has, and removes its profile."""
        try:
            self.call(command)
        except Exception:  # already gone: nothing to close
            pass
        stop(self.process)
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def run_script(self, source):
        """Runs a whole script (a library) in the page's global scope."""
        self.evaluate(f"(0, eval)({json.dumps(source)}), true")

    def wait_for(self, expression, what):
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.02)
        raise RuntimeError(f"timed out waiting for {what}; the page's console: {self.console}")

    def frames(self):
        return int(self.evaluate("Number(document.getElementById('draw2d-canvas').dataset.frames"
                                 " || 0)"))

    def wait_for_frames(self, count, what):
        self.wait_for(f"Number(document.getElementById('draw2d-canvas').dataset.frames) >= {count}",
                      what)

    def canvas_rect(self):
        return self.evaluate("(() => { const r = document.getElementById('draw2d-canvas')"
                             ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")

    def click_canvas_and_wait(self, x, y):
        before = self.frames()
        self.click(x, y)
        self.wait_for_frames(before + 1, "the frame after the click")

    def screenshot_canvas(self):
        # What the page drew reaches the screen at the browser's next paint:
        # two animation frames on, one paint has surely come between.
        self.evaluate("new Promise(done => requestAnimationFrame(() =>"
                      " requestAnimationFrame(() => done(true))))")
        return self.screenshot(*self.canvas_rect())


# --- chromium: the DevTools protocol ----------------------------------------

# Without these chromium reaches for the network at start (updates, sync,
# field trials) and this machine's closed network refuses its connections.
CHROMIUM_FLAGS = [
    "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    # Screenshots in the page's own colours, whatever the machine's profile.
    "--force-color-profile=srgb",
    "--remote-debugging-port=0", "about:blank",
]

CHROMIUM_KEYS = {"Enter": ("Enter", 13, "\r"), "Tab": ("Tab", 9, None), " ": ("Space", 32, " ")}


class Chromium(Browser):
    name = "chromium"

    def __init__(self, workdir):
        super().__init__(workdir)
        command = program("chromium")
        self.profile = tempfile.mkdtemp(prefix="chromium-", dir=workdir)
        self.log = open(os.path.join(workdir, "chromium.log"), "w+")
        self.process = subprocess.Popen([command, "--user-data-dir=" + self.profile] + CHROMIUM_FLAGS,
                                        stdout=subprocess.DEVNULL, stderr=self.log)
        port = wait_until(self._debugging_port, "chromium's DevTools port", self.process)
        page = wait_until(lambda: self._page(port), "chromium's page", self.process)
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=PATIENCE,
                                                  suppress_origin=True)
        self.next_id = 0
        self.call("Runtime.enable")
        self.call("Page.enable")

    def _debugging_port(self):
        # chromium writes the port it chose into the profile.
        try:
            with open(os.path.join(self.profile, "DevToolsActivePort")) as active:
                first = active.readline().strip()
            return int(first) if first else None
        except OSError:
            return None

    @staticmethod
    def _page(port):
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=5) as answer:
                return next((t for t in json.load(answer) if t["type"] == "page"), None)
        except OSError:
            return None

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
        result = self.call("Runtime.evaluate", expression=WRAPPED.format(expression=expression),
                           awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression[:120]}: {result['exceptionDetails']}")
        return unwrapped(result["result"]["value"], expression)

    def open(self, url, ratio, width=800, height=600, mobile=False):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=ratio, mobile=mobile)
        self.call("Page.navigate", url=url)
        self.wait_for("document.readyState === 'complete' && location.href === "
                      + json.dumps(url), "the page to load")

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def press(self, key):
        code, number, text = CHROMIUM_KEYS[key]
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                      windowsVirtualKeyCode=number, nativeVirtualKeyCode=number,
                      **({"text": text} if kind == "keyDown" and text else {}))

    def enable_touch(self):
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def touch(self, kind, points):
        """A touch event: kind touchStart, touchMove, touchEnd or touchCancel;
        points as (id, x, y): those down, those moved, or those lifted."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"id": i, "x": x, "y": y} for i, x, y in points])

    def screenshot(self, x, y, width, height):
        shot = self.call("Page.captureScreenshot", format="png",
                         clip={"x": x, "y": y, "width": width, "height": height, "scale": 1})
        return read_png(base64.b64decode(shot["data"]))

    def close(self):
        self.close_process("Browser.close")


def stop(process):
    try:
        process.wait(timeout=15)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


# --- firefox: WebDriver BiDi --------------------------------------------------

class Firefox(Browser):
    name = "firefox"

    def __init__(self, workdir):
        super().__init__(workdir)
        command = program("firefox-esr")
        self.profile = tempfile.mkdtemp(prefix="firefox-", dir=workdir)
        self.log = open(os.path.join(workdir, "firefox.log"), "w+")
        # Port 0: firefox chooses one and writes it into the profile.
        self.process = subprocess.Popen(
            [command, "--headless", "--remote-debugging-port=0", "--profile", self.profile,
             "--no-remote", "about:blank"], stdout=self.log, stderr=subprocess.STDOUT)
        port = wait_until(self._bidi_port, "firefox's WebDriver BiDi port", self.process)
        # firefox refuses a handshake that names an origin.
        self.socket = websocket.create_connection(f"ws://127.0.0.1:{port}/session",
                                                  timeout=PATIENCE, suppress_origin=True)
        self.next_id = 0
        self.call("session.new", capabilities={})
        self.context = self.call("browsingContext.getTree")["contexts"][0]["context"]
        self.call("session.subscribe", events=["log.entryAdded"])

    def _bidi_port(self):
        try:
            with open(os.path.join(self.profile, "WebDriverBiDiServer.json")) as server:
                return json.load(server)["ws_port"]
        except (OSError, ValueError, KeyError):
            return None

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if message.get("type") == "error":
                    raise RuntimeError(f"{method}: {message.get('error')}: {message.get('message')}")
                return message.get("result", {})
            if message.get("method") == "log.entryAdded":
                self.console.append(message["params"].get("text", ""))

    def evaluate(self, expression):
        result = self.call("script.evaluate", expression=WRAPPED.format(expression=expression),
                           target={"context": self.context}, awaitPromise=True,
                           resultOwnership="none")
        if result.get("type") != "success":
            raise RuntimeError(f"{expression[:120]}: {result.get('exceptionDetails')}")
        return unwrapped(result["result"]["value"], expression)

    def open(self, url, ratio):
        self.call("browsingContext.setViewport", context=self.context,
                  viewport={"width": 800, "height": 600}, devicePixelRatio=ratio)
        self.call("browsingContext.navigate", context=self.context, url=url, wait="complete")
        self.wait_for("document.readyState === 'complete'", "the page to load")

    def perform(self, *sources):
        self.call("input.performActions", context=self.context, actions=list(sources))
        self.call("input.releaseActions", context=self.context)

    def click(self, x, y):
        self.perform(mouse_actions(x, y))

    def press(self, key):
        self.perform(key_actions(key))

    def screenshot(self, x, y, width, height):
        shot = self.call("browsingContext.captureScreenshot", context=self.context,
                         clip={"type": "box", "x": x, "y": y, "width": width, "height": height})
        return read_png(base64.b64decode(shot["data"]))

    def close(self):
        self.close_process("browser.close")


def mouse_actions(x, y):
    """WebDriver's input source for a left click at (x, y); whole pixels."""
    return {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "x": round(x), "y": round(y)},
                        {"type": "pointerDown", "button": 0},
                        {"type": "pointerUp", "button": 0}]}


def key_actions(key):
    value = WEBDRIVER_KEYS[key]
    return {"type": "key", "id": "keyboard",
            "actions": [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]}


# --- webkit: classic WebDriver, WebKitGTK's MiniBrowser -------------------------

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


class WebKit(Browser):
    """WebKitGTK on an X server. GTK scales a window by a whole factor from
    its GDK_SCALE, which WebKit takes as the device pixel ratio: a ratio is a
    browser started with it. The driver's element screenshot of a canvas
    comes back black, so the viewport's is cropped instead."""

    name = "webkit"

    def __init__(self, workdir):
        super().__init__(workdir)
        self.driver_command = program("WebKitWebDriver")
        if not os.access(MINIBROWSER, os.X_OK):
            raise MissingBrowser(f"{MINIBROWSER} is missing: run scripts/install-deps web")
        if not os.environ.get("DISPLAY"):
            raise RuntimeError("WebKitGTK needs an X server: run under scripts/with-xvfb")
        self.log = open(os.path.join(workdir, "webkit.log"), "w+")
        self.driver = self.session = None
        self.ratio = None

    def _start(self, ratio):
        self._end()
        port = free_port()
        environment = dict(os.environ, GDK_SCALE=str(ratio))
        self.driver = subprocess.Popen([self.driver_command, f"--port={port}"], env=environment,
                                       stdout=self.log, stderr=subprocess.STDOUT)
        self.base = f"http://127.0.0.1:{port}"
        wait_until(self._ready, "WebKitWebDriver", self.driver)
        options = {"binary": MINIBROWSER, "args": ["--automation"]}
        self.session = self.request("POST", "/session", {
            "capabilities": {"alwaysMatch": {"webkitgtk:browserOptions": options}}})["sessionId"]
        self.ratio = ratio
        # Room for the canvas and little more: each screenshot is decoded here.
        self.command("POST", "window/rect", {"width": 360, "height": 400})

    def _ready(self):
        try:
            return self.request("GET", "/status")["ready"]
        except OSError:
            return False

    def request(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=PATIENCE) as answer:
                return json.load(answer)["value"]
        except urllib.error.HTTPError as error:
            raise RuntimeError(f"WebDriver {method} {path}: {error.read()[:300]!r}") from None

    def command(self, method, path, body=None):
        return self.request(method, f"/session/{self.session}/{path}", body)

    def evaluate(self, expression):
        script = ("const done = arguments[arguments.length - 1];"
                  f" {WRAPPED.format(expression=expression)}.then(done);")
        return unwrapped(self.command("POST", "execute/async", {"script": script, "args": []}),
                         expression)

    def open(self, url, ratio):
        if ratio != self.ratio:
            self._start(ratio)
        self.command("POST", "url", {"url": url})
        self.wait_for("document.readyState === 'complete'", "the page to load")

    def perform(self, *sources):
        self.command("POST", "actions", {"actions": list(sources)})
        self.command("DELETE", "actions")

    def click(self, x, y):
        self.perform(mouse_actions(x, y))

    def press(self, key):
        self.perform(key_actions(key))

    def screenshot(self, x, y, width, height):
        viewport = read_png(base64.b64decode(self.command("GET", "screenshot")))
        r = self.ratio
        return cropped(viewport, round(x * r), round(y * r), round(width * r), round(height * r))

    def _end(self):
        if self.session is not None:
            try:
                self.request("DELETE", f"/session/{self.session}")
            except (OSError, RuntimeError):  # the browser is gone already
                pass
            self.session = None
        if self.driver is not None:
            self.driver.terminate()
            stop(self.driver)
            self.driver = None

    def close(self):
        self._end()
        self.log.close()


# The engines, and what each can be tested for. Ratios are the device pixel
# ratios the engine can be given: chromium and firefox take any, WebKitGTK
# whole ones only (GTK scales windows by whole factors). Touch input is
# emulated by chromium's protocol only; WebDriver's touch actions have no
# cancel. Focus shows only in a page whose window has the system's focus,
# which headless firefox and a window on an X server without a window
# manager never get: there the tests see where the focus is, not its ring.
# WebDriver classic reports nothing of the page's console.
ENGINES = {
    "chromium": {"start": Chromium, "ratios": (1, 2, 1.5, 1.25), "touch": True, "focus_ring": True},
    "firefox": {"start": Firefox, "ratios": (1, 2, 1.5, 1.25), "touch": False, "focus_ring": False},
    "webkit": {"start": WebKit, "ratios": (1, 2), "touch": False, "focus_ring": False},
}
