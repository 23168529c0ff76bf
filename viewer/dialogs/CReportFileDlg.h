// CReportFileDlg: "Project Report": which parts of the modeller's report the viewer's report
// keeps, the two screenshots with their sizes, the objects it covers and the file it is saved
// as. "Save As..." stores every choice in the report settings and the document's report items,
// from which the merge reads them.
#pragma once

#include "ui/CDlgAnchorLayout.h"

#include "platform/window/CDialog.h"

class CPlot3DDoc;

class CReportFileDlg : public CDialog
{
public:
    static constexpr UINT kTemplateId = 378;
    static constexpr int kSolverSettings = 1036;
    static constexpr int kGlobalSettings = 1037;
    static constexpr int kGrid = 1038;
    static constexpr int kObjects = 1394;
    static constexpr int kAdd = 1395;
    static constexpr int kRemove = 1396;
    static constexpr int kRemoveAll = 1375;
    static constexpr int kPartsGroup = 1399;
    static constexpr int kObjectsGroup = 1400;
    static constexpr int kScreenshot3D = 1446;
    static constexpr int kScreenshot2D = 1447;
    static constexpr int kWidth3D = 1464;
    static constexpr int kHeight3D = 1465;
    static constexpr int kWidth2D = 1466;
    static constexpr int kHeight2D = 1467;
    static constexpr int kWidth3DLabel = 1468;
    static constexpr int kHeight3DLabel = 1469;
    static constexpr int kWidth2DLabel = 1470;
    static constexpr int kHeight2DLabel = 1471;
    static constexpr UINT kFilterText = 219;
    /// Pictures are made between these sizes (pixels).
    static constexpr int kMinPictureSize = 1;
    static constexpr int kMaxPictureSize = 16384;
    static constexpr CSize kMinSize{445, 500};

    /// Which sections the embedded report holds.
    struct TSections
    {
        bool globalSettings = false;
        bool enclosureObjects = false;
        bool interiorObjects = false;
        bool solverSettings = false;
        bool grid = false;
    };
    /// Reads the section markers of the document's embedded report (from its start).
    static TSections FindSections(const CPlot3DDoc& doc);
    /// The report name proposed for a result file: its extension (of the file name, never of
    /// a folder) replaced by ".htm".
    static CString ProposeReportPath(const CString& resultPath);

    explicit CReportFileDlg(CPlot3DDoc& doc);

    CString m_path;
    int m_bGrid = 0;
    int m_bGlobalSettings = 0;
    int m_bSolverSettings = 0;
    int m_bScreenshot3D = 0;
    int m_bScreenshot2D = 0;
    int m_width3D = 0;
    int m_height3D = 0;
    int m_width2D = 0;
    int m_height2D = 0;

protected:
    const CDialogTemplate* GetDialogTemplate() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnAdd();
    void OnRemove();
    void OnRemoveAll();
    void OnScreenshot3D();
    void OnScreenshot2D();
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateSizeControls();

    CPlot3DDoc& m_doc;
    TSections m_sections;
    CDlgAnchorLayout m_layout;
};
