// CSelectedSizeDlg: "Multiple selected components" for sizes: one entry for the volumetric
// components of the selection, one for the planar ones and one per kind of resizable parametric
// object; each entry is edited in the size dialog, and OK gives every matching object the
// ticked axes (for planar components the third value is their thickness).
#pragma once

#include "foundation/TPoint3D.h"

#include "platform/CString.h"
#include "platform/window/CDialog.h"

#include <cstdint>
#include <vector>

class CNodeObj;
class CSorvikDoc;

class CSelectedSizeDlg : public CDialog
{
public:
    static constexpr UINT IDD = 501;
    static constexpr int IDC_LIST = 10508;
    static constexpr int IDC_EDIT_ENTRY = 10507;
    /// "Selected objects don't have editable sizes"
    static constexpr unsigned int kNothingEditableId = 1513;
    /// "Unable to edit sizes of the selected components."
    static constexpr unsigned int kNotEditableId = 1514;

    CSelectedSizeDlg(std::vector<CNodeObj*>& selection, CSorvikDoc* document, CWnd* parent);
    ~CSelectedSizeDlg() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnEditEntry();

    DECLARE_MESSAGE_MAP()

private:
    struct TGeometryRecord
    {
        bool planar = false;
        bool changed = false;
        bool parametric = false;
        /// The kind name of a parametric record.
        CString name;
        /// Parametric records: bit i when the kind lets axis i be sized.
        std::uint8_t axisMask = 0;
        /// The axes applied.
        std::uint8_t checkBits = 0x7;
        /// The values shown: the size (a planar record's third value is the thickness).
        TPoint3D value;
    };

    /// The records of the nodes; false at a node that is neither a component nor a group.
    bool Collect(CNodeObj* node);
    TGeometryRecord* AddRecord(TGeometryRecord record);
    /// Runs the size dialog on the record; true on OK.
    bool EditRecord(TGeometryRecord& record);
    void Apply(const TGeometryRecord& record, CNodeObj* node) const;

    std::vector<CNodeObj*>& m_selection;
    CSorvikDoc* m_pDocument;
    std::vector<TGeometryRecord> m_records;
};
