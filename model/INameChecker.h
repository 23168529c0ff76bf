// INameChecker: validation of a name entered for an object (node names, submodel file names),
// used by the rename and name-conflict dialogs.
#pragma once

class INameChecker
{
public:
    /// Whether the name is allowed at all (characters, form).
    virtual bool IsValid(const char* name) const = 0;
    /// Whether no other object in the checker's scope has the name.
    virtual bool IsUnique(const char* name) const = 0;

protected:
    INameChecker() = default;
    INameChecker(const INameChecker&) = default;
    INameChecker& operator=(const INameChecker&) = default;
    ~INameChecker() = default;
};
