// CSelectedPropertiesDlg: "Multiple selected components": edits the properties of many selected
// components at once. One entry per property kind among them, then one per kind of parametric
// object; a property kind is edited on one template set that OK copies into every component
// of that kind (optionally sharing the entered heat power by volume), a parametric kind
// through its own dialog, which changes every selected object of the kind at once.
#pragma once

#include "foundation/ObjRefHolder.h"

#include "platform/CString.h"
#include "platform/window/CDialog.h"

#include <map>
#include <vector>

class CModelProps;
class CNodeObj;
class CSorvikDoc;

class CSelectedPropertiesDlg : public CDialog
{
public:
    static constexpr UINT IDD = 246;
    static constexpr int IDC_LIST = 10508;
    static constexpr int IDC_EDIT_ENTRY = 10507;
    /// "Unable to edit properties of the selected components."
    static constexpr unsigned int kNotEditableId = 473;
    /// "Selected objects don't have editable properties"
    static constexpr unsigned int kNothingEditableId = 533;

    /// The selection is the caller's; the dialog reduces it (children of a parametric object
    /// stand for that object).
    CSelectedPropertiesDlg(std::vector<CNodeObj*>& selection, CSorvikDoc* document, CWnd* parent);
    ~CSelectedPropertiesDlg() override;

    /// Whether a parametric kind's own dialog changed objects while this one was open.
    bool WasChangedDuring() const { return m_bChangedDuring; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnEditEntry();

    DECLARE_MESSAGE_MAP()

private:
    struct TKindRecord
    {
        int typeCode = -1;
        bool changed = false;
        /// What the kind's dialog returned; 1: the heat power is a total shared by volume.
        int result = 0;
        ObjRefHolder<CModelProps> templ;
    };

    void ReduceSelection();
    /// The property kinds of the selection; false (after string 473) at a node that is
    /// neither a component nor a group.
    bool CollectKinds();
    /// Runs the kind's dialog on its template; true on OK.
    bool EditKind(TKindRecord& record);
    /// Runs the first object's own dialog over every object of the kind; true on OK.
    bool EditParametricKind(const std::vector<CNodeObj*>& objects);
    void ApplyKind(const TKindRecord& record);

    std::vector<CNodeObj*>& m_selection;
    CSorvikDoc* m_pDocument;
    std::vector<TKindRecord> m_kinds;
    /// By the string id of the kind's name.
    std::map<unsigned int, std::vector<CNodeObj*>> m_parametric;
    bool m_bChangedDuring = false;
};
