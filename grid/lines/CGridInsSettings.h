// CGridInsSettings: how lines are inserted into one grid cell by hand: from both ends
// symmetrically, from the low end, from the high end, or evenly spaced, with a count and a
// growth ratio.
#pragma once

#include "model/CObjBase.h"

/// Insertion modes.
enum EGridInsMode : int
{
    GRID_INS_SYMMETRIC = 0,
    GRID_INS_FROM_LOW = 1,
    GRID_INS_FROM_HIGH = 2,
    GRID_INS_UNIFORM = 3,
};

class CGridInsSettings : public CObjBase
{
    DECLARE_SERIAL(CGridInsSettings)

public:
    static constexpr unsigned int kSchema = 1;

    CGridInsSettings() = default;
    CGridInsSettings(int mode, int count, double ratio)
        : m_nMode(mode), m_nCount(count), m_ratio(ratio)
    {
    }

    /// Mode, count (int32 each) and ratio (double), whatever the schema.
    void Serialize(CArchive& ar) override;

    int m_nMode = GRID_INS_SYMMETRIC;
    int m_nCount = 1;
    double m_ratio = 1.0;
};
