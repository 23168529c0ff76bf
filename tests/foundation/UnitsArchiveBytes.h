// The archive bytes of the units tests: the shared archive byte vocabulary and the stored form
// of one unit.
#pragma once

#include "tests/platform/ArchiveBytes.h"

#include <string>

/// The unit form: name, text, factor, offset.
inline Bytes UnitBytes(const std::string& name, const std::string& text, double factor,
                       double offset)
{
    return CByteBuilder().String(name).String(text).Double(factor).Double(offset).Get();
}
