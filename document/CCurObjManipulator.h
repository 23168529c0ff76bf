// CCurObjManipulator and its two kinds: the drags that move the current object or resize it
// by its faces (also the model's enclosure, with or without its contents). Offsets snap to the
// edges of the other objects (anchor lines), to the snap grid or to a rounding step in the
// display unit of lengths, and dragged edges stay inside the region the object's ancestors
// leave free.
#pragma once

#include "document/CDocManipulator.h"

#include "foundation/Array.h"
#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"

#include <array>
#include <vector>

class CNodeObj;
class CPackageObj;

class CCurObjManipulator : public CDocManipulator
{
public:
    using CDocManipulator::CDocManipulator;

    const CNodeObj* GetNode() const { return m_pNode; }
    /// The rounding step of the drag (m).
    double GetStep() const { return m_step; }
    double GetTolerance() const { return m_tolerance; }
    const std::vector<double>& GetOtherLines(int axis) const { return m_otherLines[axis]; }
    const TBox3D& GetLimitBox() const { return m_limitBox; }

protected:
    /// The begin shared by both kinds; false without a current object below the shown root.
    bool BeginCommon(const TPoint3D& direction);
    /// Opens the drag's undoable edit (or the objects library's step).
    void OpenEdit();
    /// Records and marks the change when committing, sends the end hint and closes the edit.
    void EndCommon(bool commit);
    /// Places the node at the saved placement moved by a vector of the shown root's frame.
    void PlaceMovedBy(const TPoint3D& rootOffset);

    CNodeObj* m_pNode = nullptr;
    CNodeObj* m_pRoot = nullptr;
    CTransform m_startTransform;
    TPoint3D m_startSize;
    CTransform m_rootTransform;
    TPoint3D m_dir;
    TPoint3D m_localDir;
    TBox3D m_box;
    TBox3D m_ownBox;
    TBox3D m_limitBox;
    TBox3D m_regionBox;
    int m_bSnapToAnchorLines = 0;
    int m_bSnapToGrid = 0;
    TPoint3D m_gridStep{0.001, 0.001, 0.001};
    std::array<std::vector<double>, 3> m_ownLines;
    std::array<std::vector<double>, 3> m_otherLines;
    double m_tolerance = 0.0;
    double m_step = 0.0;
    /// A floor tile of a room model (moves in whole tiles in x and z).
    bool m_bTile = false;
    bool m_bRoom = false;
    double m_tileSize = 0.0;
};

class CCurObjManipulator_Pos : public CCurObjManipulator
{
public:
    using CCurObjManipulator::CCurObjManipulator;

    bool Begin(const TPoint3D& direction) override;
    void Drag(const TPoint3D& offset) override;
    void End(bool commit) override;
};

class CCurObjManipulator_Size : public CCurObjManipulator
{
public:
    using CCurObjManipulator::CCurObjManipulator;

    bool Begin(const TPoint3D& direction) override;
    void Drag(const TPoint3D& offset) override;
    void End(bool commit) override;

    /// Shift was held at begin: the enclosure's contents follow the moved faces.
    void SetMoveContents(bool move) { m_bMoveContents = move ? 1 : 0; }
    bool IsEnclosure() const { return m_bEnclosure != 0; }
    const TPoint3D& GetMinSize() const { return m_minSize; }

private:
    int m_bEnclosure = 0;
    int m_bMoveContents = 0;
    CPackageObj* m_pPackage = nullptr;
    TPoint3D m_minSize;
    Array<CTransform> m_sidePositions;
};
