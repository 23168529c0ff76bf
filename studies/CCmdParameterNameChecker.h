// CCmdParameterNameChecker: the rules for a user parameter's name: a name a formula can use
// (no operator, punctuation or blank, no built-in word, not starting with a digit) that no
// other parameter of the library carries.
#pragma once

#include "model/INameChecker.h"

class CCmdParameter;
class CCmdParametersLib;

class CCmdParameterNameChecker : public INameChecker
{
public:
    /// Both may be null: without a library every valid name is unique; the edited parameter
    /// is skipped by the uniqueness test.
    CCmdParameterNameChecker(const CCmdParametersLib* library, const CCmdParameter* edited)
        : m_pLibrary(library), m_pEdited(edited)
    {
    }

    /// False for a missing or empty name, one with a backslash, a blank or one of
    /// + - * / ^ ( ) , ; : ? ! [ ] { } ~ % & | < > = . , a built-in formula word (any case),
    /// and one starting with a digit.
    bool IsValidName(const char* name) const;
    /// False when a parameter other than the edited one has exactly this name.
    bool IsUniqueName(const char* name) const;

    bool IsValid(const char* name) const override { return IsValidName(name); }
    bool IsUnique(const char* name) const override { return IsUniqueName(name); }

private:
    const CCmdParametersLib* m_pLibrary;
    const CCmdParameter* m_pEdited;
};
