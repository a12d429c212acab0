"""The draw2d module as Python programs use it, against the golden pictures."""

import math
import os
import pathlib
import random
import struct
import sys
import threading

import numpy
import pytest

import draw2d

SOURCE = pathlib.Path(os.environ.get("DRAW2D_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
GOLDEN_TRIANGLE = (SOURCE / "tests" / "golden" / "triangle.png").read_bytes()


def draw_triangle_by_hand(picture):
    """The window's scene, step by step through the module's operations."""
    picture.brush.color = draw2d.WHITE
    picture.pen.color = draw2d.WHITE
    picture.rectangle(0, 0, 270, 275)
    picture.fit_world(x_min=-40, x_max=70, y_min=-30, y_max=80)
    corners = {"A": (-20, -10), "B": (10, 50), "C": (50, 25)}
    picture.pen.width = 2
    for start, end in (("A", "B"), ("B", "C"), ("A", "C")):
        picture.draw_segment(corners[start], corners[end], draw2d.BLUE)
    picture.font.color = draw2d.BLUE
    picture.font.height = 20
    for name, (dx, dy) in {"A": (-5, 10), "B": (0, -25), "C": (5, 0)}.items():
        x, y = corners[name]
        picture.text_out(picture.screen_x(x) + dx, picture.screen_y(y) + dy, name)
    picture.pen.width = 1
    picture.font.height = 10
    picture.axis_x(draw2d.RED, -35, 65, 0)
    picture.axis_y(color=draw2d.RED, y1=-25, y2=75, x=0)
    picture.ticks_x(draw2d.RED, -30, 50, 0)
    picture.ticks_y(draw2d.RED, from_=-20, to=60, x=0)


def test_triangle_is_the_golden_picture():
    picture = draw2d.triangle()
    assert (picture.width, picture.height) == (270, 275)
    assert picture.png() == GOLDEN_TRIANGLE
    assert picture._repr_png_() == GOLDEN_TRIANGLE


def test_operations_draw_the_golden_picture():
    picture = draw2d.Picture(270, 275)
    draw_triangle_by_hand(picture)
    assert picture.png() == GOLDEN_TRIANGLE
    assert picture.pen.color == (255, 0, 0)
    assert (picture.font.color, picture.font.height) == ((255, 0, 0), 10)
    assert picture.screen_x(-20) == 49 and picture.screen_y(-10) == 225


def test_canvas_primitives_set_the_pixels_they_name():
    picture = draw2d.Picture(width=6, height=4)
    picture.pen.color = (1, 2, 3)
    picture.move_to(1, 1)
    picture.line_to(4, 1)  # (1, 1) to (3, 1): the end pixel is left out
    assert picture.pen_pos == (4, 1)
    pixels = numpy.asarray(picture)
    blue, green, red = (0, 1, 2) if sys.byteorder == "little" else (3, 2, 1)
    drawn = {(x, y) for y in range(4) for x in range(6) if pixels[y, x, red] == 1}
    assert drawn == {(1, 1), (2, 1), (3, 1)}
    assert (pixels[1, 2, green], pixels[1, 2, blue]) == (2, 3)


@pytest.mark.parametrize(
    "width, height, message",
    [
        (0, 10, "Picture size 0 x 10"),
        (10, -1, "Picture size 10 x -1"),
        (16385, 5, "Picture size 16385 x 5"),
        (2**40, 5, "width 1099511627776"),
        (float("nan"), 5, "width nan"),
        (5, float("inf"), "height inf"),
        (2.5, 5, "width 2.5"),
    ],
)
def test_sizes_outside_the_limit_are_value_errors_naming_them(width, height, message):
    with pytest.raises(ValueError, match=message.replace("+", r"\+")):
        draw2d.Picture(width, height)


def test_pen_width_and_font_height_refuse_what_is_no_number_of_pixels():
    picture = draw2d.Picture(5, 5)
    with pytest.raises(ValueError, match="pen width nan"):
        picture.pen.width = float("nan")
    with pytest.raises(ValueError, match="font height 1.5"):
        picture.font.height = 1.5
    with pytest.raises(TypeError):
        picture.pen.width = "2"
    picture.pen.width = 3.0
    assert picture.pen.width == 3


@pytest.mark.parametrize(
    "call",
    [
        lambda p: draw2d.Picture("270", 275),
        lambda p: draw2d.Picture(270),
        lambda p: p.fit_world(0, 1, 0),
        lambda p: p.fit_world("0", 1, 0, 1),
        lambda p: p.move_to(1.5, 2),
        lambda p: p.draw_segment((0, 0), (1, 1, 1), draw2d.RED),
        lambda p: p.axis_x("red", 0, 1, 0),
        lambda p: p.ticks_x(draw2d.RED, 0, 1, 0, 5),
        lambda p: p.text_out(0, 0, b"bytes"),
        lambda p: p.save(None),
    ],
)
def test_wrong_types_and_counts_are_type_errors(call):
    with pytest.raises(TypeError):
        call(draw2d.Picture(10, 10))


def test_a_failing_index_raises_its_own_error():
    class Refusing:
        def __index__(self):
            raise LookupError("no index here")

    with pytest.raises(LookupError, match="no index here"):
        draw2d.Picture(Refusing(), 5)
    with pytest.raises(LookupError):
        draw2d.Picture(5, 5).brush.color = (0, Refusing(), 0)


@pytest.mark.parametrize(
    "call, kind, base, text",
    [
        (lambda p: p.fit_world(1, 1, 0, 1), draw2d.FloatingPointDivisionByZero,
         ZeroDivisionError, "Floating point division by zero"),
        (lambda p: p.ticks_x(draw2d.RED, 5, 5, 0), draw2d.InvalidFloatingPointOperation,
         ArithmeticError, "Invalid floating point operation"),
        (lambda p: p.axis_x(draw2d.RED, 0, 1e39, 0), draw2d.FloatingPointOverflow,
         OverflowError, "Floating point overflow"),
        (lambda p: p.screen_x(1e300), draw2d.InvalidFloatingPointOperation,
         ArithmeticError, "Invalid floating point operation"),
    ],
)
def test_arithmetic_failures_carry_their_text_and_keep_the_picture(call, kind, base, text):
    picture = draw2d.triangle()
    picture.fit_world(-40, 70, -30, 80)
    with pytest.raises(kind, match=f"^{text}$") as raised:
        call(picture)
    assert isinstance(raised.value, base) and isinstance(raised.value, ArithmeticError)
    assert picture.png() == GOLDEN_TRIANGLE


def test_colours_are_rgb_tuples():
    picture = draw2d.Picture(4, 4)
    picture.brush.color = [10, 20, 30]
    assert picture.brush.color == (10, 20, 30)
    with pytest.raises(ValueError, match="256"):
        picture.brush.color = (0, 0, 256)
    with pytest.raises(TypeError):
        picture.brush.color = (0, 0)
    assert (draw2d.WHITE, draw2d.BLUE, draw2d.RED) == ((255,) * 3, (0, 0, 255), (255, 0, 0))


def test_save_replaces_the_file_from_str_and_path_like(tmp_path):
    target = tmp_path / "triangle.png"
    target.write_bytes(b"an older file")
    draw2d.triangle().save(target)
    assert target.read_bytes() == GOLDEN_TRIANGLE
    draw2d.Picture(2, 2).save(str(target))
    assert target.read_bytes() == draw2d.Picture(2, 2).png()
    assert sorted(p.name for p in tmp_path.iterdir()) == ["triangle.png"]


def test_save_names_the_path_it_cannot_write_and_keeps_the_old_file(tmp_path):
    kept = tmp_path / "kept.png"
    kept.write_bytes(b"kept")
    for path in (tmp_path, kept / "inside.png", tmp_path / "missing" / "x.png"):
        with pytest.raises(OSError, match=str(path)):
            draw2d.triangle().save(path)
    assert kept.read_bytes() == b"kept"


def test_numpy_sees_the_pixels_without_a_copy_and_keeps_the_picture_alive():
    picture = draw2d.Picture(3, 2)
    view = numpy.asarray(picture)
    assert (view.shape, view.dtype, view.flags.writeable) == ((2, 3, 4), numpy.uint8, False)
    picture.pen.color = draw2d.RED
    picture.move_to(0, 1)
    picture.line_to(2, 1)
    assert bytes(view[1, 0]) == struct.pack("=I", 0xFF0000)  # drawn after the view was taken
    del picture
    assert bytes(view[0, 0]) == struct.pack("=I", 0xFFFFFF)
    with pytest.raises(ValueError):
        view[0, 0, 0] = 1


def test_threads_draw_their_own_pictures_at_once():
    parabola = draw2d.Picture(400, 300)
    draw_parabola(parabola)
    expected = {"triangle": GOLDEN_TRIANGLE, "parabola": parabola.png()}
    results = {"triangle": [], "parabola": []}

    def draw(name):
        for _ in range(20):
            if name == "triangle":
                results[name].append(draw2d.triangle().png())
            else:
                picture = draw2d.Picture(400, 300)
                draw_parabola(picture)
                results[name].append(picture.png())

    threads = [threading.Thread(target=draw, args=(name,)) for name in expected]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for name, pngs in results.items():
        assert pngs == [expected[name]] * 20, name


def draw_parabola(picture):
    picture.pen.width = 2
    picture.fit_world(-11, 11, -1, 12)
    for x in range(-10, 10):
        picture.draw_segment((x, x * x / 10), (x + 1, (x + 1) ** 2 / 10), draw2d.BLUE)
    picture.pen.width = 1
    picture.axis_x(draw2d.RED, -10.5, 10.5, 0)
    picture.ticks_x(draw2d.RED, -10, 10, 0)
    picture.ticks_y(draw2d.RED, 0, 10, 0)


# Doubles where the arithmetic has its edges: NaN, infinities, zeros of both
# signs, subnormals, the six-byte range's ends, and huge and ordinary values.
EDGES = [math.nan, math.inf, -math.inf, 0.0, -0.0, 5e-324, -2.2e-308, 1e-300, 2.0**-128,
         1.7e38, 2.0**127, 1e300, -1e300, 2.0**31, -(2.0**31), 0.5, -3.0, 7.25, 1e9]
MODULE_ERRORS = (draw2d.FloatingPointOverflow, draw2d.FloatingPointDivisionByZero,
                 draw2d.InvalidFloatingPointOperation, draw2d.IntegerOverflow, ValueError,
                 TypeError)


def test_random_doubles_give_results_or_the_module_errors():
    generator = random.Random(2027)

    def value():
        if generator.random() < 0.6:
            return generator.choice(EDGES)
        return struct.unpack("d", generator.getrandbits(64).to_bytes(8, "little"))[0]

    # Drawing is fuzzed on the picture's own scale, one pixel a world unit
    # or more: on a scale fuzzed too, one call may draw 10^8 ticks that all
    # show, each of which the picture must draw.
    scratch = draw2d.Picture(40, 30)
    operations = {
        "fit_world": lambda p: scratch.fit_world(value(), value(), value(), value()),
        "screen_x": lambda p: p.screen_x(value()),
        "screen_y": lambda p: p.screen_y(value()),
        "draw_segment": lambda p: p.draw_segment((value(), value()), (value(), value()),
                                                 draw2d.BLUE),
        "axis_x": lambda p: p.axis_x(draw2d.RED, value(), value(), value()),
        "axis_y": lambda p: p.axis_y(draw2d.RED, value(), value(), value()),
        "ticks_x": lambda p: p.ticks_x(draw2d.RED, value(), value(), value()),
        "ticks_y": lambda p: p.ticks_y(draw2d.RED, value(), value(), value()),
        "pen.width": lambda p: setattr(p.pen, "width", value()),
        "font.height": lambda p: setattr(p.font, "height", value()),
        "Picture": lambda p: draw2d.Picture(value(), value()),
        "screen_x on a fuzzed scale": lambda p: scratch.screen_x(value()),
        "set_image_area": lambda p: scratch.set_image_area(value(), value()),
    }
    outcomes = {name: set() for name in operations}
    for _ in range(300):
        picture = draw2d.Picture(40, 30)
        picture.fit_world(-20, 20, -15, 15)
        for name, operation in operations.items():
            if name in ("pen.width", "font.height") or generator.random() < 0.5:
                try:
                    operation(picture)
                    outcomes[name].add("result")
                except MODULE_ERRORS as error:
                    outcomes[name].add(type(error).__name__)
            # Keep the pen and font small enough to draw with in a test.
            picture.pen.width = generator.choice([1, 2, 3])
            picture.font.height = generator.choice([0, 10, -12])
    # Each operation met both its results and its errors; a size from random
    # doubles is never a whole number of pixels in range.
    assert outcomes.pop("Picture") == {"ValueError"}
    assert all(len(seen) >= 2 for seen in outcomes.values()), outcomes
