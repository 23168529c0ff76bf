// The notes dialog.
#include "dialogs/editing/CObjNotesDlg.h"

#include "model/tree/CNodeNotes.h"

#include "platform/window/DDX.h"
#include "platform/window/FrameworkCommandIds.h"

// Moves a node's notes into an edit field and back. OnInitDialog loads m_strText, the data
// exchange carries it to and from the control, and only OnOK stores it, so Cancel leaves the notes
// as they were.
BEGIN_MESSAGE_MAP(CObjNotesDlg, CDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CObjNotesDlg::CObjNotesDlg(CNodeNotes* notes, CWnd* pParent)
    : CDialog(IDD, pParent), m_pNotes(notes)
{
    m_layout.Init();
}

BOOL CObjNotesDlg::OnInitDialog()
{
    // The text follows the dialog's right and bottom edges; the buttons keep their distance
    // from them.
    static const CDlgAnchorLayout::TAnchor kAnchors[] = {
        {IDC_TEXT, ANCHOR_RIGHT_RIGHT | ANCHOR_BOTTOM_BOTTOM},
        {IDOK, ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT | ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM},
        {IDCANCEL,
         ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT | ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM},
        {static_cast<int>(ID_HELP),
         ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT | ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM},
        {-1, 0},
    };
    (void)m_layout.AttachTable(this, kAnchors);
    // Must come before the base call, which puts m_strText into the field. Without a notes object
    // the dialog still opens.
    if (m_pNotes)
        m_strText = m_pNotes->GetText();
    return CDialog::OnInitDialog();
}

void CObjNotesDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_TEXT, m_strText);
}

void CObjNotesDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // EndDialog only marks the modal loop to finish, so the member text is still there to be
    // stored afterwards.
    EndDialog(IDOK);
    if (m_pNotes)
        m_pNotes->SetText(m_strText);
}

void CObjNotesDlg::OnSize(UINT, int, int)
{
    (void)m_layout.Apply();
}
