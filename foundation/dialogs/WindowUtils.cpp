// Combo box, list box, list view and tree view helpers over the window layer's controls.
#include "foundation/dialogs/WindowUtils.h"

#include "foundation/dialogs/CTreeItemProbe.h"

#include "platform/window/CComboBox.h"
#include "platform/window/CImageList.h"
#include "platform/window/CListBox.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CSliderCtrl.h"
#include "platform/window/CTreeCtrl.h"

#include <algorithm>
#include <vector>

namespace
{
// Finds the window object for a handle and checks its class. The result is null when the window is
// not a T, so each helper tests it before use and a wrong handle ends in that helper's failure
// answer.
template <class T> T* Control(HWND window)
{
    return DynamicDowncast<T>(CWnd::FromHandle(window));
}

/// The left edge of the span the probe passes at `to`, searched in [to - width, to].
int FindEdge(int to, int width, const auto& passes)
{
    // Binary search for the first passing position. It assumes that positions fail up to the edge
    // and pass from there to `to`, which itself is not tested. With to = 50, width = 16 and an
    // edge at 40, it probes 42, 38, 40 and 39 and returns 40. A width of 0 returns `to` at once.
    int lo = to - width;
    int hi = to;
    while (lo < hi)
    {
        const int mid = lo + (hi - lo) / 2;
        if (passes(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return hi;
}
} // namespace

// ---- Combo boxes ---------------------------------------------------------------------------

bool ComboAddItem(HWND combo, const char* text, DWORD_PTR data)
{
    CComboBox* box = Control<CComboBox>(combo);
    if (!box)
        return false;
    const int index = box->AddString(text);
    // The data goes to the index AddString returned, which in a sorted box need not be the last.
    // Its error codes are negative, so a failed insertion never reaches SetItemData.
    return index >= 0 && box->SetItemData(index, data) != CB_ERR;
}

DWORD_PTR ComboGetSelData(HWND combo)
{
    const CComboBox* box = Control<CComboBox>(combo);
    const int selected = box ? box->GetCurSel() : CB_ERR;
    // 0 stands for no selection and for a missing box, so it cannot be told from an entry whose
    // data is 0.
    return selected == CB_ERR ? 0 : box->GetItemData(selected);
}

int ComboSelectByData(HWND combo, DWORD_PTR data)
{
    CComboBox* box = Control<CComboBox>(combo);
    if (!box)
        return -1;
    for (int i = 0; i < box->GetCount(); ++i)
    {
        // With duplicate data the first entry wins; when nothing matches, the current selection is
        // left as it was.
        if (box->GetItemData(i) == data)
            return box->SetCurSel(i);
    }
    return -1;
}

// ---- List boxes ----------------------------------------------------------------------------

bool ListBoxAddItem(HWND list, const char* text, DWORD_PTR data)
{
    CListBox* box = Control<CListBox>(list);
    if (!box)
        return false;
    const int index = box->AddString(text);
    return index >= 0 && box->SetItemData(index, data) != LB_ERR;
}

void ListBoxBeginReset(HWND list)
{
    if (CListBox* box = Control<CListBox>(list))
    {
        // Redrawing is left off on return so that the caller can refill the list without flicker;
        // the caller has to switch it on again, for instance with EndRedraw.
        box->SetRedraw(FALSE);
        box->ResetContent();
    }
}

bool ListBoxFindData(HWND list, DWORD_PTR data, int& index)
{
    const CListBox* box = Control<CListBox>(list);
    // The box is tested in the loop condition, so a wrong handle ends as not found and leaves
    // index untouched.
    for (int i = 0; box && i < box->GetCount(); ++i)
    {
        if (box->GetItemData(i) == data)
        {
            index = i;
            return true;
        }
    }
    return false;
}

bool ListBoxGetSelData(HWND list, DWORD_PTR& data)
{
    const CListBox* box = Control<CListBox>(list);
    const int selected = box ? box->GetCurSel() : LB_ERR;
    if (selected == LB_ERR)
        return false;
    // Written only on success; unlike ComboGetSelData, the separate result lets an entry with data
    // 0 be told from no selection.
    data = box->GetItemData(selected);
    return true;
}

int ListBoxSelectByData(HWND list, DWORD_PTR data)
{
    int index = -1;
    if (!ListBoxFindData(list, data, index))
        return -1;
    // The control needs no second null test, since the search can only succeed on an existing list
    // box.
    return Control<CListBox>(list)->SetCurSel(index);
}

// ---- Redraw --------------------------------------------------------------------------------

void SetRedrawOff(HWND window)
{
    if (CWnd* wnd = CWnd::FromHandle(window))
        wnd->SetRedraw(FALSE);
}

void SetRedrawOn(HWND window)
{
    if (CWnd* wnd = CWnd::FromHandle(window))
        wnd->SetRedraw(TRUE);
}

void EndRedraw(HWND window)
{
    if (CWnd* wnd = CWnd::FromHandle(window))
    {
        // Redrawing is switched on before the window is invalidated, so that the repaint request
        // is made while painting is allowed. SetRedrawOn leaves the request out.
        wnd->SetRedraw(TRUE);
        wnd->Invalidate(TRUE);
    }
}

// ---- List views ----------------------------------------------------------------------------

int ListViewHitTest(HWND listView, CPoint screenPoint)
{
    const CListCtrl* view = Control<CListCtrl>(listView);
    if (!view)
        return -1;
    CPoint point = screenPoint;
    view->ScreenToClient(&point);
    const int top = std::max(view->GetTopIndex(), 0);
    // Only rows on the current page are tested: with top row 20, 10 rows per page and 25 items,
    // rows 20 to 24. The item count bounds a page that is not full.
    const int last = std::min(top + view->GetCountPerPage(), view->GetItemCount());
    for (int i = top; i < last; ++i)
    {
        CRect bounds;
        if (view->GetItemRect(i, &bounds, LVIR_BOUNDS) && bounds.PtInRect(point))
            return i;
    }
    return -1;
}

int ListViewFindNextState(HWND listView, UINT stateMask, UINT wanted, int start)
{
    const CListCtrl* view = Control<CListCtrl>(listView);
    if (!view)
        return -1;
    // The search begins after start, so passing the previous result continues it and -1 begins at
    // row 0.
    for (int i = std::max(start + 1, 0); i < view->GetItemCount(); ++i)
    {
        // One shared bit is enough; a row need not have all the wanted bits.
        if (view->GetItemState(i, stateMask) & wanted)
            return i;
    }
    return -1;
}

bool ListViewSetItemImage(HWND listView, int item, int image)
{
    CListCtrl* view = Control<CListCtrl>(listView);
    // LVIF_IMAGE limits the change to the image, so the null text and the zeros after it are
    // ignored.
    return view && view->SetItem(item, 0, LVIF_IMAGE, nullptr, image, 0, 0, 0);
}

bool ListViewSetStateImage(HWND listView, int item, int stateImage)
{
    CListCtrl* view = Control<CListCtrl>(listView);
    // The state image index sits in bits 12 to 15 of the item state, so index 2 becomes 0x2000 and
    // 0 removes the image. The mask keeps selection and focus unchanged.
    return view && view->SetItemState(item, INDEXTOSTATEIMAGEMASK(static_cast<UINT>(stateImage)),
                                      LVIS_STATEIMAGEMASK);
}

// ---- Tree views ----------------------------------------------------------------------------

void TreeExpandAll(HWND tree, HTREEITEM item, UINT action)
{
    CTreeCtrl* view = Control<CTreeCtrl>(tree);
    if (!view || !view->ItemHasChildren(item))
        return;
    // The item is expanded before its children are read, so children added during the expansion
    // are visited too. Items without children end the recursion.
    view->Expand(item, action);
    for (HTREEITEM child = view->GetChildItem(item); child; child = view->GetNextSiblingItem(child))
        TreeExpandAll(tree, child, action);
}

HTREEITEM TreeFindItemByData(HWND tree, DWORD_PTR data)
{
    const CTreeCtrl* view = Control<CTreeCtrl>(tree);
    if (!view)
        return nullptr;
    // An explicit stack: a deep tree must not exhaust the call stack.
    std::vector<HTREEITEM> pending;
    if (HTREEITEM root = view->GetRootItem())
        pending.push_back(root);
    while (!pending.empty())
    {
        const HTREEITEM item = pending.back();
        pending.pop_back();
        if (view->GetItemData(item) == data)
            return item;
        // The sibling is pushed before the child, so the child is popped first and the search runs
        // in display order: for A with child A1 and sibling B, it visits A, A1, B. Following
        // siblings from the first root also reaches the other top-level items.
        if (HTREEITEM next = view->GetNextSiblingItem(item))
            pending.push_back(next);
        if (HTREEITEM child = view->GetChildItem(item))
            pending.push_back(child);
    }
    return nullptr;
}

HTREEITEM TreeHitTestIcon(HWND tree, CPoint point, UINT& flags, CPoint& offset)
{
    const CTreeCtrl* view = Control<CTreeCtrl>(tree);
    // Set before the null test, so the caller gets a defined value even for a window that is not a
    // tree.
    flags = TVHT_NOWHERE;
    if (!view)
        return nullptr;
    const HTREEITEM item = view->HitTest(point, &flags);
    UINT flag = 0;
    if (flags & TVHT_ONITEMICON)
        flag = TVHT_ONITEMICON;
    else if (flags & TVHT_ONITEMSTATEICON)
        flag = TVHT_ONITEMSTATEICON;
    // Off both icons the item is still returned, but offset is left unwritten; the caller must
    // check flags before using it.
    if (!item || !flag)
        return item;
    const CImageList* images =
        view->GetImageList(flag == TVHT_ONITEMICON ? TVSIL_NORMAL : TVSIL_STATE);
    // Without an image list the size is zero, both searches return the point itself and the offset
    // becomes (0,0).
    const CSize size = images ? images->GetImageSize() : CSize();
    const CTreeItemProbe probe(tree, item, flag);
    // Each search moves one coordinate and holds the other at the hit point. A hit at x = 50 on an
    // icon whose left edge is 40 gives a horizontal offset of 10.
    const int left = FindEdge(point.x, size.cx, [&](int x) { return probe.Test(x, point.y); });
    const int top = FindEdge(point.y, size.cy, [&](int y) { return probe.Test(point.x, y); });
    offset = CPoint(point.x - left, point.y - top);
    return item;
}

void ForwardMouseToParent(CWnd* window, UINT message, UINT flags, int x, int y)
{
    CWnd* parent = window ? window->GetParent() : nullptr;
    if (!parent)
        return;
    CPoint point(x, y);
    // The point goes through screen coordinates, because child and parent measure from different
    // origins.
    window->ClientToScreen(&point);
    parent->ScreenToClient(&point);
    // Each coordinate is cut to 16 bits, as mouse messages pack them. A point left of or above the
    // parent's client area stays readable: -5 travels as 0xFFFB, which is -5 again as a signed
    // 16-bit value.
    parent->SendMessage(message, flags,
                        MAKELPARAM(static_cast<unsigned>(point.x) & 0xFFFF,
                                   static_cast<unsigned>(point.y) & 0xFFFF));
}

void SetSliderThumbLength(HWND slider, double fraction)
{
    CSliderCtrl* control = Control<CSliderCtrl>(slider);
    if (!control)
        return;
    CRect rect;
    control->GetWindowRect(&rect);
    // Adding 0.5 rounds to the nearest pixel: a height of 25 and a fraction of 0.5 give 13.
    control->SetThumbLength(static_cast<int>(rect.Height() * fraction + 0.5));
}

void SetSliderTicks(HWND slider, int n)
{
    CSliderCtrl* control = Control<CSliderCtrl>(slider);
    // Fewer than two parts have no inner division, so the existing ticks are kept.
    if (!control || n < 2)
        return;
    int low = 0;
    int high = 0;
    control->GetRange(low, high);
    control->ClearTics();
    // Sets n - 1 ticks between the ends, splitting the range into n parts. For 0 to 10 and n = 4
    // they fall at 3, 5 and 8. The division is done in double, so rounding errors do not add up
    // from tick to tick.
    for (int k = 1; k < n; ++k)
        (void)control->SetTic(static_cast<int>(low + k * static_cast<double>(high - low) / n + 0.5));
}
