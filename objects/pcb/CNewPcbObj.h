// CNewPcbObj: the PCB object, a group that owns the board's copper layers (bottom first), holds
// its board group as child 0 and the parts mounted on the board as further children. It tells
// the solver preparation how the board is to be modelled, keeps the layers stacked, updates
// coverage, Joule heat and thermal vias, converts old boards, and draws the layers' artwork in
// the 3-D and 2-D views.
#pragma once

#include "model/tree/CGroupObj.h"

#include "views/I2DBoardDrawing.h"
#include "views/IBoardLayersDrawing.h"

#include "foundation/ObjRefHolder.h"

#include <memory>
#include <vector>

class CCompObj;
class CNewPcbBoard;
class IModelDocument;
class CNewPcbBoardGrp;
class CNewPcbLayer;
class CProps_SBL;

class CNewPcbObj : public CGroupObj, public IBoardLayersDrawing, public I2DBoardDrawing
{
    DECLARE_SERIAL(CNewPcbObj)

public:
    static constexpr unsigned int kSchema = 2;
    static constexpr int kHeatPowerParam = 7;

    /// Four default layers stacked from 0 and a new board group with its board block.
    CNewPcbObj();
    /// The group copy, every layer copied (artwork cloned); the board group is the first
    /// cloned child that is one; no old board.
    CNewPcbObj(const CNewPcbObj& other);
    ~CNewPcbObj() override;

    CNodeObj* Clone() const override;
    CNewPcbObj* AsNewPcbObj() override { return this; }
    const CNewPcbObj* AsNewPcbObj() const override { return this; }

    // ---- Layers ----
    int GetLayerCount() const { return static_cast<int>(m_layers.size()); }
    /// Null outside 0 .. count - 1.
    CNewPcbLayer* GetLayer(int index) const;
    /// A copy of `source`, or a default "Signal" layer without one, on top of the stack.
    CNewPcbLayer* AddLayer(const CNewPcbLayer* source);
    /// Takes over a layer made elsewhere (the artwork import), on top of the stack.
    CNewPcbLayer* AddLayer(std::unique_ptr<CNewPcbLayer> layer);
    void RemoveLayer(int index);
    void RemoveAllLayers();
    /// Stacks the layers from 0 in list order; the total thickness.
    double RestackLayers();

    // ---- Board ----
    /// Null in an object read from an old file until ConvertOldBoard has run.
    CNewPcbBoardGrp* GetBoardGroup() const { return m_pBoardGroup; }
    CNewPcbBoard* GetOldBoard() const { return m_oldBoard.Get(); }
    bool IsOldBoardPending() const { return m_bOldBoardPending; }
    double GetBoardThickness() const;
    bool LayersFitBoard() const;
    bool IsBoardFlat() const;
    void UpdateBoardProperties();
    /// 0 board kept whole, 1 a slice per cell layer through the thickness, 2 a cell each.
    int GetThermalModelKind() const;
    void UpdateArtworkCoverage();
    void UpdateLayerJouleHeat();
    /// The effective values of one thermal via, or of every via below the object.
    void UpdateThermalVias(CCompObj* via);
    /// Replaces an old board read from an old file by a new board group holding its values.
    void ConvertOldBoard();

    // ---- Mounted parts ----
    /// A two-resistor IC package ("U1" made unique) on the board block's top face at the
    /// block's origin corner, appended to this object's children.
    CNodeObj* AddResistorPackage(IModelDocument* document);
    /// Kind 0 a resistor-model block, 1 a solid cylinder, 2 a contact resistance: on the board
    /// without `onComponent`, else laid on that component's top face. Null for another kind or
    /// for a component that does not lie below this object (nothing is added then).
    CNodeObj* AddPcbComponent(IModelDocument* document, int kind, CNodeObj* onComponent);
    /// A plate-fin (32949), pin-fin (32950) or radial (32951) heat sink over the component's
    /// top face; null for another command or a component that does not lie below this object.
    CNodeObj* AddHeatSink(IModelDocument* document, CNodeObj* component, int command);
    /// Moves a mounted component to the other face of the board. With `testOnly`, whether it
    /// lies on a face (within the smallest object size) and can be flipped, nothing changed.
    bool FlipComponentSide(IModelDocument* document, bool testOnly, CNodeObj* component);

    bool IsEqual(const CNewPcbObj& other) const;
    /// The other's board values and layers (not its board shape or vias); both need a board
    /// group, else nothing happens.
    void AssignFrom(const CNewPcbObj& other);

    // ---- Node ----
    bool IsSizeValid(const TPoint3D& size) const override;
    void SetSize(const TPoint3D& size) override;
    TPoint3D GetSize() const override;
    bool IsSelectable() const override { return true; }
    bool IsPlanar() const override { return false; }
    int GetImageIndex() const override { return 27; }
    int GetKindNameId() const override { return 678; }
    bool HasPropertiesDialog() const override { return true; }
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;

    // The heat power of the board block is the only parameter.
    bool IsParamSupported(int type) const override;
    bool GetParamDependent(int type, CDependentPropImpl& value) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamDependent(int type, const CDependentPropImpl& value) override;
    bool SetParamValue(int type, double value) override;

    // ---- Views ----
    bool HasType1Layer() const override;
    void DrawType1Layers3D(const CTransform& placement, const TPoint3D& size) const override;
    void DrawType1Layers2D(CDrawContext2D& ctx, const CTransform& toView,
                           const TPoint3D& size) const override;
    /// The imported vias are drawn only while the board's conductivity is calculated with
    /// them (conduction mode 0); in every other mode they take no part in the model.
    bool AreViasSuppressed() const override;
    std::vector<TBoardVia> GetVias() const override;

    /// The group's form; the board group is found again among the children read.
    bool FromJson(const nlohmann::json& value) override;
    /// Schema 2: the group, the layers, then the board group (a reference back to child 0).
    void Serialize(CArchive& ar) override;

private:
    void FindBoardGroup();
    /// Appends a part made for `anchor` to the anchor's parent (which must lie in this object)
    /// with a unique name; a part beside the anchor right in this object is assembled with it
    /// into a group named after the anchor. False, nothing added, outside this object.
    bool MountOnComponent(IModelDocument* document, CNodeObj* part, CNodeObj* anchor);
    CProps_SBL* BoardBlockProps() const;

    std::vector<std::unique_ptr<CNewPcbLayer>> m_layers;
    /// Not a reference of its own: the child list holds the board group.
    CNewPcbBoardGrp* m_pBoardGroup = nullptr;
    ObjRefHolder<CNewPcbBoard> m_oldBoard;
    bool m_bOldBoardPending = false;
};
