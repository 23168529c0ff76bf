// CSidePropsSets: the property sets an enclosure side keeps, one of each side kind (wall
// patch, vent, enclosure fan, opening, symmetry, cyclic), so that switching the side between
// kinds keeps the values of every kind and switching back restores them. The side gives its
// component the set of the kind chosen; the other sets wait here with their values.
#pragma once

#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"

#include "foundation/ObjRefHolder.h"

#include <array>

class CArchive;

class CSidePropsSets
{
public:
    static constexpr int kKindCount = 6;
    /// The side kinds in the order the sets are kept and stored.
    static constexpr std::array<int, kKindCount> kKinds = {PROPS_EWP, PROPS_EVT, PROPS_EFN,
                                                           PROPS_EOP, PROPS_ESW, PROPS_ECY};

    /// No sets yet (Init makes them).
    CSidePropsSets() = default;
    /// Shares the other's sets; use CloneFrom for copies of their own.
    CSidePropsSets(const CSidePropsSets&) = default;
    CSidePropsSets& operator=(const CSidePropsSets&) = default;

    /// Releases the sets held and makes a new one of each kind with its defaults. Throws
    /// std::bad_alloc when a set cannot be made.
    void Init();
    /// Whether all six sets are there (after Init or a load).
    bool IsComplete() const;

    /// The position of a side kind among the six; -1 for another code.
    static int FindKindIndex(int typeCode);
    /// The set of that kind; null for a code that is no side kind, or before Init.
    CModelProps* FindSideProps(int typeCode) const;
    /// The set at a position 0 to 5; null for another position.
    CModelProps* GetAt(int index) const;

    /// The set to give the side's component when the side switches to kind `typeCode`; null
    /// (nothing is to change) for a code that is no side kind. `present` is the component's
    /// set now (or null): when it is of a side kind it takes that kind's place first, so a
    /// set the component was given meanwhile (a copy pasted or restored) keeps its values for
    /// the switch back.
    CModelProps* SwitchKind(CModelProps* present, int typeCode);

    /// Copies of `source`'s sets, except that the set of `componentSet`'s kind is
    /// `componentSet` itself (the copy the component got already), so that component and side
    /// keep sharing one set.
    void CloneFrom(const CSidePropsSets& source, CModelProps* componentSet);

    /// The stored form: the count 6 (32 bits), then each set as an object in kind order.
    void Store(CArchive& ar) const;
    /// Reads the stored form. Each set read takes the place of its own kind; sets not stored
    /// (older files stored five, before the cyclic kind) are new ones with their defaults. A
    /// count outside 0 to 6, or a set of no side kind, raises CArchiveException
    /// (genericException, badClass) with the sets unchanged.
    void Load(CArchive& ar);

private:
    std::array<ObjRefHolder<CModelProps>, kKindCount> m_sets;
};
