// Dropping the node links into a discarded tree.
#include "model/tree/TreeLinks.h"

#include "model/tree/CGroupObj.h"
#include "model/CNodeLink.h"
#include "model/tree/CNodeObj.h"

#include <exception>

void DropLinksIntoTree(const CNodeObj& root)
{
    CNodeLink::DropLinks(
        [&root](const CObjBase& linked)
        {
            for (const auto* node = DynamicDowncast<CNodeObj>(&linked); node;
                 node = node->GetParent())
                if (node == &root)
                    return true;
            return false;
        });
}

CFailedReadLinksGuard::CFailedReadLinksGuard(const CNodeObj& node)
    : m_node(node), m_nUncaught(std::uncaught_exceptions())
{
}

CFailedReadLinksGuard::~CFailedReadLinksGuard()
{
    if (std::uncaught_exceptions() <= m_nUncaught)
        return;
    // Run while the archive's exception unwinds: nothing may escape from here.
    try
    {
        DropLinksIntoTree(m_node);
    }
    catch (...)
    {
    }
}
