// The reason for a failed system call, in French, as the messages give it.
#ifndef QUORVO_PLATFORM_ERROR_TEXT_H_
#define QUORVO_PLATFORM_ERROR_TEXT_H_

#include <string>
#include <string_view>

namespace quorvo {

// The reason of an errno value in French (Windows-1252): "Permission refusée"
// for EACCES; the common errors have a text of our own, the others the C
// library's text.
std::string ErrorReason(int error);

// "PATH: reason", the path shown as a host path.
std::string ErrorText(std::string_view path, int error);

// Whether the error is a limit of the process or of the machine (too many
// open files, no memory or system resources) rather than the entry's fault:
// the same call may pass once the process holds fewer files.
bool IsLimitError(int error);

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_ERROR_TEXT_H_
