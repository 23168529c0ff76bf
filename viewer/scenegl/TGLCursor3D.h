// TGLCursor3D: the 3-D cursor of the results view: a rectangle across the scene box at the
// cursor's height, two lines through the cursor parallel to x and y, and small cubes at their
// ends, the rectangle's corners and the cursor itself. Picking a cube names a handle, and the
// handle gives the line along which the cursor tool drags the cursor.
#pragma once

#include "viewer/scenegl/TGLObject.h"

#include "common/gl/TGLDisplayLists.h"

#include "platform/paint/GdiTypes.h"

#include <cstdint>
#include <span>

/// Where a handle lets the cursor move: the picked point, the line through it and its axis.
struct TCursorDragLine
{
    double point[3] = {};
    double start[3] = {};
    double end[3] = {};
    int axis = 0;
};

class TGLCursor3D : public TGLObject
{
public:
    /// Handle names below the cursor's own pick name; a handle's kind is its name >> 8.
    enum : std::uint32_t
    {
        kCornerHandle = 0x100, ///< + bit 0 at the box's maximum x, + bit 1 at its maximum y
        kLineYHandle = 0x200,  ///< ends of the line parallel to y; + 1 at the maximum y
        kLineXHandle = 0x300,  ///< ends of the line parallel to x; + 1 at the maximum x
        kCentreHandle = 0x400
    };

    TGLCursor3D() = default;
    ~TGLCursor3D() override;

    /// Seven lists, all compiled empty (the cursor is drawn immediately).
    void AllocateLists();
    void Build() override;
    void FreeLists() override;

    /// The scene box (min x, y, z, max x, y, z); the cursor and the centre go to its middle.
    void SetBox(const double box[6]);
    /// False when the point is the position already (all three coordinates equal exactly).
    bool SetPosition(const double point[3]);
    const double* GetPosition() const { return m_position; }
    const double* GetBox() const { return m_box; }

    /// Draws the cursor for picking and display under the pick name `pickName` (the view's
    /// pick item for the cursor); d is the view's zoom (handles shrink as it grows past 0.4).
    void Draw(int quality, double d, std::uint32_t pickName) const;

    /// The drag line of the handle named first among `handleNames` (the names of the hit below
    /// the cursor's own): corners move along z, the line ends along x and y. False for the
    /// centre cube, another name or none.
    bool ResolveHandle(std::span<const std::uint32_t> handleNames, TCursorDragLine& line) const;

    /// The axis normal to the cursor's rectangle.
    int planeAxis = 2;
    COLORREF lineColor = RGB(0, 0, 0);
    COLORREF handleColor = RGB(192, 128, 0);

private:
    TGLDisplayLists m_lists;
    double m_box[6] = {-1, -1, -1, 1, 1, 1};
    double m_position[3] = {};
    double m_centre[3] = {};
};
