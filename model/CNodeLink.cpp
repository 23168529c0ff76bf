// CNodeLink: the list of live links to nodes and the dropping of links into a discarded tree.
#include "model/CNodeLink.h"

#include <mutex>
#include <utility>
#include <vector>

namespace
{
// Values are copied on worker threads too (solver preparation, studies): the list is guarded.
std::mutex g_linksMutex;
CNodeLink* g_pFirstLink = nullptr;
int g_nLiveLinks = 0;
} // namespace

CNodeLink::CNodeLink(const CNodeLink& other)
{
    Assign(other.Get());
}

CNodeLink& CNodeLink::operator=(const CNodeLink& other)
{
    if (this != &other)
        Assign(other.Get());
    return *this;
}

CNodeLink::~CNodeLink()
{
    Clear();
}

void CNodeLink::Assign(CObjBase* node)
{
    if (node == m_node.Get())
        return;
    ObjRefHolder<CObjBase> previous(node);
    {
        const std::lock_guard<std::mutex> lock(g_linksMutex);
        const bool wasLinked = static_cast<bool>(m_node);
        std::swap(previous, m_node);
        if (wasLinked && !node)
            Leave();
        else if (!wasLinked && node)
            Enter();
    }
    // The previous node goes out of the lock: its destruction may clear links of its own.
}

void CNodeLink::Enter()
{
    m_pPrev = nullptr;
    m_pNext = g_pFirstLink;
    if (g_pFirstLink)
        g_pFirstLink->m_pPrev = this;
    g_pFirstLink = this;
    ++g_nLiveLinks;
}

void CNodeLink::Leave()
{
    if (m_pPrev)
        m_pPrev->m_pNext = m_pNext;
    else
        g_pFirstLink = m_pNext;
    if (m_pNext)
        m_pNext->m_pPrev = m_pPrev;
    m_pPrev = m_pNext = nullptr;
    --g_nLiveLinks;
}

void CNodeLink::DropLinks(const std::function<bool(const CObjBase& node)>& drop)
{
    // The references are taken out under the lock and given back after it: a node deleted by
    // its last release deletes values whose links leave the list meanwhile.
    std::vector<ObjRefHolder<CObjBase>> released;
    {
        const std::lock_guard<std::mutex> lock(g_linksMutex);
        for (CNodeLink* link = g_pFirstLink; link;)
        {
            CNodeLink* const next = link->m_pNext;
            if (drop(*link->m_node))
            {
                released.push_back(std::move(link->m_node));
                link->Leave();
            }
            link = next;
        }
    }
    released.clear();
}

int CNodeLink::GetLiveLinkCount()
{
    const std::lock_guard<std::mutex> lock(g_linksMutex);
    return g_nLiveLinks;
}
