// Writing a whole file so that a reader never finds it half-written: the bytes go to a new
// file beside the target, which then takes the target's name in one step. A failure leaves
// the target as it was and says why.
#pragma once

#include <string>
#include <string_view>

/// Writes `bytes` to `path`, replacing a file there only once everything is written and
/// flushed. False with `cause` (the system's reason) when the file cannot be written; the
/// temporary file is then removed and the target untouched.
[[nodiscard]] bool WriteFileReplacing(const std::string& path, std::string_view bytes,
                                      std::string& cause);
