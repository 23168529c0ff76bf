// TMeshBoxNode: tree links and teardown, the candidate search, the inside test and the
// diagnostic listing. The searches keep their own stacks instead of recursing.
#include "foundation/TMeshBoxNode.h"

#include "foundation/TMeshFace.h"
#include "foundation/TMeshVertex.h"

#include "platform/CString.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

TMeshBoxNode::TMeshBoxNode(std::unique_ptr<TMeshBox> box)
    : m_box(box ? std::move(box) : std::make_unique<TMeshBox>())
{
}

TMeshBoxNode::~TMeshBoxNode()
{
    Unlink();
    // Take the first child out; hand its own children to this node first, so that the child
    // goes without any and nothing recurses. Each node is handed on once.
    while (TMeshBoxNode* child = m_firstChild)
    {
        if (TMeshBoxNode* grandchild = child->m_firstChild)
        {
            TMeshBoxNode* last = grandchild;
            for (;; last = last->m_next)
            {
                last->m_parent = this;
                if (!last->m_next)
                    break;
            }
            last->m_next = child->m_next;
            if (child->m_next)
                child->m_next->m_prev = last;
            child->m_next = grandchild;
            grandchild->m_prev = child;
            child->m_firstChild = nullptr;
        }
        delete child; // unlinks itself
    }
}

void TMeshBoxNode::Unlink()
{
    if (m_prev)
        m_prev->m_next = m_next;
    else if (m_parent && m_parent->m_firstChild == this)
        m_parent->m_firstChild = m_next;
    if (m_next)
        m_next->m_prev = m_prev;
    m_parent = nullptr;
    m_prev = nullptr;
    m_next = nullptr;
}

bool TMeshBoxNode::AttachChild(std::unique_ptr<TMeshBoxNode>& child)
{
    TMeshBoxNode* const node = child.get();
    if (!node || node->m_parent || node->m_prev || node->m_next)
        return false;
    if (m_firstChild && m_firstChild->m_parent != this)
        return false;
    for (const TMeshBoxNode* ancestor = this; ancestor; ancestor = ancestor->m_parent)
    {
        if (ancestor == node)
            return false;
    }
    node->m_parent = this;
    node->m_next = m_firstChild;
    if (m_firstChild)
        m_firstChild->m_prev = node;
    m_firstChild = child.release();
    return true;
}

std::unique_ptr<TMeshBoxCell> CollectCandidates(const TMeshBoxNode* node, const TMeshVertex* p)
{
    std::unique_ptr<TMeshBoxCell> head;
    if (!node || !p)
        return head;
    std::unique_ptr<TMeshBoxCell>* tail = &head;
    std::vector<const TMeshBoxNode*> pending{node};
    std::vector<const TMeshBoxNode*> children;
    while (!pending.empty())
    {
        const TMeshBoxNode* current = pending.back();
        pending.pop_back();
        if (!current->GetBox().IsReachableFrom(*p))
            continue;
        if (!current->GetFirstChild())
        {
            *tail = std::make_unique<TMeshBoxCell>(&current->GetBox());
            tail = &(*tail)->next;
            continue;
        }
        // Children go on the stack last first, so they come off in child order.
        children.clear();
        for (const TMeshBoxNode* child = current->GetFirstChild(); child;
             child = child->GetNextSibling())
            children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return head;
}

bool PointInMesh(const TMeshBoxNode* root, const TMeshVertex* p, bool invert)
{
    if (!p)
        return false;
    const TPoint3D& point = p->GetPoint();
    if (!root || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return invert;

    // Private vertices ranked ahead of every mesh vertex: the query point first, so that its
    // perturbation decides every test it takes part in, then the far end of the segment. Both
    // live on this thread's stack.
    const double maxX = root->GetBox().box.max.x;
    // Strictly beyond the box whatever its position, also when its maximum x is 0.
    const double farX = maxX + std::max(std::fabs(maxX) / 10, 1.0);
    const TMeshVertex query(point, 0);
    const TMeshVertex far(TPoint3D{farX, point.y, point.z}, 1);

    // The candidates of CollectCandidates, visited where they are found instead of chained:
    // only their number of crossings counts, not their order. The stack is this thread's
    // and keeps its room from query to query, so a query allocates nothing once it has grown.
    thread_local std::vector<const TMeshBoxNode*> pending;
    pending.assign(1, root);
    bool inside = false;
    while (!pending.empty())
    {
        const TMeshBoxNode* current = pending.back();
        pending.pop_back();
        if (!current->GetBox().IsReachableFrom(query))
            continue;
        if (!current->GetFirstChild())
        {
            const TMeshFace* face = current->GetBox().face;
            inside ^= face && face->IsCrossedBy(&query, &far);
            continue;
        }
        for (const TMeshBoxNode* child = current->GetFirstChild(); child;
             child = child->GetNextSibling())
            pending.push_back(child);
    }
    return inside != invert;
}

void DumpBoxTree(std::FILE* file, const TMeshBoxNode* node)
{
    if (!file || !node)
        return;
    std::vector<std::pair<const TMeshBoxNode*, int>> pending{{node, 1}};
    std::vector<const TMeshBoxNode*> children;
    while (!pending.empty())
    {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        const TBox3D& box = current->GetBox().box;
        CString line(' ', 2 * (depth - 1));
        line.AppendFormat("%d - %12.3f %12.3f %12.3f %12.3f %12.3f %12.3f\n", depth, box.min.x,
                          box.max.x, box.min.y, box.max.y, box.min.z, box.max.z);
        std::fputs(line, file);

        children.clear();
        for (const TMeshBoxNode* child = current->GetFirstChild(); child;
             child = child->GetNextSibling())
            children.push_back(child);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.emplace_back(*it, depth + 1);
    }
}
