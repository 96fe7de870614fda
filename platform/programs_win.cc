#include "platform/programs.h"

#include "util/encoding.h"

namespace quorvo {

// Windows runs no other program yet: the caller takes the files' dates, as
// when the program is missing (a site kept in git is dated by its files).
ProgramResult RealPrograms::Run(const std::string&, const std::vector<std::string>&, const std::vector<std::string>&,
                                size_t, std::string* err) {
  *err = Cp1252Literal("non disponible sous Windows");
  ProgramResult result;
  result.missing = true;
  return result;
}

}  // namespace quorvo
