// ObjectPathList: adding and removing the entries of the object-path lists.
#include "viewer/dialogs/ObjectPathList.h"

#include "viewer/dialogs/CSelectObjectDlg.h"

#include "viewer/treenodes/CObjManNode.h"

#include "platform/paint/CGdiObject.h"
#include "platform/window/CClientDC.h"
#include "platform/window/CListBox.h"

#include <algorithm>

namespace objectpathlist
{

// The data is attached through the index AddString returns, since a sorted list may insert the
// text anywhere. The result is negative too when the list box refuses the text.
int AddUnique(CListBox& list, const CString& text, DWORD_PTR data)
{
    for (int i = 0; i < list.GetCount(); ++i)
    {
        CString entry;
        list.GetText(i, entry);
        if (entry.CompareNoCase(text) == 0)
            return -1;
    }
    const int index = list.AddString(text);
    if (index >= 0)
        (void)list.SetItemData(index, data);
    return index;
}

void RemoveSelected(CListBox& list)
{
    // A single-selection list box answers with an error value below zero, so nothing is removed
    // from one.
    const int count = list.GetSelCount();
    if (count <= 0)
        return;
    std::vector<int> selected(static_cast<std::size_t>(count));
    const int got = list.GetSelItems(count, selected.data());
    // Each deletion moves the later entries up. With 1 and 3 selected, deleting 1 first would turn
    // 3 into 2; going backwards keeps the remaining indices valid.
    for (int i = got - 1; i >= 0; --i)
        (void)list.DeleteString(static_cast<UINT>(selected[static_cast<std::size_t>(i)]));
}

std::vector<CString> GetTexts(const CListBox& list)
{
    std::vector<CString> texts;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        CString text;
        list.GetText(i, text);
        texts.push_back(text);
    }
    return texts;
}

bool AddChosenObjects(CPlot3DDoc& doc, CWnd* parent, CListBox& list)
{
    quenvale::CSelectObjectDlg dialog(doc, parent, true);
    if (dialog.DoModal() != IDOK)
        return false;
    // Duplicates need no check here, since AddUnique drops a path that is already listed, even
    // when a package and one of its objects are both chosen.
    for (const CObjManNode* node : dialog.GetResult())
    {
        // The package itself has no path of its own (an empty entry would stand for every
        // object): it stands for the objects it holds, each listed as the user can see it.
        const auto* group = dynamic_cast<const CObjManGroup*>(node);
        if (node->GetPath().IsEmpty() && group)
        {
            // Goes one level deep: the group's direct children are listed, not what they hold in
            // turn.
            for (int i = 0; i < group->GetChildCount(); ++i)
                (void)AddUnique(list, group->GetChild(i)->GetPath());
            continue;
        }
        if (!node->GetPath().IsEmpty())
            (void)AddUnique(list, node->GetPath());
    }
    // Done once after all additions, as it measures every entry of the list.
    WidenToWidestEntry(list);
    return true;
}

void WidenToWidestEntry(CListBox& list)
{
    constexpr int kMargin = 5;
    if (!list.GetSafeHwnd())
        return;
    CClientDC dc(&list);
    (void)dc.SelectStockObject(ANSI_VAR_FONT);
    int widest = 0;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        CString text;
        list.GetText(i, text);
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx) + kMargin);
    }
    // The extent only grows, so removing the longest entry does not narrow it, and an empty list
    // changes nothing.
    if (widest > list.GetHorizontalExtent())
        list.SetHorizontalExtent(widest);
}

} // namespace objectpathlist
