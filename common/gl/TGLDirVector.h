// TGLDirVector: the gravity direction beside the axes triad: a small cube, a cross and an
// arrow turned onto the direction, and its label letter, built into display lists.
#pragma once

#include "common/gl/IGLResListener.h"
#include "common/gl/TGLDisplayLists.h"
#include "platform/paint/GdiTypes.h"

struct TGLFontSpec;

class TGLDirVector : public IGLResListener
{
public:
    TGLDirVector() = default;
    ~TGLDirVector() override;
    TGLDirVector(const TGLDirVector&) = delete;
    TGLDirVector& operator=(const TGLDirVector&) = delete;

    void OnGLCreate() override;
    void OnGLDestroy() override;
    /// Sets the unit direction and returns its tilt from +z in degrees; a vector shorter than
    /// 1e-15 gives +z and 0.
    double SetDirection(double x, double y, double z);
    void Draw() const;

    const double* GetDirection() const { return m_direction; }
    double GetAngle() const { return m_angle; }

    COLORREF arrowColor = RGB(0, 0, 0);
    COLORREF cubeColor = RGB(255, 128, 0);
    COLORREF labelColor = RGB(0, 0, 0);
    char label = 'g';
    /// The label's outline font (not owned); none: the label list is empty.
    const TGLFontSpec* font = nullptr;
    float labelCentre[2] = {};

private:
    TGLDisplayLists m_lists;
    double m_direction[3] = {0, 0, 1};
    double m_angle = 0;
};
