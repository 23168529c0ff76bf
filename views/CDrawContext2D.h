// CDrawContext2D: the drawing context of the 2-D projection views. It fits the model's
// rectangle in view coordinates (x right, y up) into a device rectangle, keeps the pan and
// zoom the user chose, and draws lines, shapes, clips and image fills given in world
// coordinates through the painter. Plain value: printing copies it and fits the copy to the
// page.
#pragma once

#include "foundation/TBox2D.h"
#include "foundation/TBox3D.h"
#include "foundation/TPoint3D.h"

#include "platform/paint/GdiTypes.h"

#include <utility>

class CBitmap;
class CDC;

class CDrawContext2D
{
public:
    /// No DC, the device rectangle (0, 0, 100, 100), the world box (-1, -1)..(1, 1), no pan,
    /// zoom 1.
    CDrawContext2D();

    // Mapping
    /// Recomputes the mapping; `refit` fits the world box to the device rectangle again,
    /// `rescale` recomputes the scales from the zoom.
    void UpdateMapping(bool refit, bool rescale);
    /// A rectangle narrower or lower than 2 pixels cannot carry a mapping: the previous one
    /// is kept.
    void SetDeviceRect(const CRect& rect);
    /// Stored normalised. An axis without extent (a lone point) is fitted as one unit around
    /// its middle; a box that is empty or not finite as the unit box around the origin.
    void SetWorldBox(const TBox2D& box);
    /// The view centre inside the world box: -1 its min edge, 0 its middle, +1 its max edge.
    void SetPan(double x, double y);
    /// The visible size as a multiple of the fitted box; values that are not positive and
    /// finite are ignored.
    void SetZoom(double zoom);
    /// Moves the view so that the world point is shown at the device point.
    void KeepWorldPointAt(const TPoint3D& world, CPoint device);
    /// Visible width and height over those of the fitted box.
    std::pair<double, double> GetZoomRatio() const;
    int ToDeviceX(double x) const;
    int ToDeviceY(double y) const;
    double ToWorldX(int px) const;
    double ToWorldY(int py) const;
    /// The world rectangle under the device rectangle of the half sizes around the point,
    /// half a pixel wider on every side; only x and y of `out` are written.
    void PickBox(CPoint device, int halfWidth, int halfHeight, TBox3D& out) const;
    /// The device rectangle of the box's x and y, ordered, right and bottom exclusive.
    CRect ToDeviceRect(const TBox3D& box) const;

    // Drawing, with the pen and brush selected into the DC; nothing without a DC.
    void MoveTo(const TPoint3D& p);
    void LineTo(const TPoint3D& p);
    void Rectangle(const TBox3D& box);
    void Ellipse(const TBox3D& box);
    void FillBoxRop(const TBox3D& box, DWORD rop);
    void Polygon(int n, const TPoint3D* points);
    void SetPixel(const TPoint3D& p, COLORREF color);
    /// Across the whole device rectangle.
    void HorzLine(double y);
    void HorzLineInBox(double y, const TBox3D& box);
    void VertLine(double x);
    void VertLineInBox(double x, const TBox3D& box);
    /// Clips to the box's device rectangle, one pixel inside it when `inset` is set.
    void IntersectBox(const TBox3D& box, bool inset);
    void ExcludeBox(const TBox3D& box, bool inset);
    void ResetClip();
    /// Shape 0 the box, 1 its inscribed ellipse, tiled with the bitmap at `scale`; any other
    /// shape draws nothing.
    void FillTextured(const TBox3D& box, const CBitmap& bitmap, double scale, int shape);
    /// Device points, already mapped; even-odd filled.
    void FillPolygonTextured(const CPoint* points, int n, const CBitmap& bitmap, double scale);
    void DrawImageStretched(const TBox3D& box, const CBitmap& bitmap, int srcWidth, int srcHeight);
    /// An arrow scaled and turned by `dir` (its shaft 0.05 of dir's length), ending at `at`,
    /// or starting there when `outward` is set.
    void DrawArrow(const TPoint3D& at, const TPoint3D& dir, bool outward);

    CDC* hdc = nullptr;
    CRect deviceRect;
    TBox2D worldBox;
    double panX = 0;
    double panY = 0;
    double zoom = 1.0;
    int deviceOriginX = 0;
    int deviceOriginY = 0;
    TBox2D fittedBox;
    TBox2D visibleBox;
    double originX = 0;
    double originY = 0;
    double scaleX = 1;
    double scaleY = -1;
    double invScaleX = 1;
    double invScaleY = -1;

private:
    /// The world box with every axis given an extent the mapping can divide by.
    TBox2D MappedWorldBox() const;
};

/// n points on the circle about (cx, cy), from angle a0 to a1 (radians), truncated to whole
/// pixels toward zero.
void MakeArcPoints(int cx, int cy, int radius, double a0, double a1, int n, CPoint* points);
