// CObjNotesDlg: edits the free text notes of a node in a resizable multi-line field. Enter in
// the field starts a new line; OK writes the text back into the notes object.
#pragma once

#include "ui/CDlgAnchorLayout.h"

#include "platform/CString.h"
#include "platform/window/CDialog.h"

class CNodeNotes;

class CObjNotesDlg : public CDialog
{
public:
    static constexpr UINT IDD = 213;
    static constexpr int IDC_TEXT = 10274;

    /// `notes` is borrowed and edited in place on OK.
    CObjNotesDlg(CNodeNotes* notes, CWnd* pParent);

    /// The text being edited.
    CString m_strText;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    CNodeNotes* m_pNotes;
    CDlgAnchorLayout m_layout;
};
