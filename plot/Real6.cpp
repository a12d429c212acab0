/*
 * Throws ToReal6's range error, keeping RunError.hpp out of the header.
 */
#include "plot/Real6.hpp"

#include "plot/RunError.hpp"

namespace draw2d::real6_detail {

// Must not return: exponent 256 would spill into ToReal6's fraction bits.
void RaiseOverflow() {
  throw TRunError(TRunErrorKind::FloatOverflow);
}

}  // namespace draw2d::real6_detail
