// CEnclosurePropertiesDlg: the "Enclosure Properties" dialog of the model root: the size of the
// enclosure (with or without moving the contents), the boundary kind of each of its six sides,
// the raised floor and drop ceiling of a data-centre room, and, for a submodel, the choice to
// keep the size and sides its boundary data give. OK, Apply and Cancel follow CPropDlgBase.
#pragma once

#include "dialogs/properties/CPropDlgBase.h"

#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/TPoint3D.h"

#include <array>

class CEnclosureObj;
class CRoomSettings;
class CSorvikDoc;
class IModelDocument;

class CEnclosurePropertiesDlg : public CPropDlgBase
{
    DECLARE_DYNAMIC(CEnclosurePropertiesDlg)

public:
    static constexpr UINT kTemplate = 194;
    static constexpr int IDC_USE_SUBMODEL = 10097;
    static constexpr int IDC_SIZE_LABEL = 10096;
    static constexpr int IDC_DX = 10098;
    static constexpr int IDC_DY = 10099;
    static constexpr int IDC_DZ = 10100;
    static constexpr int IDC_MOVE_X = 10081;
    static constexpr int IDC_MOVE_Y = 10082;
    static constexpr int IDC_MOVE_Z = 10083;
    static constexpr int IDC_RAISED_FLOOR = 11510;
    static constexpr int IDC_FLOOR_HEIGHT = 11506;
    static constexpr int IDC_TILE_SIZE = 11507;
    static constexpr int IDC_FLOOR_LEAKAGE = 11515;
    static constexpr int IDC_DROP_CEILING = 11511;
    static constexpr int IDC_CEILING_HEIGHT = 11512;
    static constexpr int IDC_CEILING_LEAKAGE = 11516;
    static constexpr int IDC_RETURN_DUCTS = 11513;
    static constexpr int kSideCount = 6;
    /// Per side (the enclosure's side index): the kind's combo and its "Properties..." button.
    static constexpr std::array<int, kSideCount> kSideCombos = {10091, 10090, 10093,
                                                                10092, 10095, 10094};
    static constexpr std::array<int, kSideCount> kSideButtons = {10085, 10084, 10087,
                                                                 10086, 10089, 10088};
    /// The combo's items in order: the property code of the side component of each kind.
    static constexpr std::array<int, 6> kSideKindCodes = {7, 10, 9, 8, 11, 19};
    static constexpr int kCyclicIndex = 5;

    CEnclosurePropertiesDlg(IModelDocument& document, CWnd* parent);
    ~CEnclosurePropertiesDlg() override;

    /// The combo index of a side component's property code; any other code is the wall (0).
    static int SideIndexOfCode(int code);

    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;
    void RevertData() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSideChanged(UINT id);
    void OnSideProperties(UINT id);
    void OnUseSubmodel();
    void OnRaisedFloor();
    void OnDropCeiling();

    DECLARE_MESSAGE_MAP()

private:
    /// The values the dialog edits, as they were at the start or as the last Apply left them.
    struct TState
    {
        TPoint3D size;
        std::array<int, kSideCount> kinds{};
        double floorHeight = 0.0;
        double tileSize = 0.0;
        int raisedFloor = 0;
        double ceilingHeight = 0.0;
        int dropCeiling = 0;
        int returnDucts = 0;
        double floorLeakage = 0.0;
        double ceilingLeakage = 0.0;
    };

    void EnableSizeAndSides();
    void EnableFloor();
    void EnableCeiling();
    void UpdatePropertiesButtons();
    /// Writes the state into the model: size and sides unless `roomOnly`, then the room.
    void Store(const TState& state, const std::array<int, 3>& moveFlags, bool roomOnly);

    CSorvikDoc* m_pDoc;
    CEnclosureObj* m_pEnclosure;
    CRoomSettings* m_pRoom;
    TState m_values;
    /// The state before the first Apply, for Cancel; and whether anything was applied.
    TState m_original;
    bool m_bStored = false;
    std::array<int, 3> m_moveFlags{};
    int m_bUseSubmodel = 0;
    bool m_bHasSubmodel = false;
    bool m_bInSideChange = false;
    std::array<CUnitLabel, 4> m_labels;
};
