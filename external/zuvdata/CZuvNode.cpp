// The component tree's nodes and their reference counts.
#include "external/zuvdata/CZuvNode.h"

// Holds the reference counting, the setters and the value comparison of the tree's nodes. A node
// starts with one reference for its creator; a group adds one for each child it appends and gives
// it back in its destructor, so the last release of a root also lets go of the children below it.
// Comparison goes from the shared fields to those of the kind and, for groups, down through the
// children.
void CZuvNode::AddRef()
{
    ++m_nRefs;
}

void CZuvNode::Release()
{
    if (--m_nRefs == 0)
        delete this;
}

void CZuvNode::SetNodeInfo(const std::string& name, const std::string& label,
                           std::int32_t typeCode, std::int32_t state, bool mark)
{
    m_name = name;
    m_label = label;
    m_nTypeCode = typeCode;
    m_nState = state;
    m_bMark = mark;
}

void CZuvNode::SetMaxTemperature(double t)
{
    m_bHasMaxTemperature = true;
    m_maxTemperature = t;
}

bool CZuvNode::IsEqual(const CZuvNode& other) const
{
    // The flag and the value both count, so a node without a temperature differs from one set to
    // 0.0.
    return GetKind() == other.GetKind() && m_name == other.m_name && m_label == other.m_label &&
           m_nTypeCode == other.m_nTypeCode && m_nState == other.m_nState &&
           m_bMark == other.m_bMark && m_bHasMaxTemperature == other.m_bHasMaxTemperature &&
           m_maxTemperature == other.m_maxTemperature;
}

void CZuvNodeGroup::CreateNew(CZuvNodeGroup** out)
{
    *out = new CZuvNodeGroup;
}

CZuvNodeGroup::~CZuvNodeGroup()
{
    for (CZuvNode* child : m_children)
        child->Release();
}

void CZuvNodeGroup::AppendNode(CZuvNode* node)
{
    if (!node)
        return;
    // The caller keeps its own reference and still has to release it after appending.
    node->AddRef();
    m_children.push_back(node);
}

bool CZuvNodeGroup::IsEqual(const CZuvNode& other) const
{
    if (!CZuvNode::IsEqual(other))
        return false;
    // The base comparison has already matched the kinds, which is what makes this downcast valid.
    const auto& group = static_cast<const CZuvNodeGroup&>(other);
    if (group.m_children.size() != m_children.size())
        return false;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (!m_children[i]->IsEqual(*group.m_children[i]))
            return false;
    return true;
}

void CZuvNodeComponent::CreateNew(CZuvNodeComponent** out)
{
    *out = new CZuvNodeComponent;
}

void CZuvNodeComponent::SetPower(std::int32_t kind, double power)
{
    m_bHasPower = true;
    m_nPowerKind = kind;
    m_power = power;
}

bool CZuvNodeComponent::IsEqual(const CZuvNode& other) const
{
    if (!CZuvNode::IsEqual(other))
        return false;
    const auto& component = static_cast<const CZuvNodeComponent&>(other);
    return m_nLinkId == component.m_nLinkId && m_bHasPower == component.m_bHasPower &&
           m_nPowerKind == component.m_nPowerKind && m_power == component.m_power &&
           m_look == component.m_look && m_rotation == component.m_rotation;
}
