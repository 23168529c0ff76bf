// CMaterialsContainer: an ordered list of materials that owns them. The built-in database is
// one, filled from the program's material table; a materials library file holds another.
// Names need not be unique.
#pragma once

#include "model/materials/CMaterialObj.h"

#include "foundation/Array.h"

#include <memory>

class CMaterialsContainer : public CObject
{
    DECLARE_SERIAL(CMaterialsContainer)

public:
    CMaterialsContainer() = default;
    /// Deletes every material.
    ~CMaterialsContainer() override;
    CMaterialsContainer(const CMaterialsContainer&) = delete;
    CMaterialsContainer& operator=(const CMaterialsContainer&) = delete;

    int GetCount() const { return m_materials.GetCount(); }
    /// The material at a valid index.
    CMaterialObj* GetAt(int index) const { return m_materials[index]; }

    /// Appends a material, which the container then owns. A null pointer is ignored.
    void Add(CMaterialObj* material);
    /// Deletes every material and empties the list; its storage is kept.
    void Clear();
    /// Takes the first occurrence of `material` out, later ones moving down; the caller owns it
    /// again. False when it is not here.
    bool Remove(CMaterialObj* material);
    /// As Remove, then deletes the material.
    bool RemoveAndDelete(CMaterialObj* material);
    /// Takes out and deletes the material at `index`; an index outside the list does nothing.
    void RemoveAtAndDelete(int index);
    /// Index of the first occurrence of `material`; -1 when it is not here.
    int IndexOf(const CMaterialObj* material) const;
    /// Inserts a material, which the container then owns, next to `anchor`: before it or after
    /// it. Without an anchor, `before` puts it at the front and otherwise at the end. An anchor
    /// that is not here counts as standing just before the front, so the material goes to the
    /// front either way. Returns the index the material now has; -1 for a null material, which
    /// is ignored.
    int InsertNear(CMaterialObj* material, const CMaterialObj* anchor, bool before);

    /// The material closest to `probe` by the materials' own GetDistance (the listed material
    /// decides the kind test); the first of equal distances wins, and a material that cannot be
    /// compared is never found. Null for a null probe or an empty list, leaving `distance`
    /// alone; otherwise the found distance goes to `distance` when it is given.
    const CMaterialObj* FindClosest(const CMaterialObj* probe, unsigned int flags,
                                    double* distance) const;

    /// Replaces the content with the built-in database: solids, liquids, gases, surfaces and
    /// phase-change materials, each in table order. When the table cannot be read
    /// (CMaterialTableException) the content is left as it was.
    void FillBuiltIn();

    /// A 32-bit count, then each material as an object with its class. Loading appends the
    /// materials to the content, all of them or, when the archive is damaged, none.
    void Serialize(CArchive& ar) override;

private:
    Array<CMaterialObj*> m_materials;
};

/// A new container holding the built-in database.
std::unique_ptr<CMaterialsContainer> CreateBuiltInMaterials();
