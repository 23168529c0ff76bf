// TDragSectionPos: drags a section along its normal. Moving the pointer along the normal's
// projection by the projected length of the scene box moves the section through the whole box;
// the up and down keys step it. The section under drag is reached through ISectionDragTarget,
// which the view hands over whenever the current object is a section.
#pragma once

#include "viewer/views/scene3d/TDragValue.h"

#include "viewer/scenegl/TGLMatrices.h"

class CPlot3DViewScene;

/// The section a drag moves: its normal axis (0 x, 1 y, 2 z) and position in scene coordinates.
class ISectionDragTarget
{
public:
    virtual ~ISectionDragTarget() = default;
    virtual int GetNormalAxis() const = 0;
    virtual double GetPosition() const = 0;
    /// Moves the section (clamped into the scene box) without recording the change.
    virtual void SetPosition(double position) = 0;
    /// Records the move from `from` to the present position as one change of the document.
    virtual void CommitPosition(double from) = 0;
    /// One keyboard step: step 0 is 2 %, 1 is 0.2 % and 2 is 10 % of the domain's extent.
    virtual void StepPosition(bool upward, int step) = 0;
};

class TDragSectionPos : public TDragValue
{
public:
    /// The view is borrowed; it gives the scene box and the matrices of its frames.
    explicit TDragSectionPos(CPlot3DViewScene* view) : m_view(view) {}

    bool Begin(int x, int y, UINT keyFlags) override;
    bool Drag(int x, int y) override;
    bool End(int x, int y) override;
    void Cancel() override;
    bool OnKey(UINT key, UINT keyFlags) override;

    /// The section to drag (borrowed; null: none, and every drag is refused).
    void SetSection(ISectionDragTarget* section) { m_section = section; }
    ISectionDragTarget* GetSection() const { return m_section; }
    double GetStepX() const { return m_stepX; }
    double GetStepY() const { return m_stepY; }

private:
    double m_positionAtBegin = 0;
    ISectionDragTarget* m_section = nullptr;
    CPlot3DViewScene* m_view = nullptr;
    TGLMatrices m_matrices;
    double m_stepX = 0;
    double m_stepY = 0;
};

/// The window-space steps (scene units per pixel) of a drag along the line a..b that should
/// cover `extent` over the line's projected length; zero steps for a line projected to a point.
void ProjectedDragSteps(const TGLMatrices& matrices, const double a[3], const double b[3],
                        double extent, double& stepX, double& stepY);
