#include "plot/WorldMapping.hpp"

namespace draw2d {

void FitScale(TScaleState& scale, int width, int height, double XMin, double XMax, double YMin,
              double YMax) {
  scale.KX = ToReal6(Quotient(width, Difference(XMax, XMin)));
  scale.KY = ToReal6(Quotient(height, Difference(YMax, YMin)));
  scale.X0 = ToReal6(Product(ToExtended(scale.KX), -TExtended(XMin)));
  scale.Y0 = ToReal6(Product(ToExtended(scale.KY), YMax));
}

std::int32_t MapX(const TScaleState& scale, double x) {
  return TruncToInt32(Sum(ToExtended(scale.X0), Product(ToExtended(scale.KX), x)));
}

std::int32_t MapY(const TScaleState& scale, double y) {
  return TruncToInt32(Difference(ToExtended(scale.Y0), Product(ToExtended(scale.KY), y)));
}

}  // namespace draw2d
