// CPcbCompsContainer: an ordered list of PCB component types, each held by one reference: the
// content of the PCB components library file and the project's own list of types. Its name
// checker keeps the names of the types unique while one of them is edited.
#pragma once

#include "objects/pcb/CPcbComp_Box.h"

#include "model/INameChecker.h"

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
    CPcbComp_Box* GetAt(int index) const { return m_types[index].Get(); }
    /// Adds a reference to the type at the end.
    void Add(CPcbComp_Box* type) { (void)Insert(type, nullptr, 0); }
    /// With a key present: the type right after it (right before it when `before` is non-zero),
    /// 1. With a key absent: 0, nothing taken. Without a key: at the front when `before` is
    /// non-zero, else at the end, 1. The container takes one reference.
    [[nodiscard]] int Insert(CPcbComp_Box* type, CPcbComp_Box* key, int before);
    /// Takes the type out and gives back the container's reference; false when absent.
    bool Remove(CPcbComp_Box* type);
    /// Index of the first type equal by value (CPcbComp_Box::IsEqual); -1 when none.
    int FindEqual(const CPcbComp_Box& type) const;
    /// Gives back every reference.
    void Clear() { m_types.clear(); }
    void RemoveAll() { Clear(); }

    /// Schema 1: the count (32 bits), then each type as an object record. Loading first drops
    /// the types held; a record that is not a component type raises badClass.
    void Serialize(CArchive& ar) override;

private:
    std::vector<ObjRefHolder<CPcbComp_Box>> m_types;
};

/// Names of component types: the node-name rule, and unique among the container's types but
/// the one being edited. Without a container every name is unique.
class CPcbCompNameChecker : public INameChecker
{
public:
    CPcbCompNameChecker(const CPcbCompsContainer* container, const CPcbComp_Box* edited)
        : m_container(container), m_edited(edited)
    {
    }

    bool IsValid(const char* name) const override;
    bool IsUnique(const char* name) const override;

private:
    const CPcbCompsContainer* m_container;
    const CPcbComp_Box* m_edited;
};

/// The node-name rule of the board's names: not empty, not beginning with '[', neither '/'
/// nor '\\' inside.
bool IsValidPcbName(const char* name);
