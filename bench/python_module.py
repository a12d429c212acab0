"""The draw2d module as a Python program uses it, for make bench (bench/run.py).

    python_module.py warm ROUNDS
        draw2d.triangle().png() against matplotlib's Agg backend drawing the
        same scene (peers/triangle.py) into a BytesIO, in this one interpreter.
        After untimed pictures of each, the two take turns, ROUNDS rounds over;
        prints one line of JSON: each one's median time of a picture, in ns,
        over its rounds (each round's figure the median of its pictures), its
        PNG's size, and draw2d's minor page faults a picture.

    python_module.py threads SECONDS ROUNDS COUNT...
        Pictures a second, draw2d.triangle().png() over and over, on COUNT
        Python threads at once, each making pictures of its own; the counts
        take turns, ROUNDS rounds over, after an untimed round at the largest.
        Prints one line a measurement: threads=N pictures=P seconds=T

Both need draw2d on the module path (PYTHONPATH), and warm needs
peers/triangle.py there too.
"""
import io
import json
import resource
import statistics
import sys
import threading
import time

import draw2d

# Pictures a round: about a tenth of a second of each, so that a round of
# both sees the same moments of a shared machine.
DRAW2D_PICTURES = 100
MATPLOTLIB_PICTURES = 5


def draw2d_picture():
    """The time of one picture, from nothing to its PNG bytes, in ns, and its
    PNG's size in bytes."""
    start = time.perf_counter_ns()
    png = draw2d.triangle().png()
    return time.perf_counter_ns() - start, len(png)


def matplotlib_picture():
    """The same for matplotlib: figure, plot calls and savefig into memory."""
    # Imported here, so that the threads' figures need no matplotlib.
    from triangle import draw_scene

    target = io.BytesIO()
    start = time.perf_counter_ns()
    draw_scene(target)
    return time.perf_counter_ns() - start, target.getbuffer().nbytes


def minor_page_faults():
    return resource.getrusage(resource.RUSAGE_SELF).ru_minflt


def warm(rounds):
    # The first pictures of each load fonts, fill caches and grow the heap.
    for _ in range(20):
        draw2d_picture()
    for _ in range(5):
        matplotlib_picture()
    ours, theirs, faults = [], [], []
    for _ in range(rounds):
        before = minor_page_faults()
        times, sizes = zip(*(draw2d_picture() for _ in range(DRAW2D_PICTURES)))
        faults.append((minor_page_faults() - before) / DRAW2D_PICTURES)
        ours.append(statistics.median(times))
        draw2d_bytes = sizes[-1]
        times, sizes = zip(*(matplotlib_picture() for _ in range(MATPLOTLIB_PICTURES)))
        theirs.append(statistics.median(times))
        matplotlib_bytes = sizes[-1]
    print(json.dumps({"draw2d_ns": statistics.median(ours), "draw2d_png_bytes": draw2d_bytes,
                      "draw2d_page_faults": statistics.median(faults),
                      "matplotlib_ns": statistics.median(theirs),
                      "matplotlib_png_bytes": matplotlib_bytes}))


def make_pictures(start_line, stop, made, slot):
    """One thread's share: pictures until stop is set, counted in made[slot]."""
    start_line.wait()
    count = 0
    while not stop.is_set():
        draw2d.triangle().png()
        count += 1
    made[slot] = count


def measure(threads, seconds):
    """Pictures made by that many threads in about that many seconds, and the
    seconds they took."""
    start_line = threading.Barrier(threads + 1)
    stop = threading.Event()
    made = [0] * threads
    workers = [threading.Thread(target=make_pictures, args=(start_line, stop, made, slot))
               for slot in range(threads)]
    for worker in workers:
        worker.start()
    # The clock starts when every thread is ready, so that starting threads is
    # not counted, and stops when the last has finished its last picture,
    # which is counted.
    start_line.wait()
    start = time.perf_counter()
    time.sleep(seconds)
    stop.set()
    for worker in workers:
        worker.join()
    return sum(made), time.perf_counter() - start


def threads(seconds, rounds, counts):
    measure(max(counts), seconds)
    for _ in range(rounds):
        for count in counts:
            pictures, taken = measure(count, seconds)
            print(f"threads={count} pictures={pictures} seconds={taken:.6f}", flush=True)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "warm":
        warm(int(sys.argv[2]))
    elif len(sys.argv) >= 5 and sys.argv[1] == "threads":
        threads(float(sys.argv[2]), int(sys.argv[3]), [int(count) for count in sys.argv[4:]])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
