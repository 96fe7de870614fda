#include "util/credits.h"

#include "util/encoding.h"

namespace quorvo {

const Credits& BuildCredits() {
  static const Credits credits{
      Ansi(QUORVO_MAKER_SITE_ADDRESS), Ansi(QUORVO_MAKER_SITE_HOST),
      Ansi(QUORVO_AUTHOR_CREDIT),      Ansi(QUORVO_THANKS_NAME),
      Ansi(QUORVO_SCRIPT_AUTHOR_SITE_ADDRESS), Ansi(QUORVO_ABOUT_AUTHOR_CREDIT)};
  return credits;
}

}  // namespace quorvo
