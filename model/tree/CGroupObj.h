// CGroupObj: the node with ordered children. The user's assemblies, the grid zones (groups
// with a local object grid, which then gives the group its size) and the base of the
// structural containers, parametric objects and PCB groups. The group holds one reference to
// each child and is its parent; it answers boxes, mass and parameters for its whole subtree.
#pragma once

#include "model/tree/CNodeObj.h"
#include "model/IObjectGrid.h"

#include "foundation/Array.h"

#include <memory>

class CGroupObj : public CNodeObj
{
    DECLARE_SERIAL(CGroupObj)

public:
    /// Empty, collapsed and size locked, no fixed children, no grid.
    CGroupObj();
    /// The node part as a node copies it; each child cloned (identifiers kept) and appended;
    /// the fixed count; a new grid of its own with the source grid's settings.
    CGroupObj(const CGroupObj& other);
    /// Releases the children and deletes the grid.
    ~CGroupObj() override;

    CNodeObj* Clone() const override;
    CGroupObj* AsGroupObj() override { return this; }
    const CGroupObj* AsGroupObj() const override { return this; }

    // Size through the object grid; without one no size is valid, setting does nothing and the
    // size is zero.
    bool IsSizeValid(const TPoint3D& size) const override;
    void SetSize(const TPoint3D& size) override;
    TPoint3D GetSize() const override;
    bool IsSelectable() const override;
    /// The union of the children's boxes (disabled components and empty groups left out); the
    /// grid's box when that is empty; else the single point at the group's origin.
    void GetBoundingBox(TBox3D& box, const CTransform& transform) const override;
    /// The union of the children's visible boxes (none for a disabled group), the grid's box
    /// when that is empty, else all zeros.
    void GetVisibleBoundingBox(TBox3D& box, const CTransform& transform) const override;
    /// The sum of the children's masses.
    double GetMass() const override;
    int GetImageIndex() const override;
    int GetKindNameId() const override;

    /// Takes the child at `index` out (later children move down) and hands the group's
    /// reference to it to the caller, its parent link cleared. Empty for an invalid index.
    virtual ObjRefHolder<CNodeObj> RemoveChildAt(int index);
    /// Narrows `box` (in the frame of a node below, which `transform` maps into this group's
    /// frame) to the space this group leaves free for its contents; nothing here.
    virtual void ClipToInnerSpace(TBox3D& box, const CTransform& transform) const;

    // Children
    int GetChildCount() const { return m_children.GetCount(); }
    /// Child `index` (valid indexes only).
    CNodeObj* GetChild(int index) const { return m_children[index].Get(); }
    /// Appends the node with a reference and this group as its parent. A node entering the open
    /// objects library first gets fresh identifiers (not while a document is being set up, and
    /// not for placeholders). The node must not be in another group.
    void AddChild(CNodeObj* node);
    /// Puts the node at `index` and hands the old child (parent link cleared, with the group's
    /// reference) to the caller. Nothing happens for an invalid index.
    ObjRefHolder<CNodeObj> ReplaceChild(int index, CNodeObj* node);
    /// Takes a direct child out, handing the group's reference to the caller; empty when the
    /// node is not a direct child.
    ObjRefHolder<CNodeObj> RemoveChild(CNodeObj* node);
    /// Releases every child (in one update batch of the active document) and deletes the grid.
    void RemoveAllChildren();
    /// Index of a direct child; -1 otherwise.
    int IndexOfChild(const CNodeObj* node) const;
    /// Index of the child that is the node or has it below; -1 otherwise.
    int IndexOfBranch(const CNodeObj* node) const;
    /// The first direct child with exactly this name; null when there is none.
    CNodeObj* FindChildByName(const char* name) const;
    /// Moves the child at `from` to `to`; the children between shift towards the gap. Nothing
    /// happens unless both indexes are valid.
    void MoveChild(int from, int to);
    /// Applies `transform` after the placement of the children start .. start + count - 1.
    void TransformChildren(int start, int count, const CTransform& transform);
    /// Merges into `box` the boxes of the children start .. start + count - 1 under
    /// `transform` (see GetBoundingBox); true when the result is not empty.
    bool UnionChildBoxes(int start, int count, TBox3D& box, const CTransform& transform) const;
    /// The same with the children's visible boxes, no child left out.
    bool UnionChildVisibleBoxes(int start, int count, TBox3D& box,
                                const CTransform& transform) const;

    /// Number of leading children that are fixed parts of the group.
    int GetFixedCount() const { return m_nFixedCount; }
    void SetFixedCount(int count) { m_nFixedCount = count; }

    /// The group's local grid; null for a plain group.
    IObjectGrid* GetObjectGrid() const { return m_pGrid.get(); }
    /// Gives the group a grid (it becomes the grid's owner), deleting any it had.
    void SetObjectGrid(std::unique_ptr<IObjectGrid> grid);

    // IParamProperty: position, and the enabled state unless NODE_NO_DISABLE is set.
    bool IsParamSupported(int type) const override;
    // IConstraint: the mass (type 0) besides the table's types.
    bool IsConstraintSupported(int type) const override;
    bool GetConstraintValue(int type, double& value) const override;

    /// The node's members, then "ObjectsSize", "Objects" (each child with its own class under
    /// "Type") and "pGrid".
    bool FromJson(const nlohmann::json& value) override;
    void ToJson(nlohmann::json& value) const override;

    /// Schema 2: the node part under its class tag, the children, the grid. Schema 1 has no
    /// grid; schema 0 no tag before the node part.
    void Serialize(CArchive& ar) override;

    /// Scales the heat power of each component child by its share of the children's total
    /// volume, so that the power each one had becomes the total of the group. Nothing happens
    /// without component children or with a total of 0.
    void DistributePowerByVolume();
    /// The same by the shares of the children's surface areas.
    void DistributePowerByArea();

protected:
    /// Appends with a reference and the parent link, without fresh identifiers.
    void AppendChild(CNodeObj* node);
    /// Inserts at a clamped index with a reference and the parent link.
    void InsertChildAt(int index, CNodeObj* node);

private:
    friend void InsertChild(CGroupObj* group, int index, CNodeObj* node, bool freshIds);

    Array<ObjRefHolder<CNodeObj>> m_children;
    int m_nFixedCount = 0;
    std::unique_ptr<IObjectGrid> m_pGrid;
};

/// Inserts the node at `index` (below 0 the front, at or past the count the end). With
/// `freshIds`, a node entering the open objects library first gets fresh identifiers.
void InsertChild(CGroupObj* group, int index, CNodeObj* node, bool freshIds);

/// Gives the group a new grid of the zone kind; null when it already has one or no grid
/// factory is registered.
IObjectGrid* CreateObjectGrid(CGroupObj* group, int kind);

/// True when the node is a group with a grid or any group below it has one.
bool ContainsObjectGrid(const CNodeObj* node);
