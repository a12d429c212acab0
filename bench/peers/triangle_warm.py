"""The triangle scene drawn by matplotlib's Agg backend into memory, again and
again in one interpreter: what one picture costs once the imports, the fonts
and matplotlib's caches are warm.

    triangle_warm.py WARM_UPS REPETITIONS

prints one line of JSON: the median time of a picture (figure, plot calls and
savefig into a BytesIO) over REPETITIONS, after WARM_UPS untimed ones, and the
PNG's size.
"""
import io
import json
import statistics
import sys
import time

from triangle import draw_scene


def one_picture():
    """The time of one picture in nanoseconds, and its PNG's size in bytes."""
    target = io.BytesIO()
    start = time.perf_counter_ns()
    draw_scene(target)
    return time.perf_counter_ns() - start, target.getbuffer().nbytes


def main():
    warm_ups, repetitions = int(sys.argv[1]), int(sys.argv[2])
    for _ in range(warm_ups):
        one_picture()
    times, sizes = zip(*(one_picture() for _ in range(repetitions)))
    print(json.dumps({"median_ns": statistics.median(times), "png_bytes": sizes[-1]}))


if __name__ == "__main__":
    main()
