// CCloneDlg: "Clone Object": a row of copies of the current object, each one pitch further
// (the pitch given in world axes), named after the original and put right after it in its
// group; optionally the original and its copies are gathered into a new group at the corner
// of their common box. Apply shows the result at once and each further Apply or Cancel takes
// the previous result back first.
#pragma once

#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"
#include "foundation/TPoint3D.h"
#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/IUnitLabelListener.h"

#include "platform/window/CDialog.h"

#include <array>

class CGroupObj;
class CNodeObj;
class CSorvikDoc;
class CUnitsTable;

class CCloneDlg : public CDialog, public IUnitLabelListener
{
public:
    static constexpr UINT IDD = 183;
    static constexpr int IDC_COUNT = 10060;
    static constexpr int IDC_COUNT_SPIN = 10061;
    static constexpr int IDC_UNIT_LABEL = 10062;
    static constexpr std::array<int, 3> kEdits = {10063, 10065, 10067};
    static constexpr std::array<int, 3> kRowLabels = {10064, 10066, 10068};
    static constexpr int IDC_ASSEMBLE = 10752;
    static constexpr int IDC_APPLY = 10017;
    static constexpr int kMaxSpinCount = 1000;
    /// "Please enter a number greater than 0"
    static constexpr unsigned int kCountRefusedId = 476;
    /// Assembling refused: a member may not leave its group.
    static constexpr unsigned int kAssembleRefusedId = 454;
    /// "Obj-1", the new group's name.
    static constexpr unsigned int kGroupNameId = 676;

    CCloneDlg(CSorvikDoc& document, CWnd* parent);
    ~CCloneDlg() override;

    void OnUnitsChanging() override;
    void OnUnitsChanged() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnApply();

    DECLARE_MESSAGE_MAP()

private:
    /// The copies made (and assembled when asked); false when the fields do not read or the
    /// assembly was refused.
    bool Apply();
    bool Assemble();
    /// Takes the previous result back; false when the document refuses to let go of the
    /// current object (the result then stays).
    bool UndoResult();

    CSorvikDoc& m_document;
    CUnitsTable* m_pUnits;
    CUnitLabel m_label;
    CNodeObj* m_pSource = nullptr;
    CGroupObj* m_pParent = nullptr;
    CTransform m_worldTransform;
    TBox3D m_worldBox;
    int m_nCount = 1;
    TPoint3D m_pitch;
    int m_bAssemble = 0;

    /// The last Apply's result: where the copies start, how many, whether they were gathered
    /// into a group, and the original's placement before that.
    int m_nResultIndex = -1;
    int m_nResultCount = 0;
    bool m_bResultAssembled = false;
    CTransform m_savedTransform;
};
