// CStreamtraceSettings: how streamlines are traced, animated and drawn (lines, ribbons or
// rods, their arrowheads and injector), and the grid size of the automatic flow pictures.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"
#include "viewer/commands/ViewerCommandIds.h"

#include <cstdint>

class CStreamtraceSettings : public CObject
{
    DECLARE_SERIAL(CStreamtraceSettings)

public:
    static constexpr unsigned int kSchema = 4;

    CStreamtraceSettings() = default;
    ~CStreamtraceSettings() override = default;
    CStreamtraceSettings(const CStreamtraceSettings&) = default;
    CStreamtraceSettings& operator=(const CStreamtraceSettings&) = default;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CStreamtraceSettings& other) { *this = other; }

    double m_maxTracingTime = 1.0;
    int m_bUnlimitedCount = 1;
    int m_particleCount = 10;
    int m_particleSize = 4;
    double m_animationSpeed = 1.0;
    double m_particlesFrequency = 1.0;
    double m_ribbonRodLength = 0.2;
    int m_autoGridSize = 5;
    CString m_scalarVariable{"T"};
    std::uint32_t m_solidColor = 0xC0C0C0;
    int m_opacity = 255;
    int m_lastStreamlineCommand = kAnimateRibbonsCommand;
    int m_streamlineType = 0;
    int m_lineDiameter = 1;
    int m_bShowArrowheads = 1;
    double m_arrowheadsSize = 0.2;
    double m_arrowheadsSpacing = 1.0;
    std::uint32_t m_arrowheadsColor = 0xFFFF00;
    int m_bArrowheadsLineColor = 1;
    double m_ribbonWidth = 0.2;
    int m_rodEdges = 4;
    double m_rodDiameter = 0.2;
    int m_injectorType = 0;
};

/// The string id of an injector type's name: "Source", "Sink" or "Source + Sink".
unsigned int InjectorTypeTextId(int type);
