// TRodPartsRenderer: sweeps a tube of the settings' edge count and rod diameter along each
// part, closed by flat end caps, with a cone as arrowhead at the part's end. Each side face is
// lit by the normal through its middle.
#pragma once

#include "viewer/views/scene3d/CSceneStreamtrace.h"

#include <array>
#include <vector>

class TRodPartsRenderer : public CSceneStreamtrace::IPartsRenderer
{
public:
    /// Fewer edges than this make no tube; more are not offered.
    static constexpr int kMinEdges = 3;
    static constexpr int kMaxEdges = 64;

    void Begin(const CSceneStreamtrace& line) override;
    /// Begin with the look given (the streamline's own in Begin).
    void BeginWith(const CSceneStreamtrace::TPartsLook& look);
    void StartPart(const TMatrix3x3& f, const double p[3], const unsigned char rgb[3]) override;
    void AddPoint(const TMatrix3x3& f, const double p[3], const unsigned char rgb[3]) override;
    void EndPart(const TMatrix3x3& f, const double p[3], const unsigned char rgb[3],
                 bool arrowhead) override;
    void End() override;

private:
    using TVec = std::array<double, 3>;
    struct TRing
    {
        std::vector<TVec> points;
        std::vector<TVec> normals;
        unsigned char rgb[3] = {0, 0, 0};
    };

    void AddRing(const TMatrix3x3& f, const double p[3], const unsigned char rgb[3]);
    void SetColour(const unsigned char rgb[3]) const;

    int m_edges = 4;
    std::vector<TVec> m_ringPoints;
    std::vector<TVec> m_ringNormals;
    // The cone's base points, then its apex.
    std::vector<TVec> m_cone;
    TVec m_backNormal = {0, 0, -1};
    TVec m_frontNormal = {0, 0, 1};
    TMatrix3x3 m_startFrame = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    std::vector<TRing> m_rings;
    bool m_fixedColour = true;
    unsigned char m_alpha = 255;
    bool m_arrowhead = false;
    bool m_fixedArrowheadColour = false;
    unsigned char m_arrowheadColour[3] = {0, 0, 0};
};
