// CAddTableDlg: "Create Results Table": edits one results table of the objects manager: its
// name, its grouping (shown only for results of several time steps), the objects whose results
// it lists and the device parameters it lists of them. The table changes only on OK.
#pragma once

#include "ui/CDlgAnchorLayout.h"

#include "platform/window/CDialog.h"

#include <vector>

class CObjManTable;
class CPlot3DDoc;

class CAddTableDlg : public CDialog
{
public:
    static constexpr UINT kTemplateId = 494;
    static constexpr int kName = 1482;
    static constexpr int kNameLabel = 1483;
    static constexpr int kObjectsGroup = 1484;
    static constexpr int kVariablesGroup = 1485;
    static constexpr int kObjects = 1474;
    static constexpr int kAddObjects = 1475;
    static constexpr int kRemoveObjects = 1476;
    static constexpr int kRemoveAllObjects = 1477;
    static constexpr int kVariables = 1478;
    static constexpr int kAddVariables = 1479;
    static constexpr int kRemoveVariables = 1480;
    static constexpr int kRemoveAllVariables = 1481;
    static constexpr int kGroupByLabel = 1487;
    static constexpr int kByObject = 1488;
    static constexpr int kByParameter = 1489;
    static constexpr CSize kMinSize{445, 500};

    CAddTableDlg(CPlot3DDoc& doc, CObjManTable& table);

    CString m_name;
    int m_groupBy = 0;

protected:
    const CDialogTemplate* GetDialogTemplate() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnAddObjects();
    void OnRemoveObjects();
    void OnRemoveAllObjects();
    void OnAddVariables();
    void OnRemoveVariables();
    void OnRemoveAllVariables();
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    /// Lists the parameter unless an entry of the same label is there; nothing for a code the
    /// catalogue does not know.
    void AddVariable(int code);

    CPlot3DDoc& m_doc;
    CObjManTable& m_table;
    std::vector<CString> m_paths;
    std::vector<int> m_codes;
    CDlgAnchorLayout m_layout;
};
