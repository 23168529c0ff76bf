// Dropping the node links into a discarded tree.
#include "model/tree/TreeLinks.h"

#include "model/tree/CGroupObj.h"
#include "model/CNodeLink.h"
#include "model/tree/CNodeObj.h"

#include <cstddef>
#include <exception>
#include <unordered_set>
#include <vector>

namespace
{
bool IsAtOrBelowAny(const CObjBase& linked, const std::unordered_set<const CNodeObj*>& roots)
{
    for (const auto* node = DynamicDowncast<CNodeObj>(&linked); node; node = node->GetParent())
        if (roots.count(node) != 0)
            return true;
    return false;
}

/// The nodes whose reads are under way or ended inside a read still under way, on this thread,
/// in the order their reads began. Only compared, never followed: the archive holds them while
/// the outermost read lasts.
thread_local std::vector<const CNodeObj*> t_nodesRead;
} // namespace

void DropLinksIntoTree(const CNodeObj& root)
{
    const std::unordered_set<const CNodeObj*> roots{&root};
    CNodeLink::DropLinks([&roots](const CObjBase& linked)
                         { return IsAtOrBelowAny(linked, roots); });
}

CFailedReadLinksGuard::CFailedReadLinksGuard(const CNodeObj& node)
    : m_nFirst(t_nodesRead.size()), m_nUncaught(std::uncaught_exceptions())
{
    t_nodesRead.push_back(&node);
}

CFailedReadLinksGuard::~CFailedReadLinksGuard()
{
    const bool failed = std::uncaught_exceptions() > m_nUncaught;
    if (failed)
    {
        // Run while the archive's exception unwinds: nothing may escape from here. Without
        // memory for the set the links stay, and the nodes with them.
        try
        {
            const std::unordered_set<const CNodeObj*> roots(
                t_nodesRead.begin() + static_cast<std::ptrdiff_t>(m_nFirst), t_nodesRead.end());
            CNodeLink::DropLinks([&roots](const CObjBase& linked)
                                 { return IsAtOrBelowAny(linked, roots); });
        }
        catch (...)
        {
        }
    }
    // A read that succeeded leaves its nodes to the read around it; the outermost one, or a
    // failed one, forgets them.
    if (failed || m_nFirst == 0)
        t_nodesRead.resize(m_nFirst);
}
