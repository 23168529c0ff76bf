// CMyUG: the program's grid. It hands the grid's mouse and key notifications to the hosting
// dialog through IUGhelper, so each dialog reacts to clicks, keys and typed characters without
// a grid class of its own, and splits Tab off so that Tab and Shift+Tab can move the focus
// between the dialog's controls. It also edits a cell in place with an edit box laid over it:
// Enter, Tab and the focus leaving commit the text (Up and Down commit and move up or down),
// Esc cancels.
#pragma once

#include "platform/window/CGridCtrl.h"
#include "ui/CInPlaceEditors.h"

class CMyUG : public CGridCtrl, private CInPlaceTextBox::ICompletionListener
{
    DECLARE_DYNAMIC(CMyUG)

public:
    class IUGhelper
    {
    public:
        virtual ~IUGhelper() = default;
        /// A mouse button went down or up over a cell.
        virtual void OnClick(const CGridClick& click) = 0;
        virtual void OnDoubleClick(const CGridClick& click) = 0;
        /// A key other than Tab went down; the sink may change the key or set it to 0.
        virtual void OnKeyDown(UINT* vcKey) = 0;
        virtual void OnCharDown(UINT* vcKey) = 0;
        virtual void OnCellChange(const CGridCellChange& change) = 0;
        virtual void OnTabBackward() = 0;
        virtual void OnTabForward() = 0;
    };

    CMyUG();
    ~CMyUG() override;

    /// The sink the grid reports to (not owned); set before the grid is made.
    void SetHelper(IUGhelper* pHelper) { m_pHelper = pHelper; }
    IUGhelper* GetHelper() const { return m_pHelper; }

    /// Lays an edit box over the current cell with the focus: with a printable key the box
    /// starts with that character, else with the cell's text, all selected. FALSE without a
    /// current cell or while an edit runs.
    BOOL StartEdit(UINT key = 0) override;
    BOOL IsEditing() const override { return m_pEditor != nullptr; }
    /// The edit box while a cell is edited, else null.
    CInPlaceTextBox* GetEditor() const { return m_pEditor; }

    static constexpr UINT kEditorId = 1;

protected:
    void OnClick(const CGridClick& click) override;
    void OnDoubleClick(const CGridClick& click) override;
    void OnGridKeyDown(UINT* vcKey) override;
    void OnCharDown(UINT* vcKey) override;
    void OnCellChange(const CGridCellChange& change) override;
    UINT OnGetDlgCode();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    BOOL OnEditEnd(int reason, CInPlaceTextBox* editor, int keyFlags) override;

    IUGhelper* m_pHelper = nullptr;
    CInPlaceTextBox* m_pEditor = nullptr;
    int m_editCol = -1;
    int m_editRow = -1;
};
