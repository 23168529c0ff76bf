// TDXFLayer: one named layer of board artwork, with its wide line segments and filled polygons,
// and the entities it holds. Coordinates are doubles in the drawing's own units; nothing is
// converted here. Everything is held by value in the program's growable arrays.
#pragma once

#include "foundation/Array.h"
#include "foundation/TBox2D.h"
#include "foundation/TPoint2D.h"

#include "platform/paint/GdiTypes.h"
#include "platform/CString.h"

class CDC;

/// One artwork entity: a wide line segment or a polygon with holes.
class IDXFEntity
{
public:
    static constexpr int kLine = 1;
    static constexpr int kPolygon = 2;

    int kind = 0;

    virtual ~IDXFEntity() = default;
    /// Paints the entity with the tools selected into `dc`: the drawing-space box `view` is
    /// shown in the device rectangle `target`, y growing upwards. A view box without width or
    /// height draws nothing.
    virtual void Draw(CDC* dc, const CRect& target, const TBox2D& view) const = 0;

protected:
    IDXFEntity() = default;
    IDXFEntity(const IDXFEntity&) = default;
    IDXFEntity& operator=(const IDXFEntity&) = default;
    IDXFEntity(IDXFEntity&&) noexcept = default;
    IDXFEntity& operator=(IDXFEntity&&) noexcept = default;
};

/// A straight copper segment of constant width.
class TDXFLine : public IDXFEntity
{
public:
    /// Bit 0 of endFlags: the start is flat (not extended by half the width).
    static constexpr int kFlatStart = 1;
    /// Bit 1 of endFlags: the end is flat.
    static constexpr int kFlatEnd = 2;

    TDXFLine() { kind = kLine; }

    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double width = 0.0;
    /// Centre-line length times width, without the end extensions.
    double area = 0.0;
    int endFlags = 0;

    /// The four corners of the segment's rectangle with the end extensions of endFlags: start
    /// left, start right, end right, end left (counter-clockwise for a positive width). A
    /// segment of zero length has no direction: the corners all lie on the start and the
    /// answer is false.
    bool GetCorners(TPoint2D corners[4]) const;
    /// Centre-line length times width.
    void UpdateArea();

    /// The corners as one polygon; a zero-length segment draws nothing.
    void Draw(CDC* dc, const CRect& target, const TBox2D& view) const override;
};

/// A filled region: the outline, then its holes, one contour after another in `points`.
class TDXFPolygon : public IDXFEntity
{
public:
    TDXFPolygon() { kind = kPolygon; }
    TDXFPolygon(const TDXFPolygon& other) : IDXFEntity(other) { CopyFrom(other); }
    TDXFPolygon(TDXFPolygon&&) noexcept = default;
    /// Copies element by element, reusing the storage where its capacity suffices and
    /// reallocating to exactly the source's count otherwise.
    TDXFPolygon& operator=(const TDXFPolygon& other)
    {
        if (this != &other)
        {
            kind = other.kind;
            CopyFrom(other);
        }
        return *this;
    }
    TDXFPolygon& operator=(TDXFPolygon&&) noexcept = default;

    Array<TPoint2D> points;
    /// The number of points of each contour; the first contour is the outline. Contours are
    /// closed implicitly.
    Array<int> contourSizes;
    /// The outline's area less the holes' areas.
    double area = 0.0;

    /// Fills every contour together with the even-odd rule in the colour of the selected
    /// brush (black without one), so that holes stay empty; no outline.
    void Draw(CDC* dc, const CRect& target, const TBox2D& view) const override;

private:
    void CopyFrom(const TDXFPolygon& other)
    {
        points.Assign(other.points);
        contourSizes.Assign(other.contourSizes);
        area = other.area;
    }
};

class TDXFLayer
{
public:
    CString name;
    /// 0x00BBGGRR.
    COLORREF colour = 0;
    Array<TDXFLine> lines;
    Array<TDXFPolygon> polygons;

    /// Appends a pointer to every line and then to every polygon to `list` and computes the
    /// bounds of their centre lines and points. False, with the list's count set to 0, when
    /// the layer has no extent (no entities). The pointers live as long as the layer is
    /// neither changed nor freed.
    bool CollectEntities(Array<const IDXFEntity*>& list, TBox2D& bounds) const;
};

/// Maps a drawing point into the device rectangle `target` showing `view`; false when the view
/// box has no width or no height.
bool MapArtworkPoint(const TPoint2D& point, const CRect& target, const TBox2D& view, CPoint& out);
