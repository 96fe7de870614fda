/*
 * Converts the credit texts fixed at build time to Windows-1252 once, on the first call, and gives
 * each caller a reference to the same object.
 */
#include "util/credits.h"

#include "util/encoding.h"

namespace quorvo {

const Credits& BuildCredits() {
  // The values fill the fields by position, so their order must follow the struct.
  static const Credits credits{Cp1252Literal(QUORVO_MAKER_SITE_ADDRESS),
                               Cp1252Literal(QUORVO_MAKER_SITE_HOST),
                               Cp1252Literal(QUORVO_AUTHOR_CREDIT),
                               Cp1252Literal(QUORVO_THANKS_NAME),
                               Cp1252Literal(QUORVO_SCRIPT_AUTHOR_SITE_ADDRESS),
                               Cp1252Literal(QUORVO_ABOUT_AUTHOR_CREDIT)};
  return credits;
}

}  // namespace quorvo
