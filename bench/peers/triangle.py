"""The triangle scene drawn by matplotlib's Agg backend at 270 x 275 pixels.

Run as a program, it writes the PNG file named by its argument;
triangle_warm.py imports draw_scene and draws it again and again.
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def draw_scene(target):
    """Draws the scene and saves it as PNG to target, a path or a file object."""
    figure = plt.figure(figsize=(2.70, 2.75), dpi=100)
    axes = figure.add_axes((0, 0, 1, 1))
    axes.set_xlim(-40, 70)
    axes.set_ylim(-30, 80)
    axes.axis("off")
    axes.plot([-20, 10, 50, -20], [-10, 50, 25, -10], color="blue", linewidth=2)
    axes.plot([-35, 65], [0, 0], color="red", linewidth=1)
    axes.plot([0, 0], [-25, 75], color="red", linewidth=1)
    for d in range(-3, 6):
        axes.plot([d * 10, d * 10], [-1.2, 1.2], color="red", linewidth=1)
        axes.text(d * 10 + 0.8, -2, str(d), color="red", fontsize=6, va="top")
    for d in range(-2, 7):
        axes.plot([-1.2, 1.2], [d * 10, d * 10], color="red", linewidth=1)
        axes.text(-4, d * 10 + 6, str(d), color="red", fontsize=6, va="top")
    axes.text(56, -2, "*10$^1$", color="red", fontsize=6, va="top")
    axes.text(-12, 70, "*10$^1$", color="red", fontsize=6, va="top")
    for name, (x, y) in {"A": (-22, -14), "B": (10, 60), "C": (52, 25)}.items():
        axes.text(x, y, name, color="blue", fontsize=12, va="top")
    figure.savefig(target, dpi=100, format="png")
    # pyplot keeps every figure it made until it is closed.
    plt.close(figure)


if __name__ == "__main__":
    draw_scene(sys.argv[1])
