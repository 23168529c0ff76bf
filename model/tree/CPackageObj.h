// CPackageObj: the root of every model, with exactly two fixed children: the enclosure (child
// 0) and the interior (child 1). It sizes both together, answers the content that limits a
// resize, moves the content for the document's undo and resize steps, applies a submodel's
// boundary data and opens the enclosure properties dialog.
#pragma once

#include "model/tree/CGroupObj.h"

#include "foundation/Array.h"
#include "foundation/CTransform.h"

class CEnclosureObj;
class CInteriorObj;
class CSmBoundaryData;

class CPackageObj : public CGroupObj
{
    DECLARE_SERIAL(CPackageObj)

public:
    /// The root's fixed protections; no children until Build (or a load).
    CPackageObj();
    /// The group copy with its two parts found again; no open dialog.
    CPackageObj(const CPackageObj& other);

    CNodeObj* Clone() const override;
    CPackageObj* AsPackageObj() override { return this; }
    const CPackageObj* AsPackageObj() const override { return this; }

    /// The enclosure's and the interior's tests; false without an enclosure.
    bool IsSizeValid(const TPoint3D& size) const override;
    /// Sizes the interior, then the enclosure (and so the sides); in the document's room model
    /// the room's floor and ceiling are then made again.
    void SetSize(const TPoint3D& size) override;
    /// The enclosure's size.
    TPoint3D GetSize() const override;
    bool IsSelectable() const override;
    int GetImageIndex() const override;
    int GetKindNameId() const override;

    bool HasPropertiesDialog() const override;
    /// Runs the enclosure properties dialog modally for the document whose model root this
    /// is: 1 when it ended with OK. When the dialog is open already it is shown and 0 returned;
    /// 0 as well without a document or for another root.
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    /// A new modeless enclosure properties dialog, the caller's; null without a document, for
    /// another root, while the modal one is open or when it cannot be created.
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;

    // IParamProperty: the enclosure's size x, y, z (types 3 to 5).
    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    /// Sets the size with that component replaced on the interior and the enclosure, without
    /// the room step.
    bool SetParamValue(int type, double value) override;

    /// Makes the model afresh: "Package" with a new enclosure of six sides and a new interior,
    /// at the size, with a new object grid.
    void Build(const TPoint3D& size);
    /// Enclosure and interior from children 0 and 1; true when both are found.
    bool RefreshParts();
    CEnclosureObj* GetEnclosure() const { return m_pEnclosure; }
    CInteriorObj* GetInterior() const { return m_pInterior; }

    /// Applies the boundary data (null for none) to the enclosure; with data, interior
    /// components outside its box are removed, the rest moved so that the box's minimum corner
    /// is the origin, and the size locked.
    void SetSubmodelBoundary(CSmBoundaryData* data);

    /// The box the content needs: the objects mounted on the sides, each with its extent in
    /// its side's plane only, and the interior's children. False when it is empty.
    bool GetContentBox(TBox3D& box) const;
    /// The placements of the mounted objects, side by side in side order and child order, then
    /// those of the interior's children.
    void GetPlacements(Array<CTransform>& placements) const;
    /// Writes placements back in GetPlacements' order. False, nothing changed, when the count
    /// is not the number of those objects.
    bool SetPlacements(const Array<CTransform>& placements);
    /// Moves the interior's children by the vector and the mounted objects by its part in
    /// their side's plane.
    void ShiftContent(const TPoint3D& vector);

    /// The group's form; the two parts are found again after reading.
    bool FromJson(const nlohmann::json& value) override;

    /// Schema 2: the group part under its class tag (schema 0 without). Models of schemas 0
    /// and 1 get a new object grid in place of any they had.
    void Serialize(CArchive& ar) override;

private:
    /// Not references: the children hold them.
    CEnclosureObj* m_pEnclosure = nullptr;
    CInteriorObj* m_pInterior = nullptr;
    /// The modal dialog while EditProperties runs it.
    CDialog* m_pOpenDialog = nullptr;
};

/// The boundary data of the model root's enclosure; null when the model is no submodel or the
/// node is no model root.
CSmBoundaryData* GetSubmodelBoundary(const CNodeObj* root);

/// Whether the node stays inside the box (enlarged on every side by 1e-5 of its largest
/// extent) under the transform. A group without an object grid removes the children that do
/// not stay and stays while it has any left; any other node is judged by its bounding box (a
/// grid's by the grid's own box).
bool PruneOutsideBox(CNodeObj* node, const TBox3D& box, const CTransform& transform);
