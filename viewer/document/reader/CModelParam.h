// CModelParam: one model parameter of a time step as the plot file gives it (a named value
// of a physical quantity: a real, an integer, a vector or a text), kept as read.
#pragma once

#include "platform/CString.h"

#include <cstdint>

class CModelParam
{
public:
    enum EKind
    {
        kReal = 0,
        kInteger = 1,
        kVector = 2,
        kText = 3,
    };

    CString m_name;
    EKind m_kind = kReal;
    /// Quantity index in the units table; -1 none (always for texts).
    int m_unitKind = -1;
    double m_real = 0.0;
    std::int32_t m_integer = 0;
    double m_vector[3] = {0.0, 0.0, 0.0};
    CString m_text;
};
