// TQuantityDef: the owned unit list, its selection rules and the quantity's archive form.
#include "foundation/TQuantityDef.h"

#include "foundation/ArchiveValues.h"

#include "platform/CArchive.h"

#include <cstdint>
#include <utility>

// Keeps a list of owned units with a selected index beside it, and stores both in an archive. The
// array holds raw pointers, so whatever drops units must also delete them. The index is plain data
// that emptying the list leaves alone, so the selected unit is looked up through the range check
// of GetUnit.
TQuantityDef::~TQuantityDef()
{
    DeleteUnits(m_units);
}

void TQuantityDef::DeleteUnits(Array<TUnitDef*>& units)
{
    for (TUnitDef* unit : units)
        delete unit;
    units.RemoveAll();
}

TUnitDef* TQuantityDef::GetUnit(int index)
{
    return index >= 0 && index < m_units.GetCount() ? m_units[index] : nullptr;
}

const TUnitDef* TQuantityDef::GetUnit(int index) const
{
    return index >= 0 && index < m_units.GetCount() ? m_units[index] : nullptr;
}

int TQuantityDef::FindUnit(const CString& name) const
{
    for (int i = 0; i < m_units.GetCount(); ++i)
    {
        if (m_units[i]->GetName() == name)
            return i;
    }
    return -1;
}

bool TQuantityDef::SetSelectedIndex(int index)
{
    if (index < 0 || index >= m_units.GetCount())
        return false;
    m_selected = index;
    return true;
}

bool TQuantityDef::AddUnit(std::unique_ptr<TUnitDef> unit)
{
    if (!unit || !TUnitDef::IsValidScale(unit->GetFactor(), unit->GetOffset()))
        return false;
    // Released only after Add has succeeded: if Add throws, the unique_ptr still frees the unit.
    m_units.Add(unit.get());
    unit.release();
    return true;
}

void TQuantityDef::RemoveUnit(int index)
{
    if (index < 0 || index >= m_units.GetCount())
        return;
    delete m_units[index];
    m_units.RemoveAt(index);
    // Removing the only unit leaves -1, for which GetSelectedUnit gives null.
    if (m_selected > m_units.GetCount() - 1)
        m_selected = m_units.GetCount() - 1;
}

void TQuantityDef::RemoveAllUnits()
{
    DeleteUnits(m_units);
}

void TQuantityDef::CopyFrom(const TQuantityDef& other)
{
    // All copies are made before any is added, so running out of memory adds none.
    Array<TUnitDef*> copies;
    try
    {
        copies.Reserve(other.m_units.GetCount());
        for (const TUnitDef* unit : other.m_units)
            copies.Add(new TUnitDef(*unit));
        // Room for the copies is reserved while a failure can still be undone, so the Adds after
        // the try block need no new memory.
        m_units.Reserve(m_units.GetCount() + copies.GetCount());
    }
    catch (...)
    {
        DeleteUnits(copies);
        throw;
    }
    for (TUnitDef* copy : copies)
        m_units.Add(copy);
    m_name = other.m_name;
    m_selected = other.m_selected;
}

void TQuantityDef::Write(CArchive& ar) const
{
    ar << m_name << static_cast<std::int32_t>(m_selected)
       << static_cast<std::int32_t>(m_units.GetCount());
    for (const TUnitDef* unit : m_units)
        unit->Write(ar);
}

void TQuantityDef::Read(CArchive& ar)
{
    CString name;
    std::int32_t selected = 0;
    std::int32_t count = 0;
    ar >> name >> selected >> count;
    CheckStoredCount(ar, count, TUnitDef::kMinStoredSize);

    Array<TUnitDef*> units;
    // The index the next good unit will get; selected is kept in the same numbering. With units A,
    // bad, C and selection 2, the bad one turns 2 into 1, which is where C lands.
    int kept = 0;
    try
    {
        for (std::int32_t i = 0; i < count; ++i)
        {
            auto unit = std::make_unique<TUnitDef>();
            if (!unit->Read(ar))
            {
                // Left out: later units move down, and so does a selection behind it.
                if (selected > kept)
                    --selected;
                else if (selected == kept)
                    selected = -1;
                continue;
            }
            units.Add(unit.get());
            unit.release();
            ++kept;
        }
    }
    catch (...)
    {
        DeleteUnits(units);
        throw;
    }

    // The old units go only once the whole list has been read, so an exception before this point
    // leaves them in place.
    DeleteUnits(m_units);
    m_units = std::move(units);
    m_name = name;
    m_selected = selected >= 0 && selected < kept ? selected : 0;
}
