"""The page's time from navigation to its first frame, beside the time two
pages showing the same prompt as a static image take to show it: one loading
tests/golden/prompt.png from a second file through an <img>, and one holding
it inside itself as a data URL, one file as the page is. All three opened
from the disk in one headless chromium, interleaved, and the median of each
taken.

  python3 bench/page_first_frame.py [PAGE] [--rounds N]

PAGE defaults to build/web/draw2d.html (`make web`). Prints one row for each
image page; bench/run.py takes the same rows from first_frame_rows().

Both times are the moment the picture is ready to be painted, on the page's
own clock (navigation is 0): the page marks 'draw2d-first-frame' when it hands
its first frame to the canvas (ui/web/WebBackend.js); the image page marks
'image-first-frame' when its image is decoded.
"""
import argparse
import base64
import os
import shutil
import statistics
import sys
import tempfile

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, "tests", "web"))

from browsers import Chromium  # noqa: E402 (after the path it is found on)

PAGE = os.path.join(SOURCE, "build", "web", "draw2d.html")
PROMPT = os.path.join(SOURCE, "tests", "golden", "prompt.png")
GOAL = 2.0
ROUNDS = 15

# The static counterparts: the same picture, at the same corner, marked when
# decoded, which is when the page's canvas has its pixels too. SOURCE is the
# picture's file beside the page, or the picture itself as a data URL.
IMAGE_PAGE = """<!doctype html>
<html lang="en">
<head><meta charset="utf-8"><title>Draw2D</title>
<style>html, body { margin: 0; padding: 0; background: #d4d4d4; }
img { display: block; image-rendering: pixelated; }</style></head>
<body><img id="prompt" src="{source}" alt="Click on me!">
<script>
document.getElementById('prompt').decode().then(() => performance.mark('image-first-frame'));
</script>
</body>
</html>
"""


def mark_time(browser, url, mark):
    """Milliseconds from navigation to the page's performance mark."""
    browser.call("Page.navigate", url="about:blank")
    browser.wait_for("location.href === 'about:blank'", "the blank page")
    browser.call("Page.navigate", url=url)
    query = f"performance.getEntriesByName({mark!r}).map(e => e.startTime)[0]"
    return browser.wait_for(f"location.href === {url!r} && {query}", f"the mark {mark}")


def image_pages(folder):
    """The file URLs of the two image pages: {'file': ..., 'inline': ...}."""
    shutil.copy(PROMPT, os.path.join(folder, "prompt.png"))
    with open(PROMPT, "rb") as picture:
        inline = "data:image/png;base64," + base64.b64encode(picture.read()).decode("ascii")
    urls = {}
    for name, source in (("file", "prompt.png"), ("inline", inline)):
        path = os.path.join(folder, f"prompt-{name}.html")
        with open(path, "w") as out:
            out.write(IMAGE_PAGE.replace("{source}", source))
        urls[name] = "file://" + path
    return urls


def measure(page=PAGE, rounds=ROUNDS):
    """The medians {'page': ms, 'file': ms, 'inline': ms}, each page opened
    rounds times, the three in turn."""
    if not os.path.exists(page):
        raise SystemExit(f"page_first_frame: {page} is missing: run `make web` first")
    with tempfile.TemporaryDirectory(prefix="draw2d-first-frame-") as folder:
        pages = {"page": ("file://" + os.path.abspath(page), "draw2d-first-frame")}
        for name, url in image_pages(folder).items():
            pages[name] = (url, "image-first-frame")
        browser = Chromium(folder)
        try:
            browser.call("Emulation.setDeviceMetricsOverride", width=800, height=600,
                         deviceScaleFactor=1, mobile=False)
            # One of each first, not counted: chromium's first navigations
            # load parts of itself.
            for url, mark in pages.values():
                mark_time(browser, url, mark)
            times = {name: [] for name in pages}
            for _ in range(rounds):
                for name, (url, mark) in pages.items():
                    times[name].append(mark_time(browser, url, mark))
        finally:
            browser.close()
    return {name: statistics.median(values) for name, values in times.items()}


def first_frame_rows(page=PAGE, rounds=ROUNDS):
    """bench/run.py's row() arguments: (figure, value, reference, ratio, goal, met)."""
    medians = measure(page, rounds)
    page_ms, file_ms, inline_ms = medians["page"], medians["file"], medians["inline"]
    return [("page from disk, navigation to first frame (chromium)", f"{page_ms:.1f} ms",
             f"prompt.png in <img>: {file_ms:.1f} ms", page_ms / file_ms, f"<= {GOAL:g}",
             page_ms / file_ms <= GOAL),
            ("  against a page of one file, as the page is", f"{page_ms:.1f} ms",
             f"prompt as data URL in <img>: {inline_ms:.1f} ms", page_ms / inline_ms,
             f"<= {GOAL:g}", page_ms / inline_ms <= GOAL)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("page", nargs="?", default=PAGE)
    parser.add_argument("--rounds", type=int, default=ROUNDS)
    arguments = parser.parse_args()
    for figure, value, reference, ratio, goal, met in first_frame_rows(arguments.page,
                                                                      arguments.rounds):
        print(f"{figure}: {value}, {reference}, ratio {ratio:.2f}, goal {goal}, "
              f"{'met' if met else 'NOT met'}")


if __name__ == "__main__":
    main()
