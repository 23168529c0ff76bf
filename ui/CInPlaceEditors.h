// In-place cell editors: a small control laid over a table cell (an edit box, a drop-down list,
// or a "..." button that opens a dialog). Each is made on the heap by CreateInCell, tells its
// owner's completion listener how the edit ended, and destroys itself (window and object) when
// the listener agrees. The owner reads the result from the editor inside the listener call and
// never deletes an editor.
#pragma once

#include "platform/window/CButton.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CEdit.h"

class CDialog;

/// How an in-place edit ended.
enum EInPlaceEditEnd : int
{
    /// Focus lost (and, for the dialog-call button, Tab or Esc).
    kEditEndFocusLost = 0,
    /// Esc (edit box, drop-down list); the dialog closed (dialog-call button).
    kEditEndEscape = 1,
    /// Enter, or an item picked with the mouse in the drop-down list.
    kEditEndEnter = 2,
    /// Tab (edit box and drop-down list), or the Up or Down arrow (edit box).
    kEditEndTab = 3,
};

class CInPlaceTextBox : public CEdit
{
public:
    class ICompletionListener
    {
    public:
        virtual ~ICompletionListener() = default;
        /// TRUE lets the editor close, FALSE keeps it open.
        virtual BOOL OnEditEnd(int reason, CInPlaceTextBox* editor, int keyFlags) = 0;
    };

    /// A visible child edit over the rectangle (parent client coordinates) that scrolls its
    /// text sideways, with the focus; null when it could not be made.
    static CInPlaceTextBox* CreateInCell(CWnd* pParent, const CRect& rect,
                                         ICompletionListener* pListener, UINT nID);

    ~CInPlaceTextBox() override;
    /// The virtual key that ended the edit (to tell Tab from the arrows) and its flags.
    int GetLastKey() const { return m_nLastKey; }
    int GetLastKeyFlags() const { return m_nLastKeyFlags; }
    /// While FALSE the box ignores end keys and focus loss.
    void SetAccepting(BOOL bAccepting) { m_bAccepting = bAccepting; }

protected:
    CInPlaceTextBox() = default;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKillFocus(CWnd* pNewWnd);
    UINT OnGetDlgCode();
    void PostNcDestroy() override;
    void EndEdit(int reason);
    DECLARE_MESSAGE_MAP()

private:
    ICompletionListener* m_pListener = nullptr;
    /// Set while the listener is asked how the edit ends, and once the editor goes.
    bool m_bEnding = false;
    int m_nLastKey = 0;
    int m_nLastKeyFlags = 0;
    BOOL m_bAccepting = TRUE;
};

class CInPlaceComboBox : public CComboBox
{
public:
    class ICompletionListener
    {
    public:
        virtual ~ICompletionListener() = default;
        virtual BOOL OnEditEnd(int reason, CInPlaceComboBox* editor) = 0;
    };

    /// A visible child drop-down list with a vertical scroll bar and control id 1 over the
    /// rectangle, whose height is that of the dropped list; the owner fills the list and sets
    /// the selection afterwards. Null when it could not be made.
    static CInPlaceComboBox* CreateInCell(CWnd* pParent, const CRect& rect,
                                          ICompletionListener* pListener);

    ~CInPlaceComboBox() override;
    /// The list's selection when the edit ended (-1 before).
    int GetSelection() const { return m_nSelection; }

protected:
    CInPlaceComboBox() = default;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKillFocus(CWnd* pNewWnd);
    UINT OnGetDlgCode();
    BOOL OnCloseUp();
    void PostNcDestroy() override;
    void EndEdit(int reason);
    DECLARE_MESSAGE_MAP()

private:
    ICompletionListener* m_pListener = nullptr;
    /// Set while the listener is asked how the edit ends, and once the editor goes.
    bool m_bEnding = false;
    int m_nSelection = -1;
    /// The combo box with its dropped list, on the screen.
    CRect m_droppedRect;
};

class CDialogCallButton : public CButton
{
public:
    class ICompletionListener
    {
    public:
        virtual ~ICompletionListener() = default;
        virtual BOOL OnEditEnd(int reason, CDialogCallButton* editor) = 0;
    };

    static constexpr int kControlId = -4;

    /// A visible push button captioned "..." over the rectangle, control id -4, that runs
    /// the dialog modally when clicked. Null when it could not be made.
    static CDialogCallButton* CreateInCell(CWnd* pParent, const CRect& rect,
                                           ICompletionListener* pListener, CDialog* pDialog);

    ~CDialogCallButton() override;
    /// What the dialog answered (IDCANCEL until it ran).
    int GetDialogResult() const { return m_nDialogResult; }
    BOOL IsDialogOpen() const { return m_bDialogOpen; }

protected:
    CDialogCallButton() = default;
    BOOL OnClicked();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKillFocus(CWnd* pNewWnd);
    UINT OnGetDlgCode();
    void PostNcDestroy() override;
    void EndEdit(int reason);
    DECLARE_MESSAGE_MAP()

private:
    CDialog* m_pDialog = nullptr;
    int m_nDialogResult = IDCANCEL;
    ICompletionListener* m_pListener = nullptr;
    /// Set while the listener is asked how the edit ends, and once the editor goes.
    bool m_bEnding = false;
    BOOL m_bDialogOpen = FALSE;
};
