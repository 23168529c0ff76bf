// CObjManNode and CObjManGroup: the objects-manager tree's entries.
#include "viewer/frame/CObjManNode.h"

#include <algorithm>

namespace
{

// The bits a group hands down to its children.
constexpr std::uint32_t kInherited = CObjManNode::kHidden | CObjManNode::kInsideCurrent;
// Icons of cooling devices and racks: they keep their mode when a group takes variable colour.
constexpr int kCoolingDeviceIcon = 55;
constexpr int kRackIcon = 56;

} // namespace

// Both ModifyFlags overrides pass through here, so one mask can be applied to a mixed subtree:
// nodes without kCheckable drop kChecked and take the rest.
std::uint32_t CObjManNode::AdjustSetMask(std::uint32_t set) const
{
    if (!(m_flags & kCheckable))
        set &= ~std::uint32_t{kChecked};
    if (set & kCurrent)
        set |= kInsideCurrent;
    return set;
}

// Clearing comes before setting, so a bit given in both masks ends up set.
void CObjManNode::ModifyFlags(std::uint32_t clear, std::uint32_t set)
{
    set = AdjustSetMask(set);
    if (clear & kCurrent)
        clear |= kInsideCurrent;
    m_flags = (m_flags & ~clear) | set;
}

void CObjManNode::SetAppearance(std::uint32_t mode)
{
    if (m_flags & kHasAppearance)
        m_appearance = mode;
}

CString CObjManNode::GetPath() const
{
    CString path;
    // The loop stops at the node without a parent and leaves its name out: C under B under the
    // root gives "/B/C", and the root itself gives an empty path.
    for (const CObjManNode* node = this; node->m_parent; node = node->m_parent)
        path = CString("/") + node->m_name + path;
    return path;
}

bool CObjManNode::IsDescendantOf(const CObjManGroup* group) const
{
    // The walk starts at the parent, so a group does not count as its own descendant.
    for (const CObjManGroup* parent = m_parent; parent; parent = parent->m_parent)
        if (parent == group)
            return true;
    return false;
}

CObjManGroup::~CObjManGroup()
{
    DeleteAllChildren();
}

void CObjManGroup::ModifyFlags(std::uint32_t clear, std::uint32_t set)
{
    const std::uint32_t before = m_flags;
    CObjManNode::ModifyFlags(clear, set);
    const std::uint32_t after = m_flags;
    // The difference between before and after catches kInsideCurrent, which the base call derives
    // from kCurrent and the caller's masks may lack. Setting 0x10 on a group with no flags gives
    // 0x18, of which children receive only 0x8. The caller's own masks are kept as well, so hiding
    // an already hidden group still reaches a child that was shown.
    const std::uint32_t childClear = (clear | (before & ~after)) & kInherited;
    const std::uint32_t childSet = (set | (~before & after)) & kInherited;
    for (const std::unique_ptr<CObjManNode>& child : m_children)
        child->ModifyFlags(childClear, childSet);
}

void CObjManGroup::SetAppearance(std::uint32_t mode)
{
    CObjManNode::SetAppearance(mode);
    // The mode is passed on even when this group lacks kHasAppearance and keeps its own value.
    for (const std::unique_ptr<CObjManNode>& child : m_children)
    {
        const int icon = child->GetImageIndex();
        // Skipping a group with one of these icons leaves its whole subtree unchanged, since its
        // own SetAppearance is not called.
        if (mode == kVariableColour && (icon == kCoolingDeviceIcon || icon == kRackIcon))
            continue;
        child->SetAppearance(mode);
    }
}

CObjManNode* CObjManGroup::InsertChild(std::unique_ptr<CObjManNode> node, int index)
{
    // Taken before the move empties `node`, which must not be null.
    CObjManNode* raw = node.get();
    raw->m_parent = this;
    if (index == -1 || index >= GetChildCount())
        m_children.push_back(std::move(node));
    else
        m_children.insert(m_children.begin() + std::max(index, 0), std::move(node));
    return raw;
}

int CObjManGroup::IndexOfChild(const CObjManNode* node) const
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == node)
            return static_cast<int>(i);
    return -1;
}

std::unique_ptr<CObjManNode> CObjManGroup::RemoveChild(const CObjManNode* node)
{
    const int at = IndexOfChild(node);
    if (at < 0)
        return nullptr;
    // Ownership is moved out first, because erasing the slot would otherwise delete the node.
    std::unique_ptr<CObjManNode> taken = std::move(m_children[static_cast<std::size_t>(at)]);
    m_children.erase(m_children.begin() + at);
    return taken;
}

// Deletes the nodes with their subtrees, so pointers obtained from GetChild or InsertChild must
// not be used afterwards.
void CObjManGroup::DeleteAllChildren()
{
    m_children.clear();
}
