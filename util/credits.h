// The credit texts written into the pages, fixed when the program is built.
// All are Windows-1252.
#ifndef QUORVO_UTIL_CREDITS_H_
#define QUORVO_UTIL_CREDITS_H_

#include <string>

namespace quorvo {

struct Credits {
  std::string maker_site_address;  // scheme and host, no trailing "/"
  std::string maker_site_host;
  std::string author_credit;  // "name, e-mail"
  std::string thanks_name;
  std::string script_author_site_address;
  std::string about_author_credit;
};

// The credits of this build.
const Credits& BuildCredits();

}  // namespace quorvo

#endif  // QUORVO_UTIL_CREDITS_H_
