// What a failure says to a person, and how it differs from an error.
#ifndef QUORVO_UTIL_MESSAGE_H_
#define QUORVO_UTIL_MESSAGE_H_

#include <string>

namespace quorvo {

// A text worded for a person, Windows-1252, shown as it stands (a message
// box, a warning, the terminal). An operation's `std::string* err` is another
// thing: a path and the system's reason, for its caller to word. A Message is
// made from an err only where it is worded; the two never pass for each
// other.
struct Message {
  std::string text;
};

}  // namespace quorvo

#endif  // QUORVO_UTIL_MESSAGE_H_
