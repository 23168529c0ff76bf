// CSceneStreamtrace: one streamline in the 3-D results view: a line strip through its shown
// points with arrowheads at its arrowhead spacing, coloured by the streamline settings'
// variable or in their solid colour; while the view animates, particles moving along it and a
// seed cube of constant screen size. The static geometry lives in display lists.
#pragma once

#include "viewer/scene/TGLObject.h"

#include "common/gl/TGLDisplayLists.h"

#include "foundation/TMatrix3x3.h"

#include <vector>

class CObjManStreamtrace;
class CPlot3DViewScene;
class CPlotStreamtrace;
class CStreamtraceSettings;
struct TStreamtracePoint;

class CSceneStreamtrace : public TGLObject
{
public:
    /// Points beyond this many particles of a line are not drawn in one frame.
    static constexpr int kMaxLinePoints = 10001;

    CSceneStreamtrace(CPlot3DViewScene& view, CObjManStreamtrace& node);
    ~CSceneStreamtrace() override;

    /// Compiles the geometry, the arrowheads and the seed cube.
    void Build() override;
    void FreeLists() override;
    /// The geometry and arrowheads again, and the animation from its start.
    void Rebuild();
    /// Draws at the render quality and the view's zoom (at least 0.4).
    void DrawAtZoom(int quality, double zoom);
    /// Moves the particles on by `elapsed`.
    void Animate(double elapsed);
    bool IsAnimationFinished() const;
    void ResetAnimation() { m_phase = 0.0; }
    void SetAnimating(bool animating) { m_animating = animating ? 1 : 0; }
    bool IsAnimating() const { return m_animating != 0; }
    double GetPhase() const { return m_phase; }
    CObjManStreamtrace& GetNode() const { return m_node; }
    CPlotStreamtrace* GetStreamtrace() const;

    /// The shown points: those before the shown length, then the end point.
    static std::vector<const TStreamtracePoint*> ShownPoints(const CPlotStreamtrace& line);
    /// A frame whose third column runs along the streamline (from point 0 to point 1), its
    /// first perpendicular to the streamline's first bend, or to its smallest axis when it is
    /// straight; the identity for fewer than two points.
    static TMatrix3x3 ComputeBaseFrame(const std::vector<const TStreamtracePoint*>& points);
    /// The chord length at travelled distance `x` and back, walking the segment cursor
    /// forward; beyond the last point the last segment extends.
    static double DistanceToChord(const std::vector<const TStreamtracePoint*>& points, double x,
                                  int& cursor);
    static double ChordToDistance(const std::vector<const TStreamtracePoint*>& points, double x,
                                  int& cursor);
    /// The travelled distances at which particles of a line stand at `phase`: from
    /// phase - train (or phase modulo the interval with unlimited particles or below 0) up to
    /// the phase, every interval. Empty for an interval that is not positive and finite.
    static std::vector<double> ParticleDistances(double phase, double train, double interval,
                                                 bool unlimited);
    /// The travelled distances of the arrowheads: 0, a, 2a, ... up to `length`; none for a
    /// spacing that is not positive and finite.
    static std::vector<double> ArrowheadDistances(double spacing, double length);

private:
    void BuildLists();
    void CompileSeedCube();
    void DrawParticlePoints();
    /// The palette colour of a value, with the settings' opacity; false without a variable.
    bool ValueColour(double value, unsigned char rgba[4]) const;
    void RefreshColouring();
    const CStreamtraceSettings& Settings() const;

    CPlot3DViewScene& m_view;
    CObjManStreamtrace& m_node;
    int m_animating = 0;
    TGLDisplayLists m_lists;
    double m_phase = 0.0;
    // Colouring cache.
    bool m_hasVariable = false;
    double m_valueMin = 0.0;
    double m_valueMax = 0.0;
};
