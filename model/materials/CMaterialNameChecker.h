// CMaterialNameChecker: the name check of materials in one container, for adding a material
// or renaming one. The material being renamed is left out, so that keeping its name is no
// conflict.
#pragma once

#include "model/INameChecker.h"

class CMaterialObj;
class CMaterialsContainer;

class CMaterialNameChecker : public INameChecker
{
public:
    /// Both pointers are borrowed and may be null: no container accepts every name as unique;
    /// no excluded material checks against all of them.
    CMaterialNameChecker(const CMaterialsContainer* container, const CMaterialObj* excluded)
        : m_pContainer(container), m_pExcluded(excluded)
    {
    }
    virtual ~CMaterialNameChecker() = default;

    /// False for a null or empty name, one that starts with "[", or one that contains "/" or a
    /// backslash.
    bool IsValid(const char* name) const override;
    /// True unless a material of the container other than the excluded one has exactly this
    /// name (byte for byte, case counts).
    bool IsUnique(const char* name) const override;

private:
    const CMaterialsContainer* m_pContainer;
    const CMaterialObj* m_pExcluded;
};
