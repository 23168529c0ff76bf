// The rule by which a name that is already taken is turned into a free one: a number in a
// given format ("-%d" makes Block into Block-1 and Block-7 into Block-8) counted up before an
// optional kept tail (a file's extension), until the name checker accepts the result.
#pragma once

#include "platform/CString.h"

class INameChecker;

/// Most names a search offers the checker before it gives up.
inline constexpr int kMaxUniqueNameTries = 1000000;

/// True with `outName` = `name` when the checker finds the name unique. Otherwise the last
/// `keptTail` characters are set aside (none when the name is not longer than that) and the
/// rest is the stem; when the stem ends in the format's literal prefix followed by digits
/// (for "%d" only its last digit), those digits are the starting number and the text before
/// the prefix is the base, else the number is 0 and the base is the whole stem. The numbers
/// after it, formatted and put between base and tail, are offered to the checker until it
/// accepts one: false with that name in `outName`.
///
/// `numberFormat` is literal text with one "%d" (such as "-%d" or "%d"): anything else throws
/// std::invalid_argument. A trailing number too big to count on counts as text. When no name is
/// accepted within kMaxUniqueNameTries numbers (or before the number would overflow) it throws
/// std::runtime_error, `outName` untouched. Lengths count UTF-8 characters, not bytes.
[[nodiscard]] bool MakeUniqueName(const INameChecker& checker, const char* name, CString& outName,
                                  const char* numberFormat, int keptTail);
