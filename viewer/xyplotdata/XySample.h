// XySample: one sample of an XY graph: where and when it was taken, the value found there and,
// for a user point, the point's name.
#pragma once

#include "foundation/TPoint3D.h"

#include "platform/CString.h"

struct XySample
{
    /// 0 at a user point, 1 between two.
    int m_kind = 0;
    TPoint3D m_position;
    /// The model time as placed (before it was limited to the steps' times).
    double m_time = 0.0;
    double m_value = 0.0;
    CString m_name;
};
