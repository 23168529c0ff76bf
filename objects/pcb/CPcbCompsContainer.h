// CPcbCompsContainer: an ordered list of PCB component types, each held by one reference: the
// content of the PCB components library file and the project's own list of types. The types'
// own class comes with the board editor; until then any counted model object can be listed.
#pragma once

#include "model/CObjBase.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CObject.h"

#include <vector>

class CPcbCompsContainer : public CObject
{
    DECLARE_SERIAL(CPcbCompsContainer)

public:
    CPcbCompsContainer() = default;
    CPcbCompsContainer(const CPcbCompsContainer&) = delete;
    CPcbCompsContainer& operator=(const CPcbCompsContainer&) = delete;

    int GetCount() const { return static_cast<int>(m_types.size()); }
    CObjBase* GetAt(int index) const { return m_types[index].Get(); }
    /// Adds a reference to the type at the end.
    void Add(CObjBase* type);
    /// Takes the type out and gives back the container's reference; false when absent.
    bool Remove(CObjBase* type);
    void RemoveAll() { m_types.clear(); }

    /// Schema 1: the count (32 bits), then each type as an object record. Loading first drops
    /// the types held; a record that is not a counted model object raises badClass.
    void Serialize(CArchive& ar) override;

private:
    std::vector<ObjRefHolder<CObjBase>> m_types;
};
