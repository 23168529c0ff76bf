// CNodeNameChecker: the rules for the name of a node in a group: a name may not be empty,
// begin with "[" (the form of the enclosure's kind names) or contain a path separator, and
// no other child of the group may carry it. Also the same tests as free operations and the
// name-conflict question asked when a node is put into a group.
#pragma once

#include "model/INameChecker.h"

#include <string>
#include <unordered_set>

class CGroupObj;
class CNodeObj;
class CWnd;

class CNodeNameChecker : public INameChecker
{
public:
    /// The names of `group`'s children other than `node` are taken; without a group every name
    /// is free.
    CNodeNameChecker(const CGroupObj* group, const CNodeObj* node) : m_pGroup(group), m_pNode(node)
    {
    }

    bool IsValid(const char* name) const override;
    bool IsUnique(const char* name) const override;

private:
    const CGroupObj* m_pGroup;
    const CNodeObj* m_pNode;
    /// The taken names, gathered at the second question: a search for a free name asks for
    /// one number after another, and scanning the whole group each time made it quadratic.
    /// The group does not change while a checker is in use.
    mutable std::unordered_set<std::string> m_taken;
    mutable int m_nAsked = 0;
};

/// False for a null or empty name, one that begins with "[" and one that contains "/" or "\".
bool IsValidNodeName(const char* name);
/// True when no child of the group other than `excluded` has exactly the name (byte for byte);
/// true without a group.
bool IsUniqueChildName(const CGroupObj* group, const char* name, const CNodeObj* excluded);

/// Asks, when the node's name is taken in the target group, for another one (the editing
/// dialogs' name-conflict question): false when the user cancels; true when the name is free
/// or after the node has taken the new name.
bool EnsureUniqueNameInGroup(const CGroupObj* target, CNodeObj* node, CWnd* parent);
