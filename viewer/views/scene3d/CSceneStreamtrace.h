// CSceneStreamtrace: one streamline in the 3-D results view: a line strip through its shown
// points with arrowheads at its arrowhead spacing, a ribbon or a rod, coloured by the
// streamline settings' variable or in their solid colour; while the view animates, particles
// moving along it (points of a line, short ribbon or rod pieces) and a seed cube of constant
// screen size. The static geometry lives in display lists; ribbons and rods are swept by a
// parts renderer.
#pragma once

#include "viewer/scenegl/TGLObject.h"

#include "common/gl/TGLDisplayLists.h"

#include "foundation/TMatrix3x3.h"

#include <list>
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
    /// The streamline settings' types.
    enum EType
    {
        kLine = 0,
        kRibbon = 1,
        kRod = 2
    };

    /// What a parts renderer takes from the streamline and its settings: the cross-section's
    /// frame and sizes (scene units) and the colours.
    struct TPartsLook
    {
        /// The streamline's base frame (its third column along the streamline).
        TMatrix3x3 base = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        /// Every part in the solid colour (no colouring variable).
        bool fixedColour = true;
        unsigned char solid[3] = {0, 0, 0};
        unsigned char alpha = 255;
        /// Arrowheads at part ends: shown, and of a positive size.
        bool arrowheads = false;
        /// The arrowheads in their own colour rather than the line's.
        bool fixedArrowheadColour = false;
        unsigned char arrowheadColour[3] = {0, 0, 0};
        double ribbonWidth = 0.0;
        double rodDiameter = 0.0;
        int rodEdges = 4;
        double arrowheadSize = 0.0;
    };

    /// Sweeps 3-D geometry along a sequence of points, each with its orientation frame F, its
    /// position P (scene coordinates) and its colour (red, green, blue): a cross-section
    /// vector x stands at P + F x. One part runs from StartPart through AddPoint to EndPart.
    class IPartsRenderer
    {
    public:
        virtual ~IPartsRenderer() = default;
        /// Saves the GL state it changes and prepares the cross-section in the streamline's
        /// base frame.
        virtual void Begin(const CSceneStreamtrace& line) = 0;
        virtual void StartPart(const TMatrix3x3& f, const double p[3],
                               const unsigned char rgb[3]) = 0;
        virtual void AddPoint(const TMatrix3x3& f, const double p[3],
                              const unsigned char rgb[3]) = 0;
        virtual void EndPart(const TMatrix3x3& f, const double p[3], const unsigned char rgb[3],
                             bool arrowhead) = 0;
        /// Restores the GL state Begin saved.
        virtual void End() = 0;
    };

    /// One particle of a ribbon or rod: the travelled distance, chord length and segment
    /// cursor of its tail and head.
    struct TParticle
    {
        double tailDistance = 0.0;
        double tailChord = 0.0;
        int tailCursor = 0;
        double headDistance = 0.0;
        double headChord = 0.0;
        int headCursor = 0;
    };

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
    /// Phase 0, no particles, none emitted.
    void ResetAnimation();
    void SetAnimating(bool animating) { m_animating = animating ? 1 : 0; }
    bool IsAnimating() const { return m_animating != 0; }
    double GetPhase() const { return m_phase; }
    CObjManStreamtrace& GetNode() const { return m_node; }
    CPlotStreamtrace* GetStreamtrace() const;
    /// The particles of a ribbon or rod, newest first.
    const std::list<TParticle>& GetParticles() const { return m_particles; }
    int GetEmittedCount() const { return m_emitted; }
    /// The cross-section, sizes and colours of the parts of this streamline now.
    TPartsLook GetPartsLook() const;

    /// out = f x.
    static void Turn(const TMatrix3x3& f, const double x[3], double out[3])
    {
        for (int r = 0; r < 3; ++r)
            out[r] = f.m[r][0] * x[0] + f.m[r][1] * x[1] + f.m[r][2] * x[2];
    }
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

    /// Moves the particles of a ribbon or rod by `advance` of travelled distance, emits new
    /// ones at the seed every `interval` behind the newest (up to `limit` in all unless
    /// `unlimited`) and retires those whose tail passed `length`, the newest always staying.
    /// `half` is half a particle's chord length. An interval that is not positive and finite
    /// emits nothing; no more than kMaxLinePoints particles live at once.
    static void MoveParticles(const std::vector<const TStreamtracePoint*>& points,
                              std::list<TParticle>& particles, int& emitted, double phase,
                              double advance, double half, double interval, double length,
                              bool unlimited, int limit);

private:
    void BuildLists();
    /// The whole shown streamline as one part.
    void DrawParts(IPartsRenderer& renderer, const std::vector<const TStreamtracePoint*>& points);
    /// Every particle as one part.
    void DrawParticleParts(IPartsRenderer& renderer);
    /// The point's palette colour, or the solid colour without a variable.
    void PointColour(double value, unsigned char rgb[3]) const;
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
    std::list<TParticle> m_particles;
    int m_emitted = 0;
};
