// CTextureManagerDlgEdit: the label editor of the textures manager's tree and list. While a
// name is being edited, Enter and Escape belong to it, not to the dialog: Enter ends the edit
// keeping the text typed, Escape ends it keeping the old name, and the dialog stays open.
// The back ends edit labels in a box of their own; the dialog hands the editor the two keys it
// gets while an edit is under way.
#pragma once

#include "platform/window/CEdit.h"

class CListCtrl;
class CTreeCtrl;

class CTextureManagerDlgEdit : public CEdit
{
public:
    /// Edits a label of the tree, or of the list when `list` is given.
    CTextureManagerDlgEdit(CTreeCtrl* tree, CListCtrl* list);

    bool IsListEditor() const { return m_pList != nullptr; }
    /// Enter and Escape end the edit (see above) and are taken; other keys are not. The view's
    /// end notice may delete this editor: nothing of it is used afterwards.
    bool TakeKey(UINT key);

protected:
    UINT OnGetDlgCode();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()

private:
    CTreeCtrl* m_pTree;
    CListCtrl* m_pList;
};
