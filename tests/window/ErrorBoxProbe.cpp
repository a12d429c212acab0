// error-box-probe: the application's error box on a real display, for
// error_box_test.sh to look at.
//
//   error-box-probe             a window whose click handler raises a run-time
//                               error; the application shows it in its box
//   error-box-probe --show TEXT the same window, whose click shows TEXT in the
//                               backend's error box directly, under the same title
//
// Both put their box up from inside the message loop, with the window as its
// parent, so the two boxes differ in nothing but the text they were given.
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "draw2d/RunError.hpp"
#include "ui/Application.hpp"
#include "ui/Controls.hpp"
#include "ui/sdl/SdlBackend.hpp"

namespace draw2d {
namespace {

// One client-filling image whose click runs the given handler.
class TProbeForm : public TForm {
 public:
  explicit TProbeForm(std::function<void()> onClick) {
    Caption = "Error box probe";
    Left = 100;
    Top = 100;
    TImage& image = AddImage(0, 0, 240, 120);
    image.Align = TAlign::Client;
    image.OnClick = std::move(onClick);
    SetClientSize(240, 120);
  }
};

}  // namespace
}  // namespace draw2d

int main(int argc, char** argv) {
  const bool reference = argc == 3 && std::string_view(argv[1]) == "--show";
  if (argc != 1 && !reference) {
    std::fputs("usage: error-box-probe [--show TEXT]\n", stderr);
    return 2;
  }
  try {
    draw2d::TSdlBackend backend;
    draw2d::TApplication application(backend, "Draw2D");
    std::function<void()> onClick = [] {
      throw draw2d::TRunError(draw2d::TRunErrorKind::FloatDivideByZero);
    };
    if (reference) {
      onClick = [&backend, &application, text = std::string(argv[2])] {
        backend.ShowError(application.Title(), text);
      };
    }
    draw2d::TProbeForm form(std::move(onClick));
    application.Run(form);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "error-box-probe: %s\n", error.what());
    return 1;
  }
}
