// CRoomSettings: the room-level choices of a data-centre model: a raised floor with its
// height and leakage, a drop ceiling with its height and leakage, return ducts for CRACs and
// the floor tile size. Each project document owns one and stores it in the project file.
#pragma once

#include "document/DocumentParts.h"

#include "model/tree/INodeProcessor.h"

#include "foundation/TPoint3D.h"

#include "platform/CObject.h"

class CArchive;
class ISettingsDocument;

class CRoomSettings : public CObject, public IRoomSettingsPart, public INodeProcessor
{
    DECLARE_SERIAL(CRoomSettings)

public:
    explicit CRoomSettings(ISettingsDocument* document = nullptr) : m_pDocument(document) {}

    /// Fields in the stored order; loading a schema-0 object sets the two leakages to their
    /// defaults.
    void Serialize(CArchive& ar) override;

    ISettingsDocument* GetDocument() const { return m_pDocument; }

    /// Builds the room's floor and ceiling objects anew from the settings (removing the old
    /// ones, whose flags the new ones keep), resizes the room to `roomSize` unless that is zero,
    /// moves the interior's contents when the raised floor's height changed from
    /// `previousFloorHeight`, and rebuilds every piece of equipment.
    void CreateFloorAndCeiling(TPoint3D roomSize, double previousFloorHeight);
    /// One node of the rebuild walk: CRACs take the return-duct choice; CRACs, racks and
    /// cooling devices are rebuilt. Always goes on.
    int Process(const NodeTraversal& record) override;

    // IRoomSettingsPart
    void SetOwnerDocument(ISettingsDocument* document) override { m_pDocument = document; }
    bool IsRoomModel() const override { return RaisedFloor != 0 || DropCeiling != 0; }
    void ClearRaisedFloor() override { RaisedFloor = 0; }
    bool HasRaisedFloor() const override { return RaisedFloor != 0; }
    double GetTileSize() const override { return TileSize; }
    /// By the equipment's placement mode: the floor level is `FloorHeight` with a raised
    /// floor, else 0; the ceiling is `CeilingHeight` above the floor with a drop ceiling,
    /// else at `roomHeight`.
    bool GetEquipmentLevel(const CNodeObj& node, double roomHeight, double& y) const override;

    /// m, height of the raised floor's top above the room bottom.
    double FloorHeight = 0.0;
    /// m, edge of a square floor tile.
    double TileSize = 0.6096;
    int RaisedFloor = 0;
    /// m, height of the drop ceiling above the raised floor's top.
    double CeilingHeight = 2.4384;
    int DropCeiling = 0;
    /// CRACs get a return duct up to the drop ceiling.
    int ReturnDucts = 0;
    /// Percent of the raised floor's area open to leakage.
    double FloorLeakage = 0.2;
    /// Percent of the drop ceiling's area open to leakage.
    double CeilingLeakage = 0.0;

private:
    /// Not owned, not stored.
    ISettingsDocument* m_pDocument;
};
