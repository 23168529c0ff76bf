// TRibbonPartsRenderer: sweeps a flat band of the settings' ribbon width along each part, lit
// on both sides, with a flat triangle as arrowhead at the part's end.
#pragma once

#include "viewer/views/scene3d/CSceneStreamtrace.h"

class TRibbonPartsRenderer : public CSceneStreamtrace::IPartsRenderer
{
public:
    void Begin(const CSceneStreamtrace& line) override;
    /// Begin with the look given (the streamline's own in Begin).
    void BeginWith(const CSceneStreamtrace::TPartsLook& look);
    void StartPart(const TMatrix3x3& f, const double p[3], const unsigned char rgb[3]) override;
    void AddPoint(const TMatrix3x3& f, const double p[3], const unsigned char rgb[3]) override;
    void EndPart(const TMatrix3x3& f, const double p[3], const unsigned char rgb[3],
                 bool arrowhead) override;
    void End() override;

private:
    void Emit(const TMatrix3x3& f, const double p[3], const unsigned char rgb[3]);

    // The cross-section: its two edge points and its normal.
    double m_a[3] = {0, 0, 0};
    double m_b[3] = {0, 0, 0};
    double m_n[3] = {0, 0, 0};
    // The arrowhead triangle, its tip along the streamline.
    double m_head[3][3] = {};
    bool m_fixedColour = true;
    unsigned char m_alpha = 255;
    bool m_arrowhead = false;
    bool m_fixedArrowheadColour = false;
    unsigned char m_arrowheadColour[3] = {0, 0, 0};
};
