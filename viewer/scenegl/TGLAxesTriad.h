// TGLAxesTriad: the axes triad in the corner of the 3-D view: three arrows in the axis colours
// (solid arrows, or lines with finned heads round an origin cube) turning with the scene, and
// the letters X, Y and Z at their tips, always facing the viewer.
#pragma once

#include "viewer/scenegl/TGLObject.h"

#include "common/gl/TGLDisplayLists.h"

#include "platform/paint/GdiTypes.h"

struct TGLFontSpec;

class TGLAxesTriad : public TGLObject
{
public:
    /// 1 draws solid arrows; 0 line arrows with an origin cube.
    explicit TGLAxesTriad(int solidStyle);
    ~TGLAxesTriad() override;

    /// Stores the colours and the font (not owned; null: no letters) and builds the lists.
    void Configure(COLORREF line, COLORREF cube, COLORREF letter, const TGLFontSpec* letterFont);
    /// Five lists: the arrows, the origin cube and the three letters; the lists stay empty
    /// when GL gives no names.
    void Build() override;
    void FreeLists() override;
    /// Draws with the view's triad viewport and light set: turned by the row-major rotation
    /// `rotation` (the view passes the transpose of its column-major one).
    void Draw(int quality, const double rotation[16]) const;

    /// Where a letter's list puts its reference point (from the glyph's metrics), for tests.
    const float* GetLetterReference(int axis) const { return m_letterRef[axis]; }
    const TGLDisplayLists& GetLists() const { return m_lists; }

    COLORREF lineColor = RGB(0, 0, 0);
    COLORREF axisColor[3] = {RGB(128, 25, 25), RGB(25, 128, 25), RGB(25, 25, 128)};
    COLORREF cubeColor = RGB(255, 128, 0);
    COLORREF letterColor = RGB(0, 0, 0);

private:
    void CompileArrows(unsigned first) const;

    TGLDisplayLists m_lists;
    const TGLFontSpec* m_font = nullptr;
    float m_letterRef[3][2] = {};
    int m_solidStyle;
};
