// CLocalAxesDlg: "Transform Local Triad": turns the local axes of box-shaped objects (box
// components, two-resistor packages, LEDs) with their sizes so that each keeps the space it
// occupies: an exchange of the axes or the reversal of one of them. Every choice starts from
// the state the objects had when the dialog was built, so previews never pile up, and Cancel
// returns to that state.
#pragma once

#include "foundation/CTransform.h"
#include "foundation/TPoint3D.h"

#include "platform/window/CDialog.h"

#include <vector>

class CNodeObj;
class CSorvikDoc;

class CLocalAxesDlg : public CDialog
{
public:
    static constexpr UINT IDD = 1717;
    static constexpr int IDC_TURN_XY = 11362;
    static constexpr int IDC_TURN_YZ = 11363;
    static constexpr int IDC_REVERSE_X = 11364;
    static constexpr int IDC_REVERSE_Y = 11365;
    static constexpr int IDC_REVERSE_Z = 11366;
    static constexpr int IDC_PREVIEW = 11367;
    static constexpr int IDC_NONE = 11368;

    /// The choices in the order of the radio group: none, the two exchanges, the reversals.
    enum EChoice
    {
        kNone,
        kTurnXY,
        kTurnYZ,
        kReverseX,
        kReverseY,
        kReverseZ,
    };

    /// Without nodes the document's current object is the only one.
    CLocalAxesDlg(CSorvikDoc& document, CWnd* parent, const std::vector<CNodeObj*>* nodes);

    /// Gives every eligible node its saved state, then the choice; sends the change when any
    /// node was eligible.
    void ApplyTransform();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnChoice();

    DECLARE_MESSAGE_MAP()

private:
    CSorvikDoc& m_document;
    std::vector<CNodeObj*> m_nodes;
    std::vector<TPoint3D> m_sizes;
    std::vector<CTransform> m_placements;
    int m_bPreview = 1;
    int m_nChoice = kNone;
};
