// CDeviceParamValues: device-parameter values of one part and one time step.
#include "viewer/fields/CDeviceParamValues.h"

#include "viewer/fields/CDeviceParamTable.h"
#include "viewer/fields/RowTemplate.h"

#include "foundation/CUnitsTable.h"

#include "platform/CStringTable.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <variant>

namespace
{

// Row templates of the string table: RTF, HTML.
using TTemplate = TRowTemplate;
constexpr TTemplate kGroup = {290, 342};
// The HTML ids of this entry and the next run in the opposite order to their RTF ids, so one
// column cannot be worked out from the other by a fixed offset.
constexpr TTemplate kValueWithUnit = {298, 346};
constexpr TTemplate kValueWithoutUnit = {299, 345};
constexpr TTemplate kOperatingPoint = {424, 425};
constexpr TTemplate kTableDefined = {429, 430};
constexpr TTemplate kTriple = {431, 432};

// Conductivities closer than this (display units) are shown as one value.
constexpr double kConductivityTolerance = 0.001;

// A negative unit kind marks a parameter without a unit, and its stored value passes through
// unconverted.
double ToDisplay(const CUnitsTable& units, const TDeviceParamValue& item)
{
    const int kind = item.m_desc->m_unitKind;
    return kind >= 0 ? units.ToDisplay(kind, item.m_value, false) : item.m_value;
}

} // namespace

// The object must be deleted while its slot still holds the pointer. Later items then move down by
// one, so a loop that removes at an index must look at the same index again instead of advancing.
void CDeviceParamValues::RemoveItem(int index)
{
    delete m_items[index];
    m_items.RemoveAt(index);
}

void CDeviceParamValues::Insert(std::unique_ptr<TDeviceParamValue> item, bool replace)
{
    // On an early return the unique_ptr still owns the item and frees it, so callers never get a
    // refused item back.
    if (!item || !item->m_desc)
        return;
    const CDeviceParamDesc& desc = *item->m_desc;
    const int present = IndexOf(desc.m_code);
    if (present >= 0)
    {
        if (!replace)
            return;
        RemoveItem(present);
    }
    // Finds the first item with a larger display order and removes an item of equal order on the
    // way, even if its code differs and `replace` is false. With orders 10, 20, 30 and a new 20,
    // the old 20 is removed at index 1, the 30 ends the scan and the new item goes in at 1.
    int at = 0;
    while (at < m_items.GetCount())
    {
        const int order = m_items[at]->m_desc->m_order;
        if (order > desc.m_order)
            break;
        if (order == desc.m_order)
            RemoveItem(at);
        else
            ++at;
    }
    // Room is made while the unique_ptr still owns the item, so an exception from growing the
    // array cannot leak it.
    m_items.Reserve(m_items.GetCount() + 1);
    m_items.InsertAt(at, item.release());
}

void CDeviceParamValues::Add(const CDeviceParamTable& catalogue, int code, double value,
                             bool replace)
{
    const CDeviceParamDesc* desc = catalogue.Find(code);
    if (!desc)
        return;
    auto item = std::make_unique<TDeviceParamValue>();
    item->m_value = value;
    // The item keeps a pointer to the catalogue's descriptor, so the catalogue must outlive every
    // list that was filled from it.
    item->m_desc = desc;
    Insert(std::move(item), replace);
}

// The list is sorted by display order, not by code, hence the linear search. If a code occurs
// twice after AppendCopy, the first one is found.
int CDeviceParamValues::IndexOf(int code) const
{
    for (int i = 0; i < m_items.GetCount(); ++i)
        if (m_items[i]->m_desc->m_code == code)
            return i;
    return -1;
}

bool CDeviceParamValues::FindValue(int code, double& value) const
{
    const int i = IndexOf(code);
    if (i < 0)
        return false;
    value = m_items[i]->m_value;
    return true;
}

void CDeviceParamValues::Clear()
{
    for (TDeviceParamValue* item : m_items)
        delete item;
    m_items.RemoveAll();
    m_weight1 = m_weight2 = 0.0;
}

void CDeviceParamValues::AppendCopy(const CDeviceParamValues& other)
{
    m_items.Reserve(m_items.GetCount() + other.m_items.GetCount());
    // Each copy is a new object that shares the descriptor with its source. The copies go at the
    // end without sorting, so the display order that Insert and Merge rely on holds only if they
    // belong after the items already present.
    for (const TDeviceParamValue* item : other.m_items)
        m_items.Add(new TDeviceParamValue(*item));
}

// Walks both lists in step, which works because both are in display order. What remains is the set
// of parameters common to both, held in this list; `other` is not changed.
void CDeviceParamValues::Merge(const CDeviceParamValues& other, bool group)
{
    // The sums are kept in locals until the end, because the averages in the loop still need each
    // side's own weights.
    const double w1 = m_weight1 + other.m_weight1;
    const double w2 = m_weight2 + other.m_weight2;
    int i = 0;
    int j = 0;
    while (i < m_items.GetCount() && j < other.m_items.GetCount())
    {
        TDeviceParamValue& mine = *m_items[i];
        const TDeviceParamValue& theirs = *other.m_items[j];
        if (mine.m_desc->m_code != theirs.m_desc->m_code)
        {
            // The item with the lower order cannot have a partner further on. Orders 1, 3 here
            // against 3, 7 there: 1 is removed, then the two 3s meet. With equal orders but
            // different codes, the item of this list goes.
            if (theirs.m_desc->m_order >= mine.m_desc->m_order)
                RemoveItem(i); // no partner in the other list
            else
                ++j;
            continue;
        }
        const int mode = group ? mine.m_desc->m_groupMerge : mine.m_desc->m_partMerge;
        ++j;
        switch (mode)
        {
        case kMergeMinimum:
            mine.m_value = std::min(mine.m_value, theirs.m_value);
            break;
        case kMergeMaximum:
            mine.m_value = std::max(mine.m_value, theirs.m_value);
            break;
        case kMergeSum:
            mine.m_value += theirs.m_value;
            break;
        case kMergeWeightedAverage:
            // Values 300 and 340 with first weights 2 and 6 give (600 + 2040) / 8 = 330. If just
            // one side has a first weight of 0, its value has no influence; the second weights
            // count only when the first ones sum to 0.
            if (w1 != 0.0)
                mine.m_value = (mine.m_value * m_weight1 + theirs.m_value * other.m_weight1) / w1;
            else if (w2 == 0.0)
                mine.m_value = 0.0;
            else
                mine.m_value = (mine.m_value * m_weight2 + theirs.m_value * other.m_weight2) / w2;
            break;
        default:
            RemoveItem(i);
            // Continues the while loop without advancing i, since the next item has moved into
            // this slot.
            continue;
        }
        ++i;
    }
    // The other list has run out, so the items from i on have no partner. Removing from the back
    // avoids shifting the rest.
    while (m_items.GetCount() > i)
        RemoveItem(m_items.GetCount() - 1);
    // With the summed weights stored, a third part merged later is weighed against the total of
    // the first two.
    m_weight1 = w1;
    m_weight2 = w2;
}

// Rows collect in `body` and are written through the group template only when the next heading
// arrives, because that template takes the heading and all its rows together. The last group is
// therefore written after the loop.
CString CDeviceParamValues::Format(bool rtf, const CDeviceParamTable& catalogue,
                                   const CUnitsTable& units) const
{
    CString out;
    CString heading;
    CString body;
    const CDeviceParamDesc* previous = nullptr;
    const int n = m_items.GetCount();
    for (int i = 0; i < n; ++i)
    {
        const TDeviceParamValue& item = *m_items[i];
        const CDeviceParamDesc& desc = *item.m_desc;
        CString next;
        if (catalogue.GetGroupHeading(previous, desc, next))
        {
            if (!heading.IsEmpty())
                out += FillRowTemplate(kGroup, rtf, {heading, body});
            heading = EscapeRowText(rtf, next);
            body.Empty();
        }
        const CString label = EscapeRowText(rtf, desc.GetLabel());
        const CString unit = RowUnitName(rtf, units, desc.m_unitKind);
        const double value = ToDisplay(units, item);
        // Gives -1 past the end, which matches none of the codes compared below, so looking ahead
        // needs no separate bounds check.
        const auto codeAt = [&](int k) { return k < n ? m_items[k]->m_desc->m_code : -1; };
        // The two halves of an operating point share a row only when they are neighbours in the
        // list; a lone one falls through to the ordinary rows. The increment of i consumes the
        // partner.
        if (desc.m_code == CDeviceParamTable::kOperatingPointDP &&
            codeAt(i + 1) == CDeviceParamTable::kOperatingPointQ)
        {
            const TDeviceParamValue& q = *m_items[++i];
            body += FillRowTemplate(
                kOperatingPoint, rtf,
                {unit, RowUnitName(rtf, units, q.m_desc->m_unitKind), value, ToDisplay(units, q)});
        }
        else if (desc.m_code == CDeviceParamTable::kConductivityX &&
                 codeAt(i + 1) == CDeviceParamTable::kConductivityY &&
                 codeAt(i + 2) == CDeviceParamTable::kConductivityZ)
        {
            const double y = ToDisplay(units, *m_items[i + 1]);
            const double z = ToDisplay(units, *m_items[i + 2]);
            i += 2;
            // A negative X conductivity selects the row that carries only label and unit; Y and Z
            // are then ignored.
            if (value < 0.0)
                body += FillRowTemplate(kTableDefined, rtf, {label, unit});
            else if (std::fabs(y - value) > kConductivityTolerance ||
                     std::fabs(z - value) > kConductivityTolerance)
                body += FillRowTemplate(kTriple, rtf, {label, unit, value, y, z});
            else
                body += FillRowTemplate(kValueWithUnit, rtf, {label, unit, z});
        }
        else if (desc.m_unitKind < 0)
            body += FillRowTemplate(kValueWithoutUnit, rtf, {label, item.m_value});
        else
            body += FillRowTemplate(kValueWithUnit, rtf, {label, unit, value});
        // Read after i may have moved past partners, so the next heading test compares with the
        // last item consumed.
        previous = m_items[i]->m_desc;
    }
    if (!body.IsEmpty())
        out += FillRowTemplate(kGroup, rtf, {heading, body});
    return out;
}
