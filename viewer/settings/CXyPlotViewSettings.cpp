// The XY plot view settings: defaults from the system colours, a record of six integers.
#include "viewer/settings/CXyPlotViewSettings.h"

#include "viewer/settings/SettingsArchive.h"

#include "platform/CArchive.h"
#include "platform/paint/SysColor.h"

#include <algorithm>

// Derives the XY plot view's default colours from the system's window and text colours and
// archives the settings as six values in a fixed order. The defaults are a snapshot: a later
// change of the system colours shows only after another ResetDefaults.
IMPLEMENT_SERIAL(CXyPlotViewSettings, CObject, VERSIONABLE_SCHEMA | CXyPlotViewSettings::kSchema)

std::uint32_t MixColors(double a, std::uint32_t first, double b, std::uint32_t second)
{
    std::uint32_t mixed = 0;
    // Shifts 0, 8 and 16 visit three channels; the top byte of the result stays 0.
    for (int shift = 0; shift <= 16; shift += 8)
    {
        const double channel =
            a * double((first >> shift) & 0xFF) + b * double((second >> shift) & 0xFF);
        // Truncated before clamping: 255 and 0 at 0.5 each give 127.5, stored as 127.
        const int value = std::clamp(static_cast<int>(channel), 0, 255);
        mixed |= static_cast<std::uint32_t>(value) << shift;
    }
    return mixed;
}

void CXyPlotViewSettings::ResetDefaults()
{
    const std::uint32_t window = GetSysColor(COLOR_WINDOW);
    const std::uint32_t text = GetSysColor(COLOR_WINDOWTEXT);
    m_backgroundColor = window;
    // On a white window with black text the grid becomes 0xBFBFBF (191.25 truncated) and the
    // scales 0x7F7F7F.
    m_gridColor = MixColors(0.75, window, 0.25, text);
    m_scalesColor = MixColors(0.5, window, 0.5, text);
    m_labelsColor = text;
    m_bShowGrid = 1;
    m_bShowCoordinates = 1;
}

void CXyPlotViewSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_backgroundColor << m_gridColor << m_scalesColor << m_labelsColor << m_bShowGrid
           << m_bShowCoordinates;
        return;
    }
    // A newer record is not refused; its first six values are taken as this layout.
    LoadSettingsSchema(ar, kSchema, ENewerSchema::ReadAsCurrent);
    ar >> m_backgroundColor >> m_gridColor >> m_scalesColor >> m_labelsColor >> m_bShowGrid >>
        m_bShowCoordinates;
}
