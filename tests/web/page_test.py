#!/usr/bin/python3
"""The page in real browsers: chromium, firefox and WebKitGTK (browsers.py),
each against the same golden pictures.

  page_test.py ENGINE picture PAGE GOLDEN_DIR OUTPUT_DIR
      The program's page, opened as a file and served over HTTP, at device
      pixel ratios 1 and 2 and, where the engine takes them, 1.5 and 1.25:
      the caption in the title element, then the start-up prompt, one click
      and a second click, each screenshot of the canvas compared pixel for
      pixel with prompt.png and triangle.png, each golden pixel blown up to
      the whole-number scale the desktop would choose (2 x 2 blocks at ratios
      2 and 1.5).

  page_test.py ENGINE error-box PROBE_PAGE OUTPUT_DIR
      The error box probe's page: a click whose handler fails shows the
      modal dialog titled "Draw2D" with "Floating point division by zero.";
      clicks on the page behind it do nothing; it is dismissed by its button,
      then by Enter, and after each the page takes the next click.

  page_test.py ENGINE keyboard PAGE GOLDEN_DIR OUTPUT_DIR AXE_SCRIPT
      Without a pointer: Tab reaches the canvas and its focus shows; Enter,
      then Space, click it, drawing the golden picture; its role and name say
      what it shows, before and after; the accessibility audit (axe-core)
      finds no violation, before the first click and after.

  page_test.py chromium touch PAGE GOLDEN_DIR OUTPUT_DIR
      A phone-sized screen at ratio 3 with touch input: a cancelled touch, a
      press whose capture is lost, and a second finger each leave the
      picture as it was and the program never sees a press without its
      release; a tap draws the picture.

  page_test.py chromium installable PAGE GOLDEN_DIR OUTPUT_DIR
      Served over HTTP, the page is an installable web app: its manifest
      parses, chromium reports no installability error, its service worker
      becomes active; with the server stopped a reload still shows the
      prompt and draws the picture, and a new page, once served, is taken.
      Opened from a file it loads nothing beside it.

  page_test.py chromium older-engines PAGE GOLDEN_DIR OUTPUT_DIR
      As an engine without Uint8Array.fromBase64 that compiles no code this
      large on the page's thread (older chromium) runs it: the page decodes
      its code with atob and compiles it in the background, and shows the
      same prompt and picture.

Exit status 0 when everything matches, 1 on a failure (the actual screenshot
and the wrong pixels are written to OUTPUT_DIR), 77 when the engine's browser
or the WebSocket module is missing.
"""

import http.server
import os
import shutil
import sys
import threading
import time

try:
    import browsers
except ImportError as missing:  # python3-websocket, which browsers.py needs
    print(f"SKIP: {missing}: run scripts/install-deps web")
    sys.exit(77)
from pictures import blown_up, differences, read_png

CANVAS = "document.getElementById('draw2d-canvas')"
failures = []


def fail(message):
    print("FAIL: " + message)
    failures.append(message)


def golden_pictures(golden_dir):
    return {name: read_png(open(os.path.join(golden_dir, name + ".png"), "rb").read())
            for name in ("prompt", "triangle")}


def desktop_scale(ratio):
    """The whole scale the desktop chooses for a density: the nearest whole
    number, halves up."""
    return max(1, int(ratio + 0.5))


# How long a picture may take to reach the screen after the page has drawn it.
# A browser just started, on a loaded machine, once showed a canvas still blank
# two paints after the page's first frame (WebKitGTK); a wrong picture stays
# wrong, and fails when this has passed.
SETTLE_SECONDS = 3


def check_picture(browser, name, golden, ratio, out_dir):
    scale = desktop_scale(ratio)
    label = f"{name} at device pixel ratio {ratio} (scale {scale})"
    expected = blown_up(golden, scale)
    deadline = time.monotonic() + SETTLE_SECONDS
    shots = 0
    while True:
        shots += 1
        problem = differences(browser.screenshot_canvas(), expected, out_dir, label,
                              f"{browser.name}-{name}-ratio{ratio}")
        if not problem or time.monotonic() > deadline:
            break
        time.sleep(0.25)
    if problem:
        fail(f"{problem} ({shots} screenshots over {SETTLE_SECONDS} s)")
    else:
        settled = f" (the screen caught up at screenshot {shots})" if shots > 1 else ""
        print(f"ok: {label}: every device pixel as golden{settled}")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    """A static server for `folder` on the loopback interface, in a thread."""
    handler = lambda *args, **kw: QuietHandler(*args, directory=folder, **kw)  # noqa: E731
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def picture_test(browser, engine, page, golden_dir, out_dir):
    golden = golden_pictures(golden_dir)
    server = serve(os.path.dirname(page))
    urls = {"file": "file://" + page,
            "http": f"http://127.0.0.1:{server.server_port}/{os.path.basename(page)}"}
    whole = [(how, ratio) for ratio in (1, 2) for how in ("file", "http")]
    fractional = [("file", 1.5), ("http", 1.25)]
    cases = whole + [case for case in fractional if case[1] in engine["ratios"]]
    try:
        for how, ratio in cases:
            print(f"-- {urls[how]} at device pixel ratio {ratio}")
            browser.open(urls[how], ratio)
            browser.wait_for_frames(1, "the first frame")
            started = browser.evaluate(
                "performance.getEntriesByName('draw2d-first-frame')[0].startTime")
            print(f"time to the first prompt ({how}, ratio {ratio}): {started:.0f} ms from navigation")
            caption = browser.evaluate("document.querySelector('title').textContent")
            if caption != "Triangle ":
                fail(f"the title element reads {caption!r}, expected 'Triangle '")
            size = browser.evaluate(f"[{CANVAS}.width, {CANVAS}.height]")
            if size != [270, 275]:
                fail(f"the canvas is {size}, expected the client area's 270 x 275")
            check_picture(browser, "prompt", golden["prompt"], ratio, out_dir)
            x, y, width, height = browser.canvas_rect()
            for click in (1, 2):
                browser.click_canvas_and_wait(x + width * 0.3 * click, y + height * 0.4)
                check_picture(browser, f"triangle-click{click}", golden["triangle"], ratio, out_dir)
    finally:
        server.shutdown()


def error_box_test(browser, probe):
    title, text = "Draw2D", "Floating point division by zero."
    browser.open("file://" + probe, 1)
    browser.wait_for_frames(1, "the probe's first frame")
    box = "document.getElementById('draw2d-error')"
    # The red pixels on each of the rows the clicks draw on.
    red_rows = (f"(() => {{ const c = {CANVAS};"
                " const d = c.getContext('2d').getImageData(0, 0, c.width, 4).data;"
                " const rows = [0, 0, 0, 0];"
                " for (let i = 0; i < d.length; i += 4)"
                "   if (d[i] === 255 && d[i + 1] === 0 && d[i + 2] === 0) rows[(i / 4 / c.width) | 0]++;"
                " return rows; })()")
    x, y, _, height = browser.canvas_rect()
    dismissals = [("its button", lambda: browser.click(*browser.evaluate(
        f"(() => {{ const r = {box}.querySelector('button').getBoundingClientRect();"
        " return [r.x + r.width / 2, r.y + r.height / 2]; })()"))),
        ("Enter", lambda: browser.press("Enter"))]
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


def accessibility_audit(browser, when):
    violations = browser.evaluate(
        "axe.run(document).then(r => r.violations.map("
        "v => v.id + ' (' + v.impact + '): ' + v.help + ', ' + v.nodes.length + ' element(s)'))")
    for violation in violations:
        fail(f"axe-core, {when}: {violation}")
    if not violations:
        print(f"ok: axe-core finds no violation {when}")


def check_name(browser, when, starts):
    role, name = browser.evaluate(f"[{CANVAS}.getAttribute('role'), {CANVAS}.getAttribute('aria-label')]")
    if role != "button" or not name or not name.startswith(starts) or "Activate" not in name:
        fail(f"{when}: the canvas is role {role!r} named {name!r}; expected a button whose name "
             f"starts {starts!r} and says what activating it does")
    else:
        print(f"ok: {when}: a button named {name!r}")


def keyboard_test(browser, engine, page, golden_dir, out_dir, axe_script):
    golden = golden_pictures(golden_dir)
    with open(axe_script) as script:
        axe = script.read()
    browser.open("file://" + page, 1)
    browser.wait_for_frames(1, "the first frame")
    check_name(browser, "before the first click", "Click on me!")
    browser.run_script(axe)
    accessibility_audit(browser, "before the first click")
    browser.press("Tab")
    if not browser.evaluate(f"document.activeElement === {CANVAS}"):
        fail("Tab does not reach the canvas")
    elif engine["focus_ring"]:
        ring = browser.evaluate(f"{CANVAS}.matches(':focus-visible') &&"
                                f" getComputedStyle({CANVAS}).outlineStyle")
        if ring in (False, "none"):
            fail(f"the canvas has the focus but shows no ring ({ring})")
        else:
            print(f"ok: Tab reaches the canvas and its focus shows ({ring} outline)")
    else:
        print("ok: Tab reaches the canvas (the window has not the system's focus: no ring to see)")
    for click, key in enumerate(("Enter", " "), start=1):
        before = browser.frames()
        browser.press(key)
        browser.wait_for_frames(before + 1, f"the frame after {key!r}")
        if browser.frames() != before + 1:
            fail(f"{key!r}: {browser.frames() - before} frames, expected the one of a click")
        check_picture(browser, f"keyboard-{'enter' if key == 'Enter' else 'space'}",
                      golden["triangle"], 1, out_dir)
        check_name(browser, f"after key {click}", "The triangle ABC")
    accessibility_audit(browser, "with the picture drawn")


def touch_test(browser, page, golden_dir, out_dir):
    golden = golden_pictures(golden_dir)
    ratio = 3  # a phone's
    browser.enable_touch()
    browser.open("file://" + page, ratio, width=390, height=844, mobile=True)
    browser.wait_for_frames(1, "the first frame")
    browser.evaluate(f"{CANVAS}.addEventListener('pointerdown',"
                     f" e => {{ {CANVAS}.dataset.lastPointer = e.pointerId; }}), true")
    x, y, width, height = browser.canvas_rect()
    finger = (0, x + width / 2, y + height / 2)
    second = (1, x + width / 4, y + height / 4)
    release_capture = f"{CANVAS}.releasePointerCapture(Number({CANVAS}.dataset.lastPointer)), true"
    # Each sequence: its steps, and after each the frames the program has
    # presented since the sequence began. A frame follows each release the
    # program sees and nothing else, so the counts show a press never left
    # without its release, nor a second one before it.
    # The protocol's touchEnd names the fingers lifted. A capture is taken
    # with the first move, and lost, as the page sees it, before the next
    # event.
    moved = (0, finger[1] + 1, finger[2])
    sequences = [
        ("a cancelled touch", "prompt",
         [(lambda: browser.touch("touchStart", [finger]), 0),
          (lambda: browser.touch("touchCancel", []), 1)]),
        ("a press whose capture is lost", "prompt",
         [(lambda: browser.touch("touchStart", [finger]), 0),
          (lambda: browser.touch("touchMove", [moved]), 0),
          (lambda: browser.evaluate(release_capture), 0),
          (lambda: browser.touch("touchEnd", [moved]), 1)]),
        ("a second finger", "triangle",
         [(lambda: browser.touch("touchStart", [finger]), 0),
          (lambda: browser.touch("touchStart", [finger, second]), 0),
          (lambda: browser.touch("touchEnd", [second]), 0),
          (lambda: browser.touch("touchEnd", [finger]), 1)]),
        ("a tap", "triangle",
         [(lambda: browser.touch("touchStart", [finger]), 0),
          (lambda: browser.touch("touchEnd", [finger]), 1)]),
    ]
    for what, picture, steps in sequences:
        start = browser.frames()
        for step, (act, frames) in enumerate(steps, start=1):
            act()
            # Some events reach the page after the protocol has answered: a
            # frame due is waited for; one too many shows now or at the next.
            browser.wait_for_frames(start + frames, f"{what}, step {step}'s frame")
            if browser.frames() - start != frames:
                fail(f"{what}, step {step}: {browser.frames() - start} frames, expected {frames}")
        check_picture(browser, f"touch-{what.replace(' ', '-')}", golden[picture], ratio, out_dir)
        print(f"checked: {what}")


def serve_copy(page, site, port=0):
    """Serves a copy of the page's folder from SITE (made by the first call),
    on PORT or a free one."""
    if not os.path.isdir(site):
        shutil.copytree(os.path.dirname(page), site,
                        ignore=lambda folder, names: [n for n in names
                                                      if os.path.isdir(os.path.join(folder, n))])
    handler = lambda *args, **kw: QuietHandler(*args, directory=site, **kw)  # noqa: E731
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def stop_serving(server):
    server.shutdown()
    server.server_close()


def installable_test(browser, page, golden_dir, out_dir):
    golden = golden_pictures(golden_dir)
    browser.open("file://" + page, 1)
    browser.wait_for_frames(1, "the first frame from the file")
    if browser.evaluate("document.querySelector('link[rel=manifest]') !== null"):
        fail("opened from a file, the page links its manifest")
    site = os.path.join(out_dir, "site")
    shutil.rmtree(site, ignore_errors=True)
    server = serve_copy(page, site)
    port = server.server_port
    url = f"http://127.0.0.1:{port}/{os.path.basename(page)}"
    try:
        browser.open(url, 1)
        browser.wait_for_frames(1, "the first frame served")
        browser.wait_for("navigator.serviceWorker.ready.then(r => r.active.state === 'activated')",
                         "the service worker to be active")
        manifest = browser.call("Page.getAppManifest")
        errors = manifest.get("errors", [])
        name = browser.evaluate("fetch('draw2d.webmanifest').then(r => r.json()).then(m => m.name)")
        if errors or name != "Draw2D":
            fail(f"the manifest: errors {errors}, name {name!r}")
        else:
            print(f"ok: the manifest {manifest.get('url')} parses, named {name!r}")
        installability = browser.call("Page.getInstallabilityErrors").get("installabilityErrors")
        if installability:
            fail(f"not installable: {installability}")
        else:
            print("ok: chromium reports no installability error")
    finally:
        stop_serving(server)
    browser.open(url, 1)
    browser.wait_for_frames(1, "the first frame with the server stopped")
    check_picture(browser, "offline-prompt", golden["prompt"], 1, out_dir)
    x, y, width, height = browser.canvas_rect()
    browser.click_canvas_and_wait(x + width / 2, y + height / 2)
    check_picture(browser, "offline-triangle", golden["triangle"], 1, out_dir)
    # A new page served at the same address replaces the kept one.
    with open(os.path.join(site, os.path.basename(page)), "r+") as served:
        text = served.read().replace("<title>", '<meta name="draw2d-serving" content="2"><title>', 1)
        served.seek(0)
        served.write(text)
    server = serve_copy(page, site, port)
    try:
        browser.open(url, 1)
        browser.wait_for_frames(1, "the first frame of the new page")
        if browser.evaluate("document.querySelector('meta[name=draw2d-serving]') === null"):
            fail("a new page served is not taken")
        else:
            print("ok: a new page served is taken")
    finally:
        stop_serving(server)


# Run before the page's own scripts: the engine as an older one, counting
# what the page's loader (ui/web/Loader.js) asks of it instead.
OLDER_ENGINE = """
delete Uint8Array.fromBase64;
window.draw2dOlder = {atob: 0, refused: 0};
const decode = window.atob;
window.atob = (text) => { draw2dOlder.atob++; return decode(text); };
WebAssembly.Module = function () {
  draw2dOlder.refused++;
  throw new RangeError('WebAssembly.Module(): too large to compile on the main thread');
};
"""


def older_engines_test(browser, page, golden_dir, out_dir):
    golden = golden_pictures(golden_dir)
    browser.call("Page.addScriptToEvaluateOnNewDocument", source=OLDER_ENGINE)
    browser.open("file://" + page, 1)
    browser.wait_for_frames(1, "the first frame")
    asked = browser.evaluate("[draw2dOlder.atob, draw2dOlder.refused]")
    if asked != [1, 1]:
        fail(f"the page called atob {asked[0]} and the refusing compiler {asked[1]} times, "
             "expected once each")
    else:
        print("ok: decoded by atob, compiled in the background after the refusal")
    check_picture(browser, "older-prompt", golden["prompt"], 1, out_dir)
    x, y, width, height = browser.canvas_rect()
    browser.click_canvas_and_wait(x + width / 2, y + height / 2)
    check_picture(browser, "older-triangle", golden["triangle"], 1, out_dir)


def main(argv):
    tests = {"picture": 5, "error-box": 4, "keyboard": 6, "touch": 5, "installable": 5,
             "older-engines": 5}
    if len(argv) < 3 or argv[1] not in browsers.ENGINES or tests.get(argv[2]) != len(argv) - 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    engine_name, test = argv[1], argv[2]
    engine = browsers.ENGINES[engine_name]
    if test in ("touch", "installable", "older-engines") and engine_name != "chromium":
        print(f"{test}: chromium only", file=sys.stderr)
        return 2
    page, out_dir = os.path.abspath(argv[3]), os.path.abspath(argv[-1 if test != "keyboard" else -2])
    if not os.path.isfile(page):
        print(f"FAIL: no page {page}: build it with `make web`")
        return 1
    if test == "keyboard" and not os.path.isfile(argv[6]):
        print(f"FAIL: no axe-core script {argv[6]}: make test-web installs it")
        return 1
    os.makedirs(out_dir, exist_ok=True)
    try:
        browser = engine["start"](out_dir)
    except browsers.MissingBrowser as missing:
        print(f"SKIP: {missing}")
        return 77
    try:
        if test == "picture":
            picture_test(browser, engine, page, os.path.abspath(argv[4]), out_dir)
        elif test == "error-box":
            error_box_test(browser, page)
        elif test == "keyboard":
            keyboard_test(browser, engine, page, os.path.abspath(argv[4]), out_dir, argv[6])
        elif test == "touch":
            touch_test(browser, page, os.path.abspath(argv[4]), out_dir)
        elif test == "older-engines":
            older_engines_test(browser, page, os.path.abspath(argv[4]), out_dir)
        else:
            installable_test(browser, page, os.path.abspath(argv[4]), out_dir)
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
