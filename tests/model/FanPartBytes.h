// The fan part of the fans' archive forms as the tests of the fan kinds build it by hand: the
// newest form (schema 8) with every value at its default but the stored flow rate.
#pragma once

#include "PropsArchiveBytes.h"

namespace props_bytes
{
/// The fan part of schema 8 with its defaults, except for the given flow rate bytes.
inline Bytes FanPart8(const Bytes& flowRate)
{
    return Cat({NewClass("CProps_FANx", 8),
                NewClass("CModelProps", 0),
                Dbl(0.0),
                Dbl(0.0005),
                Dbl(0.03),
                flowRate,
                Dbl(0),
                Dbl(0),
                Dbl(1),
                Int(0),
                Int(0),
                Dbl(0),
                Int(0),
                Dbl(5.0),
                Dbl(0.9),
                Int(0),
                Int(0),
                Byte(2),
                Byte(0),
                Dbl(0.0),
                Null(),
                Null(),
                Null(),
                Dbl(0.0),
                Int(0),
                Byte(0),
                Dbl(0.0),
                Null()});
}
} // namespace props_bytes
