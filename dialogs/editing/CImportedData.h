// CImportedData: "Imported Data", the confirmation step of the power-file import: the rows
// read from the file in a grid of names and values, each row matched with an object of the
// model. Names that found no object are red, names that fit several objects orange (both are
// left out by the import), and powers that follow a table are blue. OK lets the import apply.
#pragma once

#include "ui/CDlgAnchorLayout.h"
#include "ui/CMyUG.h"

#include "platform/paint/GdiTypes.h"
#include "platform/window/CDialog.h"
#include "platform/window/WinTypes.h"

#include <vector>

class CSorvikDoc;
struct TPowerEntry;

class CImportedData : public CDialog, public CMyUG::IUGhelper
{
public:
    static constexpr UINT IDD = 1970;
    static constexpr int IDC_GRID = 11558;
    static constexpr COLORREF kUnmatchedColor = RGB(255, 0, 0);
    static constexpr COLORREF kAmbiguousColor = RGB(255, 128, 0);
    static constexpr COLORREF kDependentColor = RGB(0, 0, 255);
    /// The least size of the window (pixels).
    static constexpr int kMinWidth = 400;
    static constexpr int kMinHeight = 250;

    /// The rows are the import's; the dialog writes only the matched object of each.
    CImportedData(CSorvikDoc& document, std::vector<TPowerEntry>& rows, CWnd* parent);
    ~CImportedData() override;

    CMyUG& GetGrid() { return m_grid; }

    // CMyUG::IUGhelper: only Tab and Shift+Tab leave the grid; nothing else is edited.
    void OnClick(const CGridClick&) override {}
    void OnDoubleClick(const CGridClick&) override {}
    void OnKeyDown(UINT*) override {}
    void OnCharDown(UINT*) override {}
    void OnCellChange(const CGridCellChange&) override {}
    void OnTabBackward() override;
    void OnTabForward() override;

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    void SetUpGrid();

    CSorvikDoc& m_document;
    std::vector<TPowerEntry>& m_rows;
    CMyUG m_grid;
    CDlgAnchorLayout m_layout;
};
