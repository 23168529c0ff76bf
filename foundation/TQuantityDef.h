// TQuantityDef: one physical quantity of the units table: its name, the units it can be shown
// in (owned, in table order) and which of them is selected. Also the quantity's archive form.
#pragma once

#include "foundation/Array.h"
#include "foundation/TUnitDef.h"
#include "platform/CString.h"

#include <memory>

class CArchive;

class TQuantityDef
{
public:
    TQuantityDef() = default;
    explicit TQuantityDef(const CString& name) : m_name(name) {}
    ~TQuantityDef();
    TQuantityDef(const TQuantityDef&) = delete;
    TQuantityDef& operator=(const TQuantityDef&) = delete;

    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }

    int GetUnitCount() const { return m_units.GetCount(); }
    /// The unit at `index`; null outside 0 .. count - 1.
    TUnitDef* GetUnit(int index);
    const TUnitDef* GetUnit(int index) const;
    /// Index of the first unit named exactly `name` (case-sensitive); -1 when there is none.
    int FindUnit(const CString& name) const;

    /// The selected index as stored; it may lie outside the units while the list is being
    /// rebuilt (after RemoveAllUnits, or with no units at all).
    int GetSelectedIndex() const { return m_selected; }
    /// Selects the unit at `index`; an index outside the units changes nothing (false).
    bool SetSelectedIndex(int index);
    /// The selected unit; null when the selected index names no unit.
    TUnitDef* GetSelectedUnit() { return GetUnit(m_selected); }
    const TUnitDef* GetSelectedUnit() const { return GetUnit(m_selected); }

    /// Appends the unit and takes it over. A null unit, or one whose scale
    /// TUnitDef::IsValidScale refuses, is not added (and is freed): false.
    bool AddUnit(std::unique_ptr<TUnitDef> unit);
    /// Deletes the unit at a valid index and moves the later ones down; other indexes change
    /// nothing. A selection left beyond the last unit moves to the last unit.
    void RemoveUnit(int index);
    /// Deletes every unit; the selected index stays as it was.
    void RemoveAllUnits();
    /// Appends copies of all of `other`'s units, then takes its name and selected index. Used
    /// on an emptied quantity, to back up or restore one.
    void CopyFrom(const TQuantityDef& other);

    /// Archive form: name, selected index, unit count m (32-bit), then the m units.
    void Write(CArchive& ar) const;
    /// Reads the archive form in place of the units held before. A stored unit with an
    /// invalid scale is left out (the selection follows the units that remain); a stored
    /// selection naming no stored unit becomes 0. Throws CArchiveException for a negative
    /// count or one that the bytes left cannot hold; the quantity is then unchanged.
    void Read(CArchive& ar);

    /// Bytes of the smallest archive form (empty name, selection, no units).
    static constexpr unsigned int kMinStoredSize = 1 + 4 + 4;

private:
    static void DeleteUnits(Array<TUnitDef*>& units);

    CString m_name;
    int m_selected = 0;
    /// Owned units.
    Array<TUnitDef*> m_units;
};
