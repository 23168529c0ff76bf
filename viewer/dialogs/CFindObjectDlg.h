// CFindObjectDlg: the viewer's "Find Object": searches the component tree and the probes by
// name (exactly, in part, or in the path), component type and power, lists what it found with
// the paths, and makes the clicked one the current object. Hidden nodes are never listed. The
// criteria are kept for the run of the program. (The modeller has its own dialog of the name;
// this one lives in the viewer's namespace.)
#pragma once

#include "platform/window/CComboBox.h"
#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"

#include <vector>

class CObjManNode;
class CPlot3DDoc;
class CUnitsTable;
struct NMHDR;

namespace quenvale
{

class CFindObjectDlg : public CDialog
{
public:
    static constexpr UINT kTemplateId = 491;
    static constexpr int kNameMode = 1452;
    static constexpr int kText = 1453;
    static constexpr int kCase = 1454;
    static constexpr int kTypeMode = 1455;
    static constexpr int kType = 1456;
    static constexpr int kPowerMode = 1457;
    static constexpr int kThreshold = 1458;
    static constexpr int kPowerUnit = 1459;
    static constexpr int kCount = 1460;
    static constexpr int kResults = 1461;
    static constexpr int kFind = 1462;
    static constexpr int kQuantityPower = 14;
    static constexpr int kPowerCode = 24;
    /// The type every opening shows, whatever was chosen before.
    static constexpr const char* kStartType = "Solid Block";

    /// The criteria, one set for the run of the program.
    struct TSettings
    {
        int nameMode = 2;
        CString text;
        int caseSensitive = 0;
        int typeMode = 1;
        int typeIndex = 0;
        int powerMode = 0;
        /// Watts.
        double threshold = 0.0;
    };
    static TSettings& GetSettings();

    /// A component type of the type list: its name and type code.
    struct TType
    {
        const char* name;
        int code;
    };
    static const std::vector<TType>& GetTypes();

    /// `units`: the table the threshold is shown in (null: the document's).
    CFindObjectDlg(CPlot3DDoc& doc, CWnd* parent, const CUnitsTable* units = nullptr);
    ~CFindObjectDlg() override;

    CListCtrl& GetResults() { return m_results; }
    /// The node of a result row; null outside the list.
    CObjManNode* GetResultNode(int row) const;

protected:
    const CDialogTemplate* GetDialogTemplate() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFind();
    void OnModeChanged();
    void OnResultChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateEnabling();
    void Search(CObjManNode& node, const CString& parentPath, bool root);
    bool Matches(CObjManNode& node, const CString& path) const;

    CPlot3DDoc& m_doc;
    const CUnitsTable* m_pUnits;
    CListCtrl m_results;
    CComboBox m_types;
    TSettings m_settings;
    CString m_pattern;
    int m_typeCode = 0;
    std::vector<CObjManNode*> m_found;
    bool m_bFilling = false;
};

} // namespace quenvale
