// CSectionViewSettings: the user's choices for the 2-D section views (colours, grid, vector
// counts and sizes, and the orientation kept per normal axis).
#pragma once

#include "platform/CObject.h"

#include <array>
#include <cstdint>

class CSectionViewSettings : public CObject
{
    DECLARE_SERIAL(CSectionViewSettings)

public:
    static constexpr unsigned int kSchema = 4;

    /// How a section normal to one axis is turned and mirrored.
    struct TOrientation
    {
        int exchanged = 0;
        int horizontalReversed = 0;
        int verticalReversed = 0;
        bool operator==(const TOrientation&) const = default;
    };

    CSectionViewSettings() = default;
    ~CSectionViewSettings() override = default;
    CSectionViewSettings(const CSectionViewSettings&) = default;
    CSectionViewSettings& operator=(const CSectionViewSettings&) = default;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CSectionViewSettings& other) { *this = other; }

    std::uint32_t m_backgroundColor = 0xC0C000;
    std::uint32_t m_labelsColor = 0x000000;
    std::uint32_t m_vectorsColor = 0x000000;
    std::uint32_t m_arrowheadsColor = 0x20C4C4;
    std::uint32_t m_gridColor = 0x808080;
    std::uint32_t m_selectionColor = 0x00FF00;
    int m_gridMode = 0;
    int m_vectorsAlongX = 20;
    int m_vectorsAlongY = 20;
    int m_vectorsAlongZ = 20;
    int m_bVectorsEqualSize = 0;
    /// For sections normal to X, Y and Z.
    std::array<TOrientation, 3> m_orientation{};
    double m_vectorSize = 1.0;
    double m_arrowheadSize = 0.5;
};
