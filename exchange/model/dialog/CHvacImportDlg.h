// CHvacImportDlg: asks for the three tables of an HVAC layout (blocks, inlets, exhausts) and the
// inlet merging threshold, and reads the tables on "Import"; a table that fails keeps the
// dialog open with that table's message. The paths and threshold of the last successful import
// are kept for the life of the program. CHvacImportDialogs runs it for the document.
#pragma once

#include "document/HvacModel.h"

#include "platform/CString.h"
#include "platform/window/CDialog.h"

#include <vector>

class CHvacImportDlg : public CDialog
{
public:
    static constexpr UINT IDD = 209;
    static constexpr int IDC_BLOCKS = 10218;
    static constexpr int IDC_BLOCKS_BROWSE = 10219;
    static constexpr int IDC_EXHAUSTS = 10220;
    static constexpr int IDC_EXHAUSTS_BROWSE = 10221;
    static constexpr int IDC_INLETS = 10222;
    static constexpr int IDC_INLETS_BROWSE = 10223;
    static constexpr int IDC_THRESHOLD = 10224;

    explicit CHvacImportDlg(CWnd* pParent);

    /// The tables read by the last press of "Import" and the threshold.
    const HvacTables& GetTables() const { return m_tables; }

    CString m_blocksPath;
    CString m_inletsPath;
    CString m_exhaustsPath;
    double m_threshold = 0.0;

    /// Forgets the paths and threshold kept between imports (the program's start).
    static void ResetRemembered();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnBrowseBlocks();
    void OnBrowseInlets();
    void OnBrowseExhausts();
    DECLARE_MESSAGE_MAP()

private:
    void Browse(int editId, UINT titleId, CString& path);

    HvacTables m_tables;
};

/// The HVAC import dialog as the document asks for it.
class CHvacImportDialogs : public IHvacImportDialog
{
public:
    bool RunHvacImportDialog(CWnd* parent, HvacTables& tables) override;
};
