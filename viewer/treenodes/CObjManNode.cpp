// CObjManNode and CObjManGroup: the objects-manager tree's entries, their flags, saved display
// state, archive form and walks over the tree.
#include "viewer/treenodes/CObjManNode.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <set>
#include <string>

// Holds a tree of named nodes in which a group owns its children and each child points back to the
// group without owning it. Flag changes made on a group pass through a mask that lets only hiding
// and the inside-current mark reach the children. Saving and restoring display states walk the
// tree in the same order and match entries by position, so the tree must keep its shape between
// the two. Loading builds the new children aside and sets their parent pointers afterwards, since
// those are not archived. The leaf iterator keeps one cursor per level and relies on the parent
// pointers to climb back up.
IMPLEMENT_SERIAL(CObjManNode, CObject, CObjManNode::kSchema | VERSIONABLE_SCHEMA)
IMPLEMENT_DYNAMIC(CObjManGroup, CObjManNode)
IMPLEMENT_SERIAL(CObjManNodeState, CObject, CObjManNodeState::kSchema | VERSIONABLE_SCHEMA)

namespace
{
// The node as a group, null for a leaf. The tree's walks ask it of every node; a failing
// dynamic_cast searches the whole hierarchy of the node's class and was most of a walk's cost,
// where the class chain of the node's runtime class is a few pointers.
CObjManGroup* ObjManNodeAsGroup(CObjManNode* node)
{
    return node && node->IsKindOf(RUNTIME_CLASS(CObjManGroup)) ? static_cast<CObjManGroup*>(node)
                                                               : nullptr;
}

const CObjManGroup* ObjManNodeAsGroup(const CObjManNode* node)
{
    // The const is cast away only to share the lookup above, which changes nothing; the result is
    // const again for the caller.
    return ObjManNodeAsGroup(const_cast<CObjManNode*>(node));
}
} // namespace

namespace
{

// The bits a group hands down to its children.
constexpr std::uint32_t kInherited = CObjManNode::kHidden | CObjManNode::kInsideCurrent;
// The bits a saved display state brings back.
constexpr std::uint32_t kRestored =
    CObjManNode::kChecked | CObjManNode::kHidden | CObjManNode::kCollapsed;
// The bits a stored flag word sets; the class gives the others.
constexpr std::uint32_t kStoredBits = 0xFFFFu;
// Icons of cooling devices and racks: they keep their mode when a group takes variable colour.
constexpr int kCoolingDeviceIcon = 55;
constexpr int kRackIcon = 56;
// Icons of component arrays, hollow boxes and heat sinks: collected as one object.
constexpr int kFirstWholeIcon = 21;
constexpr int kLastWholeIcon = 23;
// Trailing digits that MakeUniqueChildName reads as the base's number.
constexpr int kMaxNameDigits = 7;

} // namespace

// ---------------------------------------------------------------------------------------------
// CObjManNode

void CObjManNode::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_flags);
        ar << m_name;
        return;
    }
    // Both values are read into locals first, so an archive exception leaves the node as it was.
    std::int32_t stored = 0;
    CString name;
    ar >> stored;
    ar >> name;
    m_pDocument = ar.m_pDocument;
    // The stored word was written whole, but only its low half counts here. A node holding 0x90001
    // that reads 0x10006 ends with 0x90006: the upper bits stay its own and the lower ones are
    // replaced.
    m_flags = (m_flags & ~kStoredBits) | (static_cast<std::uint32_t>(stored) & kStoredBits);
    m_name = name;
}

// The copy gets the source's parent pointer although that parent does not own it; InsertChild
// overwrites the pointer once the copy is placed in a group. Flags are assigned directly, so no
// mask adjustment or handing down takes place.
void CObjManNode::CopyTo(CObjManNode& copy) const
{
    copy.m_flags = m_flags;
    copy.m_appearance = m_appearance;
    copy.m_name = m_name;
    copy.m_parent = m_parent;
    copy.m_pDocument = m_pDocument;
    copy.m_index = m_index;
}

std::unique_ptr<CObjManNode> CObjManNode::Clone() const
{
    auto copy = std::make_unique<CObjManNode>();
    CopyTo(*copy);
    return copy;
}

void CObjManNode::ResetBox(TPoint3D& min, TPoint3D& max)
{
    // The box is inverted so that the first point added replaces both ends on each axis. DBL_MIN
    // would not serve for the maximum, because it is the smallest positive normal double and not
    // the lowest value.
    min = {DBL_MAX, DBL_MAX, DBL_MAX};
    max = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
}

void CObjManNode::AddToBox(const TPoint3D& point, TPoint3D& min, TPoint3D& max)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        min[axis] = std::min(min[axis], point[axis]);
        max[axis] = std::max(max[axis], point[axis]);
    }
}

std::uint32_t CObjManNode::AdjustSetMask(std::uint32_t set) const
{
    // Checkability is judged by the flags the node has before the change, so setting 0x10001 on a
    // node without 0x10000 yields 0x10000 only.
    if (!(m_flags & kCheckable))
        set &= ~std::uint32_t{kChecked};
    if (set & kCurrent)
        set |= kInsideCurrent;
    return set;
}

void CObjManNode::ModifyFlags(std::uint32_t clear, std::uint32_t set)
{
    set = AdjustSetMask(set);
    if (clear & kCurrent)
        clear |= kInsideCurrent;
    // Clearing comes first, so a bit named in both masks ends up set. With flags 0x19 and a clear
    // mask of 0x10, the mask grows to 0x18 and 0x1 remains.
    m_flags = (m_flags & ~clear) | set;
}

void CObjManNode::ToggleFlags(std::uint32_t mask)
{
    m_flags ^= AdjustSetMask(mask);
}

void CObjManNode::SetAppearance(std::uint32_t mode)
{
    if (m_flags & kHasAppearance)
        m_appearance = mode;
}

void CObjManNode::SaveState(CObjManNodeStateList& states) const
{
    // This constructor marks the appearance as present, so a state taken here brings the
    // appearance back as well as the flags.
    states.emplace_back(m_flags, m_appearance);
}

bool CObjManNode::RestoreState(const CObjManNodeStateList& states, int& cursor)
{
    if (cursor < 0 || cursor >= static_cast<int>(states.size()))
        return false;
    // The cursor is shared by the whole walk and moves on by one entry per node. Nothing in an
    // entry names its node, so only the position ties the two together.
    const CObjManNodeState& state = states[static_cast<std::size_t>(cursor++)];
    // The current-object marks are left alone, and nothing is handed down from here because each
    // child has an entry of its own.
    m_flags = (m_flags & ~kRestored) | (state.m_flags & kRestored);
    // A state without an appearance leaves the node's mode unchanged. The limit guards against
    // numbers from an archive: a stored -1 becomes 0xFFFFFFFF and is cut to 4.
    if (state.m_bHasAppearance)
        m_appearance = std::min<std::uint32_t>(state.m_appearance, kVariableMaxColour);
    return true;
}

void CObjManNode::CollectNodes(std::vector<CObjManNode*>& nodes)
{
    nodes.push_back(this);
}

CString CObjManNode::GetPath() const
{
    CString path;
    // The walk stops at the node without a parent, so the root's name is left out: B below A below
    // the root gives "/A/B", and the root itself gives an empty path.
    for (const CObjManNode* node = this; node->m_parent; node = node->m_parent)
        path = CString("/") + node->m_name + path;
    return path;
}

bool CObjManNode::IsDescendantOf(const CObjManGroup* group) const
{
    // The search begins at the parent, so a group does not count as its own descendant, and a null
    // group gives false.
    for (const CObjManGroup* parent = m_parent; parent; parent = parent->m_parent)
        if (parent == group)
            return true;
    return false;
}

CObjManNode* CObjManNode::FindByPath(CObjManNode* start, const CString& path)
{
    if (!start)
        return nullptr;
    const std::string& text = path.str();
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        return text == start->m_name.str() ? start : nullptr;
    // The whole first element must equal the name; sharing a beginning is not enough.
    if (text.compare(0, slash, start->m_name.str()) != 0)
        return nullptr;
    auto* group = ObjManNodeAsGroup(start);
    if (!group)
        return nullptr;
    const CString rest(text.substr(slash + 1).c_str());
    // Siblings may share a name, so a child that matches but lacks the rest of the path does not
    // end the search. For "A/B/C" with two children B, the second is tried when the first has no
    // C.
    for (int i = 0; i < group->GetChildCount(); ++i)
        if (CObjManNode* found = FindByPath(group->GetChild(i), rest))
            return found;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// CObjManGroup

CObjManGroup::~CObjManGroup()
{
    DeleteAllChildren();
}

void CObjManGroup::Serialize(CArchive& ar)
{
    SerializeGroup(ar, RUNTIME_CLASS(CObjManNode));
}

void CObjManGroup::SerializeGroup(CArchive& ar, const CRuntimeClass* accepted)
{
    CObjManNode::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_children.size());
        for (const std::unique_ptr<CObjManNode>& child : m_children)
            ar.WriteObject(child.get());
        return;
    }
    std::int32_t count = 0;
    ar >> count;
    std::vector<std::unique_ptr<CObjManNode>> children;
    if (count > 0)
    {
        // Each child takes at least its two-byte tag.
        ar.CheckRemaining(static_cast<std::uint64_t>(count), 2);
        // Space is reserved only after the count has been checked against the archive, so a
        // damaged count does not by itself cause a huge allocation. A zero or negative count gives
        // a group without children.
        children.reserve(static_cast<std::size_t>(count));
    }
    for (std::int32_t i = 0; i < count; ++i)
    {
        children.emplace_back(static_cast<CObjManNode*>(ar.ReadOwnedObject(accepted)));
        // A null entry is refused because the tree's walks use their children without testing for
        // null.
        if (!children.back())
            ar.ThrowException(CArchiveException::badClass);
    }
    DeleteAllChildren();
    m_children = std::move(children);
    for (const std::unique_ptr<CObjManNode>& child : m_children)
        child->m_parent = this;
}

void CObjManGroup::CloneInto(CObjManGroup& copy) const
{
    CopyTo(copy);
    // Each child clones itself through its virtual method, and InsertChild then points the clone's
    // parent at the new group. Children already in the copy stay in front.
    for (const std::unique_ptr<CObjManNode>& child : m_children)
        copy.InsertChild(child->Clone());
}

CObjManNode* CObjManGroup::FindFlaggedNode(std::uint32_t flags)
{
    if (HasFlags(flags))
        return this;
    for (const std::unique_ptr<CObjManNode>& child : m_children)
    {
        if (auto* group = ObjManNodeAsGroup(child.get()))
        {
            if (CObjManNode* found = group->FindFlaggedNode(flags))
                return found;
        }
        else if (child->HasFlags(flags))
            return child.get();
    }
    return nullptr;
}

void CObjManGroup::ModifyFlagsDeep(std::uint32_t clear, std::uint32_t set)
{
    // The base version is called by name because the group's override would also hand inherited
    // bits down. Here each node gets the full masks exactly once from the recursion.
    CObjManNode::ModifyFlags(clear, set);
    for (const std::unique_ptr<CObjManNode>& child : m_children)
    {
        if (auto* group = ObjManNodeAsGroup(child.get()))
            group->ModifyFlagsDeep(clear, set);
        else
            child->ModifyFlags(clear, set);
    }
}

std::unique_ptr<CObjManNode> CObjManGroup::Clone() const
{
    auto copy = std::make_unique<CObjManGroup>();
    CloneInto(*copy);
    return copy;
}

// Children receive the inherited bits that the caller named as well as those that changed on the
// group. Setting 0x10 on a clear group turns on 0x18, and the children get 0x8 without 0x10. Since
// named bits are passed on even when the group already had them, hiding a hidden group again also
// hides a child that had been shown alone.
void CObjManGroup::ModifyFlags(std::uint32_t clear, std::uint32_t set)
{
    const std::uint32_t before = m_flags;
    CObjManNode::ModifyFlags(clear, set);
    const std::uint32_t after = m_flags;
    const std::uint32_t childClear = (clear | (before & ~after)) & kInherited;
    const std::uint32_t childSet = (set | (~before & after)) & kInherited;
    for (const std::unique_ptr<CObjManNode>& child : m_children)
        child->ModifyFlags(childClear, childSet);
}

void CObjManGroup::ToggleFlags(std::uint32_t mask)
{
    // Children take the group's new value instead of flipping their own. Toggling 0x2 on a shown
    // group sets it on all its children, including one that was already hidden.
    const std::uint32_t adjusted = AdjustSetMask(mask);
    const std::uint32_t before = m_flags;
    CObjManNode::ToggleFlags(mask);
    const std::uint32_t after = m_flags;
    // Every inherited bit that was set or toggled and is now clear, and the other way round.
    const std::uint32_t childClear = ((before | adjusted) & ~after) & kInherited;
    const std::uint32_t childSet = ((~before | adjusted) & after) & kInherited;
    for (const std::unique_ptr<CObjManNode>& child : m_children)
        child->ModifyFlags(childClear, childSet);
}

void CObjManGroup::SetAppearance(std::uint32_t mode)
{
    CObjManNode::SetAppearance(mode);
    for (const std::unique_ptr<CObjManNode>& child : m_children)
    {
        const int icon = child->GetImageIndex();
        // Skipping a child leaves its whole subtree untouched. Only mode 3 does so; the other
        // modes reach these icons too.
        if (mode == kVariableColour && (icon == kCoolingDeviceIcon || icon == kRackIcon))
            continue;
        child->SetAppearance(mode);
    }
}

void CObjManGroup::SaveState(CObjManNodeStateList& states) const
{
    CObjManNode::SaveState(states);
    for (const std::unique_ptr<CObjManNode>& child : m_children)
        child->SaveState(states);
}

bool CObjManGroup::RestoreState(const CObjManNodeStateList& states, int& cursor)
{
    // When the list runs out, nodes already visited keep their restored state. With three entries
    // for a group of three leaves, the group and two leaves are restored, the third is not, and
    // the result is false.
    if (!CObjManNode::RestoreState(states, cursor))
        return false;
    for (const std::unique_ptr<CObjManNode>& child : m_children)
        if (!child->RestoreState(states, cursor))
            return false;
    return true;
}

bool CObjManGroup::GetTotalPower(double& power) const
{
    power = 0.0;
    for (const std::unique_ptr<CObjManNode>& child : m_children)
    {
        // Children that know no power add nothing, so a total of zero can also mean that none was
        // known.
        double childPower = 0.0;
        if (child->GetTotalPower(childPower))
            power += childPower;
    }
    return true;
}

bool CObjManGroup::GetBoundingBox(TPoint3D& min, TPoint3D& max, bool accumulate) const
{
    if (!accumulate)
        ResetBox(min, max);
    bool any = false;
    // The call must stand left of the "||": the other way round, the first child with a box would
    // stop the later ones from being asked. Children always accumulate, or each would empty the
    // box of the ones before it.
    for (const std::unique_ptr<CObjManNode>& child : m_children)
        any = child->GetBoundingBox(min, max, true) || any;
    return any;
}

void CObjManGroup::CollectNodes(std::vector<CObjManNode*>& nodes)
{
    const int icon = GetImageIndex();
    if (icon >= kFirstWholeIcon && icon <= kLastWholeIcon)
    {
        // A whole object goes in as one entry and its parts are not visited. Any other group adds
        // only what its children give, so an empty one adds nothing.
        nodes.push_back(this);
        return;
    }
    for (const std::unique_ptr<CObjManNode>& child : m_children)
        child->CollectNodes(nodes);
}

CObjManNode* CObjManGroup::InsertChild(std::unique_ptr<CObjManNode> node, int index)
{
    CObjManNode* raw = node.get();
    // The node must not be null. Its flags are kept as they are; the group's hidden or current
    // marks are not applied on insertion.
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
    // Ownership is moved out before the erase, which would otherwise destroy the node. Its parent
    // pointer stays unchanged until it is inserted elsewhere.
    std::unique_ptr<CObjManNode> taken = std::move(m_children[static_cast<std::size_t>(at)]);
    m_children.erase(m_children.begin() + at);
    return taken;
}

bool CObjManGroup::MoveChild(int from, int to)
{
    const int count = GetChildCount();
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        return false;
    auto first = m_children.begin();
    // `to` is the child's index after the move, and the children between shift by one place. In A
    // B C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    return true;
}

void CObjManGroup::DeleteAllChildren()
{
    m_children.clear();
}

int CObjManGroup::CountLeaves() const
{
    int leaves = 0;
    for (const std::unique_ptr<CObjManNode>& child : m_children)
    {
        if (const auto* group = ObjManNodeAsGroup(child.get()))
            leaves += group->CountLeaves();
        else
            ++leaves;
    }
    return leaves;
}

bool CObjManGroup::AnyLeafWithAppearance(std::uint32_t first, std::uint32_t last) const
{
    for (const std::unique_ptr<CObjManNode>& child : m_children)
    {
        if (const auto* group = ObjManNodeAsGroup(child.get()))
        {
            if (group->AnyLeafWithAppearance(first, last))
                return true;
            continue;
        }
        // Only the leaf's own hidden bit is tested, not those of the groups above it; hiding a
        // group through ModifyFlags puts the bit on its leaves.
        if (child->HasFlags(kHidden) || !child->HasFlags(kHasAppearance))
            continue;
        const std::uint32_t mode = child->GetAppearance();
        if (mode >= first && mode <= last)
            return true;
    }
    return false;
}

std::set<std::string> CObjManGroup::GetChildNames() const
{
    std::set<std::string> taken;
    for (const std::unique_ptr<CObjManNode>& child : m_children)
        taken.insert(child->m_name.str());
    return taken;
}

CString CObjManGroup::MakeUniqueChildName(const CString& base, bool keepIfFree) const
{
    std::set<std::string> taken = GetChildNames();
    std::map<std::string, long long> next;
    return MakeUniqueName(base, keepIfFree, taken, next);
}

CString CObjManGroup::MakeUniqueName(const CString& base, bool keepIfFree,
                                     std::set<std::string>& taken,
                                     std::map<std::string, long long>& next)
{
    const std::string& text = base.str();
    std::size_t prefixLength = text.size();
    long long number = 0;
    long long place = 1;
    // Digits are gathered from the right, each weighted by its place: "Fan12" gives the prefix
    // "Fan" and 2 + 10 = 12. After seven digits the rest belongs to the prefix, so "12345678"
    // splits into "1" and 2345678 and the number stays small.
    for (int digits = 0; digits < kMaxNameDigits && prefixLength > 0; ++digits)
    {
        const char c = text[prefixLength - 1];
        if (c < '0' || c > '9')
            break;
        number += (c - '0') * place;
        place *= 10;
        --prefixLength;
    }
    const bool hasDigits = prefixLength < text.size();
    // A base ending in a digit is counted on even when it is free: "Fan12" becomes "Fan13" at the
    // earliest.
    if (keepIfFree && !hasDigits && !taken.contains(text))
    {
        taken.insert(text);
        return base;
    }

    const std::string prefix = text.substr(0, prefixLength);
    // Numbers below the remembered one were taken, and names are never given back.
    const std::string key = prefix + '\n' + std::to_string(number);
    // A new key starts at zero, which is raised to 1 so that the base's own number is not offered.
    // The value is an offset from that number: with "Fan12" and "Fan13" taken, base "Fan12" tries
    // 13, settles on "Fan14" and remembers 3.
    long long n = std::max(next[key], 1LL);
    // One more candidate than there are names: one of them is free.
    const long long last = n + static_cast<long long>(taken.size());
    std::string candidate;
    for (; n <= last; ++n)
    {
        candidate = prefix + std::to_string(number + n);
        if (!taken.contains(candidate))
            break;
    }
    next[key] = n + 1;
    taken.insert(candidate);
    return CString(candidate.c_str());
}

CObjManLeafIterator CObjManGroup::BeginLeaves() const
{
    CObjManLeafIterator it(this, 0);
    // The first child may be a group, even an empty one, so the cursor has to be moved to a real
    // leaf. Without any leaf it stops past the root's last child, which equals EndLeaves.
    it.Settle();
    return it;
}

CObjManLeafIterator CObjManGroup::EndLeaves() const
{
    return CObjManLeafIterator(this, GetChildCount());
}

// ---------------------------------------------------------------------------------------------
// CObjManNodeState

void CObjManNodeState::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_flags) << static_cast<std::int32_t>(m_appearance);
        return;
    }
    unsigned int schema = ar.GetObjectSchema();
    // Read as a part of another object rather than as an object of its own: our own form.
    if (schema == 0xFFFFFFFFu)
        schema = kSchema;
    if (schema > kSchema)
        ar.ThrowException(CArchiveException::badSchema);
    std::int32_t flags = 0;
    ar >> flags;
    m_flags = static_cast<std::uint32_t>(flags);
    // The first schema holds the flags alone; reading an appearance there would consume bytes that
    // belong to whatever follows.
    m_bHasAppearance = schema == kSchema;
    if (m_bHasAppearance)
    {
        std::int32_t appearance = 0;
        ar >> appearance;
        m_appearance = static_cast<std::uint32_t>(appearance);
    }
}

// ---------------------------------------------------------------------------------------------
// CObjManLeafIterator

CObjManLeafIterator::CObjManLeafIterator(const CObjManGroup* root, int firstCursor)
    : m_root(root), m_current(root), m_cursors{firstCursor}
{
    m_cursors.reserve(16);
}

void CObjManLeafIterator::Next()
{
    // At the end the call does nothing, so the iterator stays equal to EndLeaves however often it
    // is advanced.
    if (m_current == m_root && m_cursors.back() >= m_root->GetChildCount())
        return;
    ++m_cursors.back();
    Settle();
}

// The last cursor always indexes the children of the current group, and the ones before it index
// the groups on the way down. Adding or removing children, or changing parents, during a walk
// breaks this match.
void CObjManLeafIterator::Settle()
{
    for (;;)
    {
        if (m_cursors.back() >= m_current->GetChildCount())
        {
            if (m_current == m_root)
                return;
            m_current = m_current->GetParent();
            m_cursors.pop_back();
            // The parent's cursor still points at the group just finished; without this step the
            // loop would enter the same group again forever.
            ++m_cursors.back();
            continue;
        }
        const CObjManNode* child = m_current->GetChild(m_cursors.back());
        const auto* group = ObjManNodeAsGroup(child);
        if (!group)
            return;
        m_current = group;
        // An empty group is entered like any other and left on the next turn of the loop.
        m_cursors.push_back(0);
    }
}

bool CObjManLeafIterator::IsEqual(const CObjManLeafIterator& other) const
{
    return m_root == other.m_root && m_current == other.m_current && m_cursors == other.m_cursors;
}

CObjManNode* CObjManLeafIterator::GetLeaf() const
{
    // After Settle a cursor past the children occurs only at the root, where it marks the end.
    if (m_cursors.back() >= m_current->GetChildCount())
        return nullptr;
    return m_current->GetChild(m_cursors.back());
}
