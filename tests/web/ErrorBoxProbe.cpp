// The error box probe as a page, for tests/web/page_test.py: a canvas whose
// click handler draws a red line across row N on the Nth click, then raises a
// run-time error, which the application shows in the page's error dialog.
// Each click's line shows that the page went on after the dialog before it.
// Built beside the program's page for the tests only; it never ships.
#include "draw2d/RunError.hpp"
#include "ui/Application.hpp"
#include "ui/Controls.hpp"
#include "ui/ProgramMain.hpp"
#include "ui/web/WebBackend.hpp"

namespace draw2d {
namespace {

class TProbeForm : public TForm {
 public:
  TProbeForm() : image_(AddImage(0, 0, 240, 120)) {
    Caption = "Error box probe";
    image_.Align = TAlign::Client;
    image_.OnClick = [this] {
      ++clicks_;
      image_.Canvas().Pen.Color = clRed;
      image_.Canvas().MoveTo(0, clicks_);
      image_.Canvas().LineTo(240, clicks_);
      throw TRunError(TRunErrorKind::FloatDivideByZero);
    };
    SetClientSize(240, 120);
  }

 private:
  TImage& image_;
  int clicks_ = 0;
};

}  // namespace
}  // namespace draw2d

int main() {
  return draw2d::ProgramMain("error-box-probe", "Draw2D", [] {
    static draw2d::TWebBackend backend;
    static draw2d::TApplication application(backend, "Draw2D");
    static draw2d::TProbeForm form;
    draw2d::ServeInPage(backend, application, form);
  });
}
