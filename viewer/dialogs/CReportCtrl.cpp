// CReportCtrl: row records, cell colours and the sort by a clicked column.
#include "viewer/dialogs/CReportCtrl.h"

#include "platform/paint/SysColor.h"
#include "platform/window/CWndPeer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <locale.h>
#include <numeric>

// Runs a report-style list whose rows each have a record with the caller's data and the colours of
// every cell. The base list's item data holds a pointer to that record, while m_records owns it,
// so GetItemData and SetItemData go through RecordOf. Rows leave the list before their records are
// freed, so no row is left with a dangling pointer. A sort reads the texts of one column, works
// out a new row order and has the peer move whole rows.
IMPLEMENT_DYNAMIC(CReportCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CReportCtrl, CListCtrl)
    ON_NOTIFY_REFLECT_EX(LVN_COLUMNCLICK, OnColumnClick)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
// Win32 list styles the report view clears: label editing and no scrolling.
constexpr DWORD kReportClearedStyles = 0x2203;
constexpr DWORD kNoSortHeader = 0x8000;
constexpr UINT kCountAll = 1;

/// A whole unsigned hexadecimal number as the C library reads 32-bit values: leading blanks,
/// a sign and "0x" allowed; a value beyond 32 bits saturates, a negative one wraps.
bool ReadHex(const char* text, std::uint32_t& value)
{
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // strtoull would itself accept blanks and a sign here, so input such as "--5" or "+ 5" has to
    // be refused first.
    if (*p == '+' || *p == '-' || std::isspace(static_cast<unsigned char>(*p)))
        return false;
    // strtoull sets errno on overflow but never clears it, so an old ERANGE would look like an
    // overflow of this number.
    errno = 0;
    char* end = nullptr;
    const unsigned long long magnitude = std::strtoull(p, &end, 16);
    if (end == p || *end != '\0')
        return false;
    // "1FFFFFFFF" saturates to FFFFFFFF, while "-1" wraps to the same value. The size test comes
    // first, so a negative number too large for 32 bits saturates as well.
    if (errno == ERANGE || magnitude > 0xFFFFFFFFull)
        value = 0xFFFFFFFFu;
    else
        value = negative ? static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(magnitude))
                         : static_cast<std::uint32_t>(magnitude);
    return true;
}

/// A whole decimal number in the C locale, one "%" allowed at its end.
bool ReadDecimal(const char* text, double& value)
{
    // Made once and kept, so that "1.5" reads the same whatever decimal sign the user's locale
    // has.
    static const locale_t kC = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    value = strtod_l(text, &end, kC);
    if (end == text)
        return false;
    if (*end == '%')
        ++end;
    return *end == '\0';
}

/// A date, with or without its time, in the format of the user's locale.
bool ReadDate(const char* text, std::tm& when)
{
    // The longer form is tried first. A format that leaves anything but blanks behind is rejected
    // and the next one tried, with the fields cleared because a failed attempt may have filled
    // some.
    for (const char* format : {"%x %X", "%x", "%c"})
    {
        when = std::tm{};
        const char* end = strptime(text, format, &when);
        if (!end)
            continue;
        while (std::isspace(static_cast<unsigned char>(*end)))
            ++end;
        if (*end == '\0')
            return true;
    }
    return false;
}

template <class T> int Order(T a, T b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}
} // namespace

CReportCtrl::~CReportCtrl() = default;

DWORD CReportCtrl::ReportStyle(DWORD style)
{
    // The view type is a value within a bit mask, not a set of flags, so it must be cleared first:
    // LVS_LIST (3) combined with LVS_REPORT (1) would remain LVS_LIST.
    return (style & ~(LVS_TYPEMASK | kReportClearedStyles)) | WS_CHILD | WS_VISIBLE | WS_VSCROLL |
           WS_HSCROLL | LVS_REPORT;
}

BOOL CReportCtrl::Create(CWnd* parent, UINT id, const CRect* rect, DWORD style)
{
    if (!CreateControl(EWndKind::ListView, CString(), ReportStyle(style),
                       rect ? *rect : CRect(0, 0, 0, 0), parent, static_cast<int>(id)))
        return FALSE;
    (void)CListCtrl::SetExtendedStyle(GetExtendedStyle() | kOwnExStyle);
    return TRUE;
}

void CReportCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    (void)ModifyStyle(LVS_TYPEMASK | kReportClearedStyles,
                      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LVS_REPORT);
    (void)CListCtrl::SetExtendedStyle(kOwnExStyle);
}

// The control's own extended styles are added to whatever the caller asks for, so they cannot be
// switched off through here.
DWORD CReportCtrl::SetExtendedStyle(DWORD style)
{
    return CListCtrl::SetExtendedStyle(style | kOwnExStyle);
}

BOOL CReportCtrl::PreTranslateMessage(MSG* pMsg)
{
    // Space neither selects nor ticks anything here.
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_SPACE)
        return TRUE;
    return CListCtrl::PreTranslateMessage(pMsg);
}

// Gives null for a missing window or a row number out of range, so callers must test the result.
// The cast relies on rows being added through this class's InsertItem, which stores the record
// pointer.
CReportCtrl::TRowRecord* CReportCtrl::RecordOf(int item) const
{
    CWndPeer* peer = GetPeer();
    if (!peer || !peer->IsRow(item))
        return nullptr;
    return reinterpret_cast<TRowRecord*>(peer->GetRow(item).data);
}

// The column must lie within the record's colours; SetCellTextColor checks this before calling.
void CReportCtrl::ShowCellColours(int item, int column, const TRowRecord& record)
{
    // A cell in the list's own colours keeps no look, so that the list draws it as it
    // draws the rest of the row.
    CWndPeer* peer = GetPeer();
    if (!peer)
        return;
    // Starting from the cell's present look keeps its other attributes; only the colours and their
    // flags are replaced.
    CCellLook look;
    if (const CCellLook* old = peer->GetCellLook(column, item))
        look = *old;
    const std::size_t at = static_cast<std::size_t>(column);
    look.textColor = record.text[at];
    look.hasTextColor = look.textColor != GetSysColor(COLOR_WINDOWTEXT);
    look.backColor = record.back[at];
    look.hasBackColor = look.backColor != GetSysColor(COLOR_WINDOW);
    (void)peer->SetCellLook(column, item, look);
}

// Compares addresses only and never reads through the pointer; null or an unknown record changes
// nothing. Erasing the entry frees the record.
void CReportCtrl::ForgetRecord(const TRowRecord* record)
{
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [record](const auto& own) { return own.get() == record; });
    if (it != m_records.end())
        m_records.erase(it);
}

int CReportCtrl::InsertColumn(int nCol, const CString& heading, int nFormat, int nWidth,
                              int nSubItem)
{
    const int index = CListCtrl::InsertColumn(nCol, heading, nFormat, nWidth, nSubItem);
    if (index < 0)
        return index;
    // Existing rows get a default colour at the new column's place, so colours to its right stay
    // with their columns: inserting at 1 moves the old entries 1 and 2 to 2 and 3. The index is
    // capped at the record's size to keep the insertion in range.
    for (int item = 0; item < GetItemCount(); ++item)
    {
        TRowRecord* record = RecordOf(item);
        if (!record)
            continue;
        const std::size_t at = std::min(static_cast<std::size_t>(index), record->text.size());
        record->text.insert(record->text.begin() + static_cast<std::ptrdiff_t>(at),
                            GetSysColor(COLOR_WINDOWTEXT));
        record->back.insert(record->back.begin() + static_cast<std::ptrdiff_t>(at),
                            GetSysColor(COLOR_WINDOW));
    }
    return index;
}

int CReportCtrl::InsertItem(int nItem, const CString& text, DWORD_PTR data)
{
    // A new row may break the sorted order, so the sort is forgotten and the next click on any
    // column sorts ascending.
    m_sortColumn = -1;
    m_ascending = true;
    const int index = CListCtrl::InsertItem(nItem, text);
    if (index < 0)
        return index;
    auto record = std::make_unique<TRowRecord>();
    record->data = data;
    const std::size_t columns = static_cast<std::size_t>(GetColumnCount());
    record->text.assign(columns, GetSysColor(COLOR_WINDOWTEXT));
    record->back.assign(columns, GetSysColor(COLOR_WINDOW));
    (void)CListCtrl::SetItemData(index, reinterpret_cast<DWORD_PTR>(record.get()));
    // Moving the unique_ptr does not move the record, so the address just stored in the row stays
    // valid, also when the vector grows.
    m_records.push_back(std::move(record));
    return index;
}

BOOL CReportCtrl::DeleteItem(int nItem)
{
    // Fetched before the deletion, since afterwards the same index refers to the following row. If
    // the list refuses the deletion, the record is kept.
    const TRowRecord* record = RecordOf(nItem);
    if (!CListCtrl::DeleteItem(nItem))
        return FALSE;
    ForgetRecord(record);
    return TRUE;
}

// Returns how many rows there were. The rows go before the records they point to.
int CReportCtrl::DeleteAllRows()
{
    const int count = GetItemCount();
    SetRedraw(FALSE);
    (void)CListCtrl::DeleteAllItems();
    m_records.clear();
    SetRedraw(TRUE);
    return count;
}

// The rows and records are released while the window still exists, before the base class handles
// its destruction.
void CReportCtrl::OnDestroy()
{
    (void)DeleteAllRows();
    CListCtrl::OnDestroy();
}

DWORD_PTR CReportCtrl::GetItemData(int nItem) const
{
    // Returns the caller's value, not the record pointer the base list stores. A missing row gives
    // 0, just like a stored 0.
    const TRowRecord* record = RecordOf(nItem);
    return record ? record->data : 0;
}

BOOL CReportCtrl::SetItemData(int nItem, DWORD_PTR data)
{
    TRowRecord* record = RecordOf(nItem);
    if (!record)
        return FALSE;
    record->data = data;
    return TRUE;
}

// The record keeps the colour and the peer's look displays it. Without redraw the control is not
// repainted here, which suits a caller that sets many cells and repaints once.
BOOL CReportCtrl::SetCellTextColor(int row, int column, COLORREF colour, BOOL redraw)
{
    TRowRecord* record = RecordOf(row);
    if (!record || column < 0 || static_cast<std::size_t>(column) >= record->text.size())
        return FALSE;
    record->text[static_cast<std::size_t>(column)] = colour;
    ShowCellColours(row, column, *record);
    if (redraw)
    {
        Invalidate();
        UpdateWindow();
    }
    return TRUE;
}

COLORREF CReportCtrl::GetCellTextColor(int row, int column) const
{
    const TRowRecord* record = RecordOf(row);
    if (!record || column < 0 || static_cast<std::size_t>(column) >= record->text.size())
        return GetSysColor(COLOR_WINDOWTEXT);
    return record->text[static_cast<std::size_t>(column)];
}

COLORREF CReportCtrl::GetCellBkColor(int row, int column) const
{
    const TRowRecord* record = RecordOf(row);
    if (!record || column < 0 || static_cast<std::size_t>(column) >= record->back.size())
        return GetSysColor(COLOR_WINDOW);
    return record->back[static_cast<std::size_t>(column)];
}

int CReportCtrl::CountItems(UINT mask) const
{
    // Mask 1 stands for all rows here and is not tested as a state. With other masks a row counts
    // once if it has at least one of the bits.
    if (mask == kCountAll)
        return GetItemCount();
    int count = 0;
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemState(i, mask) != 0)
            ++count;
    return count;
}

// Each reading is used only if both texts fit it, tried as hexadecimal, decimal, date and finally
// bytes. "100" and "20" compare as 256 and 32; "1.5" is not hexadecimal, so "1.5" and "10" compare
// as decimals. A null text counts as empty.
int CReportCtrl::CompareCells(const char* a, const char* b)
{
    a = a ? a : "";
    b = b ? b : "";
    if (*a && *b)
    {
        std::uint32_t ha = 0, hb = 0;
        if (ReadHex(a, ha) && ReadHex(b, hb))
            return Order(ha, hb);
        double da = 0.0, db = 0.0;
        if (ReadDecimal(a, da) && ReadDecimal(b, db))
            return Order(da, db);
    }
    std::tm ta{}, tb{};
    if (ReadDate(a, ta) && ReadDate(b, tb))
    {
        // timegm reads both dates as UTC, so daylight saving cannot shift one against the other. A
        // date it cannot convert compares as equal.
        const std::time_t ea = timegm(&ta);
        const std::time_t eb = timegm(&tb);
        if (ea == static_cast<std::time_t>(-1) || eb == static_cast<std::time_t>(-1))
            return 0;
        return Order(ea, eb);
    }
    const int byBytes = std::strcmp(a, b);
    return byBytes < 0 ? -1 : byBytes > 0 ? 1 : 0;
}

// Rearranges row indexes and leaves the texts in place: "3", "1", "2" with order 0, 1, 2 becomes
// 1, 2, 0. Equal texts may change places, as the sort is not stable.
void CReportCtrl::SortOrder(const std::vector<CString>& texts, std::vector<int>& order,
                            bool ascending)
{
    if (order.size() < 2)
        return;
    const auto compare = [&](int x, const CString& pivot) {
        const int result = CompareCells(texts[static_cast<std::size_t>(x)].GetString(),
                                        pivot.GetString());
        return ascending ? result : -result;
    };
    // Hoare's partition around the middle element; the left part recursively, the right one
    // by the loop. The scans are bounded, so that texts that do not order consistently
    // (numbers beside dates) cannot run them out of the range.
    struct TSorter
    {
        std::vector<int>& order;
        const std::vector<CString>& texts;
        decltype(compare)& cmp;

        void Sort(int low, int high)
        {
            while (low < high)
            {
                // The pivot is kept as a text rather than a position, because the swaps may move
                // the middle entry.
                const CString pivot =
                    texts[static_cast<std::size_t>(order[static_cast<std::size_t>((low + high) / 2)])];
                int i = low, j = high;
                do
                {
                    while (i < high && cmp(order[static_cast<std::size_t>(i)], pivot) < 0)
                        ++i;
                    while (j > low && cmp(order[static_cast<std::size_t>(j)], pivot) > 0)
                        --j;
                    // Swapping when i equals j looks idle, but it moves both indexes past each
                    // other and so ends the loop.
                    if (i <= j)
                    {
                        std::swap(order[static_cast<std::size_t>(i)],
                                  order[static_cast<std::size_t>(j)]);
                        ++i;
                        --j;
                    }
                } while (i <= j);
                if (low < j)
                    Sort(low, j);
                low = i;
            }
        }
    } sorter{order, texts, compare};
    sorter.Sort(0, static_cast<int>(order.size()) - 1);
}

void CReportCtrl::SortByColumn(int column)
{
    CWndPeer* peer = GetPeer();
    if (!peer || column < 0 || column >= GetColumnCount())
        return;
    // Without a header, or with one that does not take clicks, the column is not sorted and the
    // sort state stays as it was.
    if (GetStyle() & (LVS_NOCOLUMNHEADER | kNoSortHeader))
        return;
    // The state is updated even for fewer than two rows, so repeated clicks still alternate the
    // direction.
    const bool ascending = column != m_sortColumn || !m_ascending;
    m_sortColumn = column;
    m_ascending = ascending;
    const int count = GetItemCount();
    if (count < 2)
        return;
    std::vector<CString> texts;
    texts.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        texts.push_back(GetItemText(i, column));
    // Starts as 0, 1, 2 and so on; after sorting, position k holds the old number of the row that
    // belongs there.
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    SortOrder(texts, order, ascending);
    // The rows move whole: texts, states, records and cell colours.
    peer->ReorderRows(order);
}

BOOL CReportCtrl::OnColumnClick(NMHDR* header, LRESULT* result)
{
    const auto* info = reinterpret_cast<const NMLISTVIEW*>(header);
    SortByColumn(info->iSubItem);
    if (result)
        *result = 0;
    // The parent hears of the click too: it shows the sort arrow.
    return FALSE;
}
