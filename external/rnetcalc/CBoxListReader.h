// CBoxListReader: reads the box list file ("input.sb") that the modeller writes for a compact
// model: the number of boxes, then twelve lines per box (the word "SOLID", the kind, the corner,
// the size, the conductivity per axis, the power share). Every fault names its line.
#pragma once

#include "external/rnetcalc/TPackageBox.h"

#include <string>
#include <string_view>
#include <vector>

namespace rnetcalc
{

class CBoxListReader
{
public:
    /// Lines per box after the count.
    static constexpr int kLinesPerBox = 12;

    /// Reads the text of a box list. False with `error` naming the line when the text is not one:
    /// a count beyond its lines, a word or number that is not one, a negative size, a
    /// conductivity that is not positive, a share that is negative, a kind outside 0-3.
    [[nodiscard]] static bool Read(std::string_view text, std::vector<TPackageBox>& boxes,
                                   std::string& error);
    /// Reads the file; false with `error` when it cannot be read or is no box list.
    [[nodiscard]] static bool ReadFile(const std::string& path, std::vector<TPackageBox>& boxes,
                                       std::string& error);
};

} // namespace rnetcalc
