// CSectViewState: the section view's camera as a small archive record: zoom, the centre of the
// visible part as fractions of the zoomed image, and per normal type whether the picture is
// swapped and flipped horizontally and vertically.
#pragma once

#include "platform/CObject.h"

#include <cstdint>

class CSectViewState : public CObject
{
    DECLARE_SERIAL(CSectViewState)

public:
    static constexpr unsigned int kSchema = 4;

    CSectViewState() = default;
    ~CSectViewState() override = default;

    /// Writes zoom, centre x, centre y and the nine flags; reads every schema up to kSchema
    /// (older records lead with three values that are skipped, schema 2 has no flags) and
    /// refuses a newer one with the archive's bad-schema error.
    void Serialize(CArchive& ar) override;

    double m_zoom = 1.0;
    double m_centreX = 0.5;
    double m_centreY = 0.5;
    /// For normal types 0, 1, 2: swap, flip horizontal, flip vertical (0 or 1).
    std::int32_t m_flags[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};
