// CObjectRotateDlg: the modal "Object Rotate" dialog. It turns the current object by a typed
// angle about one of its own axes; the turn itself runs when OK is pressed.
#pragma once

#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/IUnitLabelListener.h"

#include "platform/window/CDialog.h"

#include <array>

class CNodeObj;
class CSorvikDoc;
class CUnitsTable;

class CObjectRotateDlg : public CDialog, public IUnitLabelListener
{
public:
    static constexpr UINT kTemplate = 1960;
    /// The axis choices (x, y, z) and the angle edit beside each.
    static constexpr std::array<int, 3> kRadios = {11541, 11543, 11545};
    static constexpr std::array<int, 3> kEdits = {11542, 11544, 11546};
    static constexpr int IDC_UNIT_LABEL = 11547;
    /// The angle quantity of the units table (radians inside).
    static constexpr int kQuantityAngle = 1;

    /// Turns `node` of `document`.
    CObjectRotateDlg(CWnd* parent, CNodeObj* node, CSorvikDoc& document);
    ~CObjectRotateDlg() override;

    /// After OK: the object the turn left (the node itself, or what replaced it); null when
    /// nothing changed.
    CNodeObj* GetResult() const { return m_pResult; }

    void OnUnitsChanging() override;
    void OnUnitsChanged() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnAxis(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    /// Only the chosen axis's angle can be typed.
    void EnableAngles();

    CNodeObj* m_pNode;
    CSorvikDoc& m_document;
    CNodeObj* m_pResult = nullptr;
    int m_axis = 0;
    std::array<double, 3> m_angles{};
    CUnitsTable* m_pUnits;
    CUnitLabel m_label;
};
