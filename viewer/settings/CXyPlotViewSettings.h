// CXyPlotViewSettings: colours of the XY plot view, which follow the system colours when they
// are set to their defaults, and its two toggles.
#pragma once

#include "platform/CObject.h"

#include <cstdint>

/// Mixes two colours channel by channel: a × first + b × second, truncated and clamped to
/// 0..255.
std::uint32_t MixColors(double a, std::uint32_t first, double b, std::uint32_t second);

class CXyPlotViewSettings : public CObject
{
    DECLARE_SERIAL(CXyPlotViewSettings)

public:
    static constexpr unsigned int kSchema = 0;

    CXyPlotViewSettings() { ResetDefaults(); }
    ~CXyPlotViewSettings() override = default;
    CXyPlotViewSettings(const CXyPlotViewSettings&) = default;
    CXyPlotViewSettings& operator=(const CXyPlotViewSettings&) = default;

    void Serialize(CArchive& ar) override;
    /// The colours from the system colours as they are now; both flags set.
    void ResetDefaults();

    std::uint32_t m_backgroundColor = 0;
    std::uint32_t m_gridColor = 0;
    std::uint32_t m_scalesColor = 0;
    std::uint32_t m_labelsColor = 0;
    int m_bShowGrid = 1;
    int m_bShowCoordinates = 1;
};
