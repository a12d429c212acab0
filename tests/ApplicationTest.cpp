#include "ui/Application.hpp"

#include <gtest/gtest.h>

#include "app/Taviro_U.hpp"
#include "draw2d/RunError.hpp"
#include "tests/PixelArt.hpp"
#include "ui/FontEngine.hpp"
#include "ui/headless/HeadlessBackend.hpp"

namespace draw2d {
namespace {

using testing_support::CountPixels;
using testing_support::InkBounds;

// A full stop is expected only where the last character's code is above that of the full stop
// itself: the slash, one higher, gets one, while the hyphen, one lower, does not. An empty message
// stays empty.
TEST(ErrorBoxText, AddsAFullStopAfterCharactersSortingAfterIt) {
  struct Case {
    const char* message;
    const char* shown;
  };
  // The last message ends in the byte 0x9f, which sorts after the full stop only when compared as
  // unsigned; as a signed char it would be negative and get no stop.
  for (const Case c :
       {Case{"Floating point overflow", "Floating point overflow."}, Case{"Error 9", "Error 9."},
        Case{"a/", "a/."}, Case{"Done.", "Done."}, Case{"Oops!", "Oops!"}, Case{"(x)", "(x)"},
        Case{"a-", "a-"}, Case{"", ""}, Case{"Gr\xc3\xb6\xc3\x9f", "Gr\xc3\xb6\xc3\x9f."}}) {
    EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
  }
}

// A form with one client-aligned image whose click handler the test chooses.
class ProbeForm : public TForm {
 public:
  // AddImage can be called in the initializer because the TForm base is already constructed by
  // then.
  ProbeForm() : image(AddImage(0, 0, 50, 40)) {
    image.Align = TAlign::Client;
    SetClientSize(50, 40);
  }
  TImage& image;
};

TEST(Application, LoopSurvivesAFailingHandlerAndKeepsWhatItDrew) {
  THeadlessBackend backend;
  TApplication application(backend, "Draw2D");
  ProbeForm form;
  int clicks = 0;
  form.image.OnClick = [&] {
    form.image.Canvas().Pen.Color = clRed;
    form.image.Canvas().MoveTo(0, 0);
    form.image.Canvas().LineTo(5, 0);
    // Thrown after the line is drawn, and on the first click only, so the second click shows that
    // the loop went on.
    if (++clicks == 1) throw TRunError(TRunErrorKind::FloatOverflow);
  };
  backend.PostClick(10, 10);
  backend.PostClick(10, 10);
  application.Run(form);

  EXPECT_EQ(clicks, 2);
  ASSERT_EQ(backend.ErrorBoxes().size(), 1U);
  EXPECT_EQ(backend.ErrorBoxes()[0].Title, "Draw2D");
  EXPECT_EQ(backend.ErrorBoxes()[0].Text, "Floating point overflow.");
  // LineTo leaves out its end pixel, so the line covers columns 0 to 4; the second click draws
  // over the same five.
  EXPECT_EQ(CountPixels(application.Frame(), {0, 0, 50, 1}, clRed), 5);
}

TEST(Application, AClickIsPressAndReleaseOnTheSameControl) {
  THeadlessBackend backend;
  TApplication application(backend, "Draw2D");
  ProbeForm form;
  int clicks = 0;
  form.image.OnClick = [&] { ++clicks; };
  using TKind = TWindowEvent::TKind;
  // No press may outlive its release: if the one let go outside stayed pending, the lone release
  // after it would count as a click and the total would be 2.
  backend.PostEvent({TKind::MouseDown, 10, 10});
  backend.PostEvent({TKind::MouseUp, 60, 10});  // released outside
  backend.PostEvent({TKind::MouseUp, 10, 10});  // released without a press
  backend.PostEvent({TKind::MouseDown, 70, 70});
  backend.PostEvent({TKind::MouseUp, 10, 10});  // pressed outside
  backend.PostClick(49, 39);                    // the last pixel still counts
  application.Run(form);
  EXPECT_EQ(clicks, 1);
}

// The browser's page hands events over one at a time: Open and Dispatch must
// show what Run shows for the same events, error box included.
TEST(Application, StepsGiveWhatTheLoopGives) {
  using TKind = TWindowEvent::TKind;
  // The resize and the exposure sit between the two clicks, so the comparison covers a handler run
  // on either side of a change of frame size.
  const TWindowEvent events[] = {{TKind::MouseDown, 10, 10}, {TKind::MouseUp, 10, 10},
                                 {TKind::Resized, 61, 45},   {TKind::Exposed, 0, 0},
                                 {TKind::MouseDown, 3, 4},   {TKind::MouseUp, 3, 4}};
  // The backend is declared before the application because members are built in that order and the
  // application is given the backend. The handler captures this, so a TRun has to stay where it
  // was built.
  struct TRun {
    THeadlessBackend backend;
    TApplication application{backend, "Draw2D"};
    ProbeForm form;
    int clicks = 0;
    TRun() {
      form.image.OnClick = [this] {
        form.image.Canvas().Pen.Color = clRed;
        form.image.Canvas().MoveTo(0, clicks);
        form.image.Canvas().LineTo(7, clicks);
        // The count rises after drawing and before the throw, so the first click draws on row 0
        // and the second on row 1.
        if (++clicks == 1) throw TRunError(TRunErrorKind::FloatDivideByZero);
      };
    }
  };
  TRun looped;
  for (const TWindowEvent& event : events)
    looped.backend.PostEvent(event);
  looped.application.Run(looped.form);

  TRun stepped;  // its backend has no script: a wait would close the window
  stepped.application.Open(stepped.form);
  EXPECT_EQ(stepped.backend.Window().ClientWidth, 50);
  for (const TWindowEvent& event : events) {
    // Dispatch returns true while the window is to stay open, even for the click whose handler
    // throws; the Close event at the end gives false.
    EXPECT_TRUE(stepped.application.Dispatch(stepped.form, event));
  }
  EXPECT_EQ(stepped.clicks, 2);
  ASSERT_EQ(stepped.backend.ErrorBoxes().size(), 1U);
  EXPECT_EQ(stepped.backend.ErrorBoxes()[0].Title, "Draw2D");
  EXPECT_EQ(stepped.backend.ErrorBoxes()[0].Text, "Floating point division by zero.");
  EXPECT_EQ(stepped.backend.ErrorBoxes()[0].Text, looped.backend.ErrorBoxes().at(0).Text);
  const TBitmap& frame = stepped.application.Frame();
  ASSERT_EQ(frame.Width(), 61);
  ASSERT_EQ(frame.Height(), 45);
  // Keeps the comparison below from passing on two frames that are equally blank.
  EXPECT_GT(CountPixels(frame, {0, 0, 61, 45}, clRed), 0);
  EXPECT_EQ(frame, looped.application.Frame());
  EXPECT_FALSE(stepped.application.Dispatch(stepped.form, {TKind::Close, 0, 0}));
}

// The client image handed over at the end is what painting the client gives:
// the picture itself, taken without a copy, where it alone makes up the client
// area as it is; composed where it is stretched, or leaves the form's colour
// showing.
TEST(MainWindow, ClientImageTakenAtTheEndIsThePaintedClient) {
  struct Case {
    int Width;
    int Height;
    bool PictureTaken;
  };
  for (const Case c : {Case{270, 275, true}, Case{540, 550, false}, Case{100, 100, false},
                       Case{270, 300, false}}) {
    TDraw2D form;
    form.SetClientSize(c.Width, c.Height);
    form.Triangle();
    TBitmap painted;
    form.PaintClient(painted);
    EXPECT_EQ(form.TakeClientImage(), painted) << c.Width << " x " << c.Height;
    EXPECT_EQ(form.Image1->Picture() == nullptr, c.PictureTaken) << c.Width << " x " << c.Height;
  }
  ProbeForm unstretched;  // a picture of the client's size, not stretched: as it is
  unstretched.image.Canvas().Rectangle(3, 4, 20, 30);
  TBitmap painted;
  unstretched.PaintClient(painted);
  EXPECT_EQ(unstretched.TakeClientImage(), painted);
  EXPECT_EQ(unstretched.image.Picture(), nullptr);

  // A picture of the client's size five rows down: the form's colour shows
  // above it, and its last rows are cut off, so it is composed.
  class TOffsetForm : public TForm {
   public:
    TOffsetForm() : image(AddImage(0, 5, 50, 40)) { SetClientSize(50, 40); }
    TImage& image;
  } offset;
  offset.image.Canvas().Rectangle(3, 4, 20, 30);
  TBitmap offsetPainted;
  offset.PaintClient(offsetPainted);
  EXPECT_EQ(offsetPainted.Pixel(3, 4), clWhite);  // the form's colour, above the picture
  EXPECT_EQ(offset.TakeClientImage(), offsetPainted);
}

TEST(MainWindow, OpensAsDescribed) {
  THeadlessBackend backend;
  TApplication application(backend, "Draw2D");
  TDraw2D form;
  application.Run(form);
  EXPECT_EQ(backend.Window().Caption, "Triangle ");
  EXPECT_EQ(backend.Window().Left, 156);
  EXPECT_EQ(backend.Window().Top, 42);
  EXPECT_EQ(backend.Window().ClientWidth, 270);
  EXPECT_EQ(backend.Window().ClientHeight, 275);
  EXPECT_TRUE(form.Image1->Stretch);
  EXPECT_EQ(form.Image1->Align, TAlign::Client);
}

TEST(MainWindow, StartUpShowsThePromptAloneOnWhite) {
  THeadlessBackend backend;
  TApplication application(backend, "Draw2D");
  TDraw2D form;
  application.Run(form);

  const TBitmap& frame = application.Frame();
  ASSERT_EQ(frame.Width(), 270);
  ASSERT_EQ(frame.Height(), 275);
  // Only measured with, never drawn on, so one pixel is enough.
  TBitmap scratch(1, 1, clWhite);
  TFontEngine fonts;
  const TCanvas measure(scratch, fonts);  // a new canvas's default font, as the prompt uses
  const TRect cell{100, 100, 100 + measure.TextWidth("Click on me!"), 100 + measure.TextHeight()};
  const TRect ink = InkBounds(frame, clWhite);
  // The intersection equals the ink only if the ink lies wholly within the cell.
  EXPECT_EQ(Intersect(ink, cell), ink) << "ink outside the prompt's cell";
  EXPECT_LE(ink.Left, 101);  // "C" starts at the cell's left edge
  const int inkPixels = CountPixels(frame, cell, clBlack);
  EXPECT_GT(inkPixels, 40);
  // White pixels of the whole frame and black ones of the cell add up to all 74250, which rules
  // out any third colour, such as a grey from smoothed glyph edges, and any black outside the
  // cell.
  EXPECT_EQ(CountPixels(frame, frame.Bounds(), clWhite) + inkPixels, 270 * 275);
}

// The resize is waiting before Run starts, yet the picture keeps 270 x 275 while the control and
// the frame take the new size.
TEST(MainWindow, SurfaceKeepsItsFirstSizeAndIsShownStretched) {
  THeadlessBackend backend;
  TApplication application(backend, "Draw2D");
  TDraw2D form;
  backend.PostResize(540, 300);
  application.Run(form);

  EXPECT_EQ(form.Image1->Width, 540);
  EXPECT_EQ(form.Image1->Height, 300);
  const TBitmap& picture = *form.Image1->Picture();
  ASSERT_EQ(picture.Width(), 270);
  ASSERT_EQ(picture.Height(), 275);
  const TBitmap& frame = application.Frame();
  ASSERT_EQ(frame.Width(), 540);
  ASSERT_EQ(frame.Height(), 300);
  for (const auto& [x, y] : {std::pair{0, 0}, {205, 107}, {539, 299}, {250, 110}, {333, 222}}) {
    // The frame is twice as wide and 300/275 as high, each source coordinate being rounded down:
    // (205, 107) reads picture pixel (102, 98), and the last pixel (539, 299) reads (269, 274).
    // Multiplying by 275 before dividing matters, as 275 / 300 alone is 0 in integers.
    EXPECT_EQ(frame.Pixel(x, y), picture.Pixel(x / 2, y * 275 / 300)) << x << "," << y;
  }
}

}  // namespace
}  // namespace draw2d
