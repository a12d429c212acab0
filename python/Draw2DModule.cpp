// The draw2d Python module: the library's pictures with Python's names,
// keyword arguments, exceptions and buffer protocol. Every operation is the
// library's own; this file only converts arguments and results.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "draw2d/Draw2D.hpp"
#include "scene/Triangle.hpp"

namespace py = pybind11;

namespace {

using draw2d::TColor;
using draw2d::TPicture;
using draw2d::TRunError;
using draw2d::TRunErrorKind;

// A picture and the lock that keeps one thread at a time on it. Drawing
// runs without the interpreter's lock, so two Python threads sharing one
// picture would otherwise draw on it at once.
struct TPythonPicture {
  // The mutex can be neither copied nor moved, so a picture is built in place and then shared by
  // pointer; the Python object and the pen, brush and font views all refer to this one object.
  TPythonPicture(int width, int height) : Picture(width, height) {}
  std::mutex Lock;
  TPicture Picture;
};

// Runs `call` on the picture with the interpreter free for other threads.
template <typename TCall>
auto Locked(TPythonPicture& self, TCall&& call) {
  // The order of these two locals matters. The interpreter is let go before waiting for the
  // picture, and on the way out the picture is unlocked before the interpreter is taken back. The
  // other way round, a thread holding the picture could wait for the interpreter while the thread
  // holding the interpreter waits for the picture, and both would stop for good.
  const py::gil_scoped_release free;
  const std::lock_guard<std::mutex> guard(self.Lock);
  // The plain auto return type yields a value, not a reference, so what a getter reads is copied
  // out while the picture is still locked. `call` runs without the interpreter's lock and must not
  // touch Python objects: arguments are converted before Locked and results after it. An exception
  // from `call` unwinds both locals, so its handlers hold the interpreter again.
  return call(self.Picture);
}

// --- Arguments -------------------------------------------------------------

// The int an object with __index__ stands for; its own error where __index__
// raises one.
py::int_ WholeNumber(const py::handle& value) {
  // PyNumber_Index returns a new reference, or null with the Python error already set;
  // error_already_set picks that error up and carries it through the C++ frames unchanged.
  PyObject* number = PyNumber_Index(value.ptr());
  if (number == nullptr) throw py::error_already_set();
  // Stealing hands the new reference to the int_ object, which drops it at the end; borrowing
  // would add a second one and leak the int.
  return py::reinterpret_steal<py::int_>(number);
}

// A whole number of pixels from Python: an int (or anything with __index__),
// or a float with no fraction. NaN, infinities, fractions and values beyond
// the 32-bit range are refused with the value named; other types are not
// numbers of pixels.
int PixelCount(const py::handle& value, const char* what) {
  // Python's bool is a subclass of int and so has __index__. It is excluded here, and as it is not
  // a float either, True ends in the type error at the bottom rather than counting as 1 pixel.
  if (PyBool_Check(value.ptr()) == 0 && PyIndex_Check(value.ptr()) != 0) {
    const auto number = WholeNumber(value);
    int overflow = 0;
    // An int too large for long long raises nothing here: it gives -1 and sets overflow to 1 or
    // -1. The flag has to be tested as well as the value, or 2**70 would come out as -1 pixels. An
    // int such as 3000000000 leaves overflow at 0 and is refused by the range test instead.
    const long long whole = PyLong_AsLongLongAndOverflow(number.ptr(), &overflow);
    if (overflow == 0 && whole >= std::numeric_limits<int>::min() &&
        whole <= std::numeric_limits<int>::max()) {
      return static_cast<int>(whole);
    }
    throw py::value_error(std::string(what) + " " + py::str(value).cast<std::string>() +
                          " is outside the 32-bit range");
  }
  if (PyFloat_Check(value.ptr()) != 0) {
    const double number = PyFloat_AsDouble(value.ptr());
    // Both limits of int are exact as doubles, so the comparisons are exact and the cast below is
    // defined. 3.0 gives 3 and -0.0 gives 0; 2.5 fails the trunc test, and 2147483648.0, though
    // whole, fails the upper limit.
    if (std::isfinite(number) && std::trunc(number) == number &&
        number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
      return static_cast<int>(number);
    }
    throw py::value_error(std::string(what) + " " + py::repr(value).cast<std::string>() +
                          " is not a whole number of pixels");
  }
  throw py::type_error(std::string(what) + " must be an int, not " +
                       py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>());
}

// A colour from an (r, g, b) sequence of ints from 0 to 255.
TColor ColorOf(const py::handle& value) {
  // A str is a sequence too, so "red" with its three characters has to be excluded by name. The
  // length is asked last because py::len raises an error of its own for an object without one,
  // which would replace the message below.
  if (!py::isinstance<py::sequence>(value) || py::isinstance<py::str>(value) ||
      py::len(value) != 3) {
    throw py::type_error("a colour is an (r, g, b) tuple, not " +
                         py::repr(value).cast<std::string>());
  }
  const auto parts = py::reinterpret_borrow<py::sequence>(value);
  std::uint32_t color = 0;
  for (const py::handle part : parts) {
    // As for pixel counts, bools are refused although they have __index__. Floats are refused even
    // when whole, so 255.0 is not a colour part while 255 is.
    if (PyBool_Check(part.ptr()) != 0 || PyIndex_Check(part.ptr()) == 0) {
      throw py::type_error("a colour's parts are ints, not " + py::repr(part).cast<std::string>());
    }
    const auto level = WholeNumber(part);
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(level.ptr(), &overflow);
    if (overflow != 0 || number < 0 || number > 255) {
      throw py::value_error("a colour's parts are 0 to 255, not " +
                            py::repr(part).cast<std::string>());
    }
    // Each part moves the earlier ones up a byte, which leaves red in bits 16 to 23, green in 8 to
    // 15 and blue in 0 to 7. For (255, 128, 0) the value goes 0xFF, 0xFF80, 0xFF8000. The top byte
    // stays 0, as there are exactly three parts of at most 8 bits.
    color = (color << 8) | static_cast<std::uint32_t>(number);
  }
  return color;
}

// The inverse of ColorOf: 0xFF8000 gives (255, 128, 0), and bits above the 24th are dropped. It
// creates Python objects, so callers use it on the result of Locked, not inside the call.
py::tuple TupleOf(TColor color) {
  return py::make_tuple((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

// A world point from an (x, y) pair of numbers.
std::pair<double, double> PointOf(const py::handle& value) {
  // The same guard as in ColorOf, since a two-character str such as "ab" would otherwise pass for
  // a pair.
  if (!py::isinstance<py::sequence>(value) || py::isinstance<py::str>(value) ||
      py::len(value) != 2) {
    throw py::type_error("a point is an (x, y) pair, not " + py::repr(value).cast<std::string>());
  }
  const auto pair = py::reinterpret_borrow<py::sequence>(value);
  // The cast converts, so ints serve as well as floats: (1, 2.5) gives 1.0 and 2.5.
  return {pair[0].cast<double>(), pair[1].cast<double>()};
}

// --- Canvas state as attributes ----------------------------------------------

// The pen, brush and font of a picture, as objects that read and write it:
// picture.pen.width = 2 changes the picture's pen. Each keeps its picture.
struct TPenView {
  // The view has no copy of the pen's state: each read or write goes to the picture itself, so two
  // Pen objects taken from one picture see each other's changes. Sharing ownership lets `pen =
  // picture.pen` outlive the name `picture`.
  std::shared_ptr<TPythonPicture> Owner;
};
struct TBrushView {
  std::shared_ptr<TPythonPicture> Owner;
};
struct TFontView {
  std::shared_ptr<TPythonPicture> Owner;
};

// --- Errors ------------------------------------------------------------------

// The module's exception classes, which the module keeps alive: plain
// pointers, so that nothing is released after the interpreter has ended.
struct TExceptions {
  // All four are null until RegisterExceptions fills them at import; the translator reads them
  // when an exception arrives.
  PyObject* Overflow = nullptr;
  PyObject* DivisionByZero = nullptr;
  PyObject* InvalidOperation = nullptr;
  PyObject* IntegerOverflow = nullptr;
};

// Creates the four exception classes and installs the translator that maps a TRunError to one of
// them. Their bases are ArithmeticError or subclasses of it, so `except ArithmeticError` in Python
// catches all four, while `except OverflowError` catches the floating-point and the integer
// overflow alike.
void RegisterExceptions(py::module_& module) {
  // Static because the translator below is stored as a plain function, which a lambda can become
  // only if it captures nothing; a static local can be used without a capture, and it lasts until
  // the translator's later calls.
  static TExceptions classes;
  const auto define = [&](const char* name, PyObject* base, const char* doc) {
    // Python requires the dotted form "module.class" here and takes the class's __module__ from
    // the part before the dot. The attribute added to the module below uses the bare name.
    PyObject* kind =
        PyErr_NewExceptionWithDoc((std::string("draw2d.") + name).c_str(), doc, base, nullptr);
    if (kind == nullptr) throw py::error_already_set();
    module.add_object(name, kind);  // takes the new reference
    return kind;
  };
  classes.Overflow = define("FloatingPointOverflow", PyExc_OverflowError,
                            "A value beyond the six-byte real's range: \"Floating point "
                            "overflow\".");
  classes.DivisionByZero = define("FloatingPointDivisionByZero", PyExc_ZeroDivisionError,
                                  "An empty world window or tick range: \"Floating point "
                                  "division by zero\".");
  classes.InvalidOperation = define("InvalidFloatingPointOperation", PyExc_ArithmeticError,
                                    "A pixel beyond the 32-bit range, or an empty range of "
                                    "nothing: \"Invalid floating point operation\".");
  classes.IntegerOverflow = define("IntegerOverflow", PyExc_OverflowError,
                                   "A tick index beyond the 32-bit range: \"Integer overflow\".");
  // pybind11 hands the exception over by value.
  py::register_exception_translator(
      [](std::exception_ptr error) {  // NOLINT(performance-unnecessary-value-param)
        try {
          // Rethrowing is the way to learn the type behind an exception_ptr, and a null one must
          // not be rethrown. What is not a TRunError passes out of this function, and pybind11
          // then offers it to its other translators, which turn std::runtime_error into
          // RuntimeError, for example. A wider catch here would take those exceptions away from
          // them.
          if (error) std::rethrow_exception(error);
        } catch (const TRunError& run) {
          // The class used for a kind the switch does not list, so that an error is set in that
          // case too. It is the common ancestor of the four.
          PyObject* kind = PyExc_ArithmeticError;
          switch (run.Kind()) {
            case TRunErrorKind::FloatOverflow:
              kind = classes.Overflow;
              break;
            case TRunErrorKind::FloatDivideByZero:
              kind = classes.DivisionByZero;
              break;
            case TRunErrorKind::FloatInvalidOperation:
              kind = classes.InvalidOperation;
              break;
            case TRunErrorKind::IntOverflow:
              kind = classes.IntegerOverflow;
              break;
          }
          // Setting the error and returning normally tells pybind11 that the exception is dealt
          // with. This needs the interpreter's lock, which Locked has taken back while the
          // exception unwound through it.
          PyErr_SetString(kind, run.what());
        }
      });
}

// --- The module ----------------------------------------------------------------

using TShared = std::shared_ptr<TPythonPicture>;

// Registers the three view classes. It runs before DefinePicture, whose pen, brush and font
// properties return them: pybind11 writes the signatures in the docstrings at definition time and
// can name a Python class there only once it is registered.
void DefineCanvasState(py::module_& module) {
  py::class_<TPenView>(module, "Pen", "A picture's pen: what lines and outlines are drawn with.")
      .def_property(
          "color",
          [](const TPenView& pen) {
            // Only the colour is read under the picture's lock; the tuple is built after Locked
            // has returned, with the interpreter held again. The brush's and the font's getters
            // work the same way.
            return TupleOf(Locked(*pen.Owner, [](TPicture& p) { return p.Canvas().Pen.Color; }));
          },
          [](const TPenView& pen, const py::handle& value) {
            // The value is converted first, because ColorOf needs the interpreter, and because a
            // bad value then raises before the pen is touched and the old colour stays.
            const TColor color = ColorOf(value);
            // The view is const, but its shared_ptr still gives a mutable picture, so the setter
            // can write through it.
            Locked(*pen.Owner, [&](TPicture& p) { p.Canvas().Pen.Color = color; });
          },
          "The colour, an (r, g, b) tuple.")
      .def_property(
          "width",
          [](const TPenView& pen) {
            return Locked(*pen.Owner, [](TPicture& p) { return p.Canvas().Pen.Width; });
          },
          [](const TPenView& pen, const py::handle& value) {
            // PixelCount checks type and range but not sign, so 0 and negative widths are stored
            // as given.
            const int width = PixelCount(value, "pen width");
            Locked(*pen.Owner, [&](TPicture& p) { p.Canvas().Pen.Width = width; });
          },
          "The width in pixels; below 1 counts as 1.");
  py::class_<TBrushView>(module, "Brush",
                         "A picture's brush: what areas and text cells are filled with.")
      .def_property(
          "color",
          [](const TBrushView& brush) {
            return TupleOf(
                Locked(*brush.Owner, [](TPicture& p) { return p.Canvas().Brush.Color; }));
          },
          [](const TBrushView& brush, const py::handle& value) {
            const TColor color = ColorOf(value);
            Locked(*brush.Owner, [&](TPicture& p) { p.Canvas().Brush.Color = color; });
          },
          "The colour, an (r, g, b) tuple.");
  py::class_<TFontView>(module, "Font", "A picture's font: what text is drawn in.")
      .def_property(
          "color",
          [](const TFontView& font) {
            return TupleOf(Locked(*font.Owner, [](TPicture& p) { return p.Canvas().Font.Color; }));
          },
          [](const TFontView& font, const py::handle& value) {
            const TColor color = ColorOf(value);
            Locked(*font.Owner, [&](TPicture& p) { p.Canvas().Font.Color = color; });
          },
          "The colour, an (r, g, b) tuple.")
      .def_property(
          "height",
          [](const TFontView& font) {
            return Locked(*font.Owner, [](TPicture& p) { return p.Canvas().Font.Height; });
          },
          [](const TFontView& font, const py::handle& value) {
            // Negative values and 0 have to get through to the font unchanged, since the sign
            // chooses how the height is measured; PixelCount lets them pass.
            const int height = PixelCount(value, "font height");
            Locked(*font.Owner, [&](TPicture& p) { p.Canvas().Font.Height = height; });
          },
          "A positive height is the character cell's in pixels; a negative one, -c, asks for "
          "characters c pixels high; 0 is the default, -11.");
}

py::bytes PngOf(TPythonPicture& self) {
  // The encoding is the slow part and runs with the interpreter free for other threads. It fills a
  // C++ vector, as no Python object may be created there.
  const std::vector<std::uint8_t> png = Locked(self, [](TPicture& p) { return p.Png(); });
  // The length is passed explicitly because PNG data contains zero bytes: already the header
  // chunk's length field, 00 00 00 0D, would end a zero-terminated string. The bytes object takes
  // its own copy, and the vector goes away on return.
  return {reinterpret_cast<const char*>(png.data()), png.size()};
}

// The binding of an operation that takes a colour and three world values, as
// the axes and the ticks do.
template <void (TPicture::*Operation)(TColor, double, double, double)>
auto ColourAndThreeDoubles() {
  // The operation is a template argument, not a captured value, so each instantiation gives a
  // separate lambda without state. pybind11 converts the three doubles before the body runs, so a
  // wrong number is reported ahead of a wrong colour. What a, b and c mean is given by the py::arg
  // names at each definition: x1, x2 and y for axis_x.
  return [](TPythonPicture& self, const py::handle& color, double a, double b, double c) {
    const TColor colour = ColorOf(color);
    Locked(self, [&](TPicture& p) { (p.*Operation)(colour, a, b, c); });
  };
}

void DefinePicture(py::module_& module) {
  // The holder is a shared_ptr so that a property taking `const TShared&` gets the Python object's
  // own ownership and can hand a share of it to a view. The factories must return the same holder
  // type, as the constructor below and `triangle` do. The buffer_protocol tag is what makes
  // def_buffer at the end take effect.
  py::class_<TPythonPicture, TShared>(module, "Picture", py::buffer_protocol(), R"(
A picture of its own: a white surface of width x height pixels, its canvas,
and the scale that fits a world window onto it. The same picture gives the
same bytes on every system.

numpy.asarray(picture) is a height x width x 4 view of its pixels, without a
copy, read-only; the channels are blue, green, red and 0 on a little-endian
processor (numpy.asarray(picture)[..., 2::-1] is RGB), 0, red, green, blue on a
big-endian one. A view keeps its picture alive.

One picture is drawn by one thread at a time (others wait their turn);
different pictures draw on different threads at once.)")
      .def(py::init([](const py::handle& width, const py::handle& height) {
             // Taking the arguments as plain handles lets PixelCount accept whole floats and name
             // the argument in its errors, so Picture(270.0, 275) works. With both arguments
             // wrong, the width is the one reported.
             const int w = PixelCount(width, "width");
             const int h = PixelCount(height, "height");
             return std::make_shared<TPythonPicture>(w, h);
           }),
           py::arg("width"), py::arg("height"),
           "A white picture of 1 to 16384 pixels a side; ValueError, naming the size, outside.")
      .def_property_readonly(
          "width", [](TPythonPicture& self) { return self.Picture.Width(); }, "Width in pixels.")
      .def_property_readonly(
          "height", [](TPythonPicture& self) { return self.Picture.Height(); }, "Height in pixels.")
      .def_property_readonly(
          "pen", [](const TShared& self) { return TPenView{self}; }, "The pen: color, width.")
      .def_property_readonly(
          "brush", [](const TShared& self) { return TBrushView{self}; }, "The brush: color.")
      .def_property_readonly(
          "font", [](const TShared& self) { return TFontView{self}; }, "The font: color, height.")
      .def(
          "set_image_area",
          [](TPythonPicture& self, const py::handle& width, const py::handle& height) {
            // Both sides are converted before either is used, so a bad height leaves the area as
            // it was. 0 passes here and shows its effect in fit_world.
            const int w = PixelCount(width, "image area width");
            const int h = PixelCount(height, "image area height");
            Locked(self, [&](TPicture& p) { p.SetImageArea(w, h); });
          },
          py::arg("width"), py::arg("height"),
          "Sets the area fit_world fits onto; the picture's own size until set.")
      .def(
          "fit_world",
          [](TPythonPicture& self, double xMin, double xMax, double yMin, double yMax) {
            Locked(self, [&](TPicture& p) { p.FitWorld(xMin, xMax, yMin, yMax); });
          },
          py::arg("x_min"), py::arg("x_max"), py::arg("y_min"), py::arg("y_max"),
          "Fits the world window x_min..x_max by y_min..y_max onto the image area.\n\n"
          "An empty window raises FloatingPointDivisionByZero (InvalidFloatingPointOperation "
          "where the area's side is 0 too); a scale beyond the six-byte range, "
          "FloatingPointOverflow.")
      .def(
          "screen_x",
          [](TPythonPicture& self, double x) {
            return Locked(self, [&](TPicture& p) { return p.ScreenX(x); });
          },
          py::arg("x"),
          "The pixel column of world x, truncated toward zero; "
          "InvalidFloatingPointOperation outside the 32-bit range.")
      .def(
          "screen_y",
          [](TPythonPicture& self, double y) {
            return Locked(self, [&](TPicture& p) { return p.ScreenY(y); });
          },
          py::arg("y"), "The pixel row of world y, as screen_x.")
      .def(
          "draw_segment",
          [](TPythonPicture& self, const py::handle& p1, const py::handle& p2,
             const py::handle& color) {
            // All three arguments are converted before the picture is locked, so a wrong point or
            // colour raises with nothing drawn and the pen's colour unchanged.
            const std::pair<double, double> from = PointOf(p1);
            const std::pair<double, double> to = PointOf(p2);
            const TColor c = ColorOf(color);
            Locked(self, [&](TPicture& p) {
              p.DrawSegment(draw2d::RealPoint(from.first, from.second),
                            draw2d::RealPoint(to.first, to.second), c);
            });
          },
          py::arg("p1"), py::arg("p2"), py::arg("color"),
          "Sets the pen's colour and draws the segment from world point p1 to p2, leaving out "
          "p2's pixel. Points are (x, y) pairs.")
      .def("axis_x", ColourAndThreeDoubles<&TPicture::AxisX>(), py::arg("color"), py::arg("x1"),
           py::arg("x2"), py::arg("y"), "draw_segment from world (x1, y) to (x2, y).")
      .def("axis_y", ColourAndThreeDoubles<&TPicture::AxisY>(), py::arg("color"), py::arg("y1"),
           py::arg("y2"), py::arg("x"), "draw_segment from world (x, y1) to (x, y2).")
      .def("ticks_x", ColourAndThreeDoubles<&TPicture::TicksX>(), py::arg("color"),
           py::arg("from_"), py::arg("to"), py::arg("y"),
           "Decade tick marks for world x from from_ to to on the line at world y, labelled "
           "in the font with color, and the legend \"*10\" with its exponent.\n\n"
           "to < from_ raises FloatingPointDivisionByZero, to == from_ "
           "InvalidFloatingPointOperation, and nothing is drawn.")
      .def("ticks_y", ColourAndThreeDoubles<&TPicture::TicksY>(), py::arg("color"),
           py::arg("from_"), py::arg("to"), py::arg("x"),
           "The same for world y on the line at world x.")
      .def(
          "move_to",
          [](TPythonPicture& self, std::int32_t x, std::int32_t y) {
            // The coordinates here are typed as 32-bit ints, so pybind11 converts them itself: a
            // float is refused even when whole, unlike in the sizes that go through PixelCount.
            Locked(self, [&](TPicture& p) { p.Canvas().MoveTo(x, y); });
          },
          py::arg("x"), py::arg("y"), "Sets the current position, in pixels.")
      .def(
          "line_to",
          [](TPythonPicture& self, std::int32_t x, std::int32_t y) {
            // The start comes from the canvas, where the previous move_to or line_to left it. The
            // lock covers a single call, so threads sharing a picture have to keep a move_to and
            // its line_to together themselves.
            Locked(self, [&](TPicture& p) { p.Canvas().LineTo(x, y); });
          },
          py::arg("x"), py::arg("y"),
          "Draws with the pen from the current position to (x, y), leaving out (x, y), and "
          "moves there.")
      .def(
          "rectangle",
          [](TPythonPicture& self, std::int32_t x1, std::int32_t y1, std::int32_t x2,
             std::int32_t y2) {
            Locked(self, [&](TPicture& p) { p.Canvas().Rectangle(x1, y1, x2, y2); });
          },
          py::arg("x1"), py::arg("y1"), py::arg("x2"), py::arg("y2"),
          "Fills columns x1..x2-1 and rows y1..y2-1 with the brush and outlines them with the "
          "pen.")
      .def(
          "text_out",
          [](TPythonPicture& self, std::int32_t x, std::int32_t y, const py::str& text) {
            // The face draws Latin-1; other characters raise UnicodeEncodeError.
            const auto bytes = text.attr("encode")("latin-1").cast<std::string>();
            // The text is encoded before this call, since encoding runs Python code. Latin-1 gives
            // one byte per character, so "é" reaches TextOut as the single byte 0xE9 and not as
            // UTF-8's two.
            Locked(self, [&](TPicture& p) { p.Canvas().TextOut(x, y, bytes); });
          },
          py::arg("x"), py::arg("y"), py::arg("text"),
          "Fills the text's cell with the brush and draws the text in the font, the cell's "
          "top-left corner at (x, y). The text is Latin-1; other characters raise "
          "UnicodeEncodeError.")
      .def_property_readonly(
          "pen_pos",
          [](TPythonPicture& self) {
            // Both coordinates are read under one lock and copied out together, so they belong to
            // the same position even while another thread draws.
            const draw2d::TPoint at = Locked(self, [](TPicture& p) { return p.Canvas().PenPos(); });
            return std::make_tuple(at.X, at.Y);
          },
          "The current position, where line_to starts.")
      .def("__repr__",
           [](TPythonPicture& self) {
             // The size is read without the picture's lock, so printing a picture does not wait
             // for a drawing in progress on another thread.
             return "<draw2d.Picture " + std::to_string(self.Picture.Width()) + " x " +
                    std::to_string(self.Picture.Height()) + ">";
           })
      .def("png", &PngOf, "The picture as a PNG file's bytes.")
      .def("_repr_png_", &PngOf, "The PNG a notebook shows.")
      .def(
          "save",
          [](TPythonPicture& self, const py::object& path) {
            // str, bytes or os.PathLike, as open() takes them.
            const py::object fsPath = py::module_::import("os").attr("fsdecode")(path);
            // The cast gives the path as UTF-8. It is done here, outside Locked, because it reads
            // a Python object.
            const auto name = fsPath.cast<std::string>();
            try {
              // Left to pybind11, a std::runtime_error would reach Python as RuntimeError; the
              // handler below turns it into the OSError that Python code expects from a failed
              // save.
              Locked(self, [&](TPicture& p) { p.SavePng(name); });
            } catch (const std::runtime_error& error) {
              // The text names the path and the system's reason.
              PyErr_SetString(PyExc_OSError, error.what());
              // This takes up the error set just above. Both steps need the interpreter's lock,
              // which is held again here because Locked has already been left.
              throw py::error_already_set();
            }
          },
          py::arg("path"),
          "Writes the PNG to the file at path (str or os.PathLike), replacing an existing one "
          "in one step; OSError, naming the path, leaves the old file as it was.")
      .def_buffer([](TPythonPicture& self) {
        const TPicture& picture = self.Picture;
        constexpr py::ssize_t kChannels = 4;
        // The buffer protocol counts strides in bytes, while Stride() counts 32-bit pixels: a
        // stride of 270 gives 1080. Rows are stepped by the stride rather than the width, so the
        // view holds also where the two differ.
        const auto stride = static_cast<py::ssize_t>(picture.Stride() * sizeof(std::uint32_t));
        // Each 32-bit pixel is shown as four separate bytes, with channel c of pixel (x, y) at y *
        // stride + 4 * x + c. For the colour 0xFF8000 a little-endian processor gives 0, 128, 255,
        // 0. The const_cast is there because buffer_info takes a mutable pointer; the readonly
        // flag at the end is what keeps Python from writing through it.
        return py::buffer_info(const_cast<std::uint32_t*>(picture.Pixels()), sizeof(std::uint8_t),
                               py::format_descriptor<std::uint8_t>::format(), 3,
                               {static_cast<py::ssize_t>(picture.Height()),
                                static_cast<py::ssize_t>(picture.Width()), kChannels},
                               {stride, kChannels, py::ssize_t{1}}, /*readonly=*/true);
      });
}

}  // namespace

// The name given here must match the extension's file name, because Python's import looks for the
// function PyInit_draw2d that the macro defines. The body runs once at import, and an exception in
// it makes the import fail.
PYBIND11_MODULE(draw2d, module) {
  module.doc() =
      "Exact pictures: world values as six-byte reals mapped to pixels by truncation, "
      "segments, decade ticks with labels and legends, the same bytes on every system.";
  module.attr("__version__") = draw2d::kVersion;
  // The constants have the form that ColorOf accepts and the colour getters return, so
  // `picture.pen.color = draw2d.RED` works and reading it back compares equal to draw2d.RED.
  module.attr("BLACK") = TupleOf(draw2d::clBlack);
  module.attr("WHITE") = TupleOf(draw2d::clWhite);
  module.attr("BLUE") = TupleOf(draw2d::clBlue);
  module.attr("RED") = TupleOf(draw2d::clRed);
  RegisterExceptions(module);
  DefineCanvasState(module);
  DefinePicture(module);
  module.def(
      "triangle",
      [] {
        auto picture = std::make_shared<TPythonPicture>(270, 275);
        // No other thread can know this picture yet; going through Locked still frees the
        // interpreter while the triangle is drawn. The size is passed again and matches the one
        // the picture was made with.
        Locked(*picture, [](TPicture& p) { draw2d::DrawTriangle(p, 270, 275); });
        // The shared_ptr becomes the Python object's holder, so the picture is handed over without
        // a copy.
        return picture;
      },
      "The window's picture after one click: the triangle ABC with its axes, 270 x 275.");
}
