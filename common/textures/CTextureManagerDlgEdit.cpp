// The textures manager's label editor.
#include "common/textures/CTextureManagerDlgEdit.h"

#include "platform/window/CListCtrl.h"
#include "platform/window/CTreeCtrl.h"

BEGIN_MESSAGE_MAP(CTextureManagerDlgEdit, CEdit)
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CTextureManagerDlgEdit::CTextureManagerDlgEdit(CTreeCtrl* tree, CListCtrl* list)
    : m_pTree(list ? nullptr : tree), m_pList(list)
{
}

bool CTextureManagerDlgEdit::TakeKey(UINT key)
{
    if (key != VK_RETURN && key != VK_ESCAPE)
        return false;
    const BOOL cancel = key == VK_ESCAPE ? TRUE : FALSE;
    // Copied first: the end notice may delete this editor.
    CTreeCtrl* const tree = m_pTree;
    CListCtrl* const list = m_pList;
    if (list)
        list->EndEditLabelNow(cancel);
    else if (tree)
        tree->EndEditLabelNow(cancel);
    return true;
}

UINT CTextureManagerDlgEdit::OnGetDlgCode()
{
    return DLGC_WANTALLKEYS;
}

void CTextureManagerDlgEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!TakeKey(nChar))
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}
