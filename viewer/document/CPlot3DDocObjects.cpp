// CPlot3DDoc: hiding objects, their appearance, the recently hidden list and the variable the
// model's surfaces show.
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManComp.h"

#include "viewer/settings/CModelViewSettings.h"

#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/DomainClamp.h"

#include <algorithm>

namespace
{
void RemoveFirst(std::vector<CObjManNode*>& list, const CObjManNode* node)
{
    const auto found = std::find(list.begin(), list.end(), node);
    if (found != list.end())
        list.erase(found);
}
} // namespace

bool CPlot3DDoc::ToggleObjectHidden(CObjManNode* node)
{
    if (!node)
        return false;
    return SetObjectHidden(node, !node->HasFlags(CObjManNode::kHidden));
}

bool CPlot3DDoc::SetObjectHidden(CObjManNode* node, bool hide)
{
    if (!node)
        return false;
    BeginStateChange(partObjects);
    if (hide)
    {
        node->ModifyFlags(0, CObjManNode::kHidden);
        m_recentlyHidden.push_back(node);
    }
    else
    {
        node->ModifyFlags(CObjManNode::kHidden, 0);
        RemoveFirst(m_recentlyHidden, node);
    }
    NotifyViews(nullptr, hintObjectLook);
    EndStateChange();
    return true;
}

void CPlot3DDoc::UnhideAllComponents()
{
    CObjManGroupComp* root = GetComponentsRoot();
    if (!root)
        return;
    BeginStateChange(partObjects);
    root->ModifyFlags(CObjManNode::kHidden, 0);
    ForgetHidden(root);
    NotifyViews(nullptr, hintObjectLook);
    EndStateChange();
}

void CPlot3DDoc::UnhideRecent(int i)
{
    const int n = static_cast<int>(m_recentlyHidden.size());
    if (i < 0 || i >= n)
        return;
    (void)SetObjectHidden(m_recentlyHidden[static_cast<std::size_t>(n - 1 - i)], false);
}

bool CPlot3DDoc::SetObjectAppearance(CObjManNode* node, int mode)
{
    if (!node || !node->HasFlags(CObjManNode::kHasAppearance) || mode < 0 ||
        mode > static_cast<int>(CObjManNode::kVariableMaxColour))
        return false;
    BeginStateChange(partObjects);
    node->SetAppearance(static_cast<std::uint32_t>(mode));
    NotifyViews(nullptr, hintObjectLook);
    EndStateChange();
    return true;
}

bool CPlot3DDoc::ClampIntoDomain(TPoint3D& point) const
{
    const std::array<TPoint3D, 3>& box = GetDomainBox();
    ClampToDomain(box[0], box[1], point);
    return true;
}

void CPlot3DDoc::ForgetHidden(const CObjManNode* node)
{
    const auto group = dynamic_cast<const CObjManGroup*>(node);
    std::erase_if(m_recentlyHidden, [&](const CObjManNode* listed)
                  { return listed == node || (group && listed->IsDescendantOf(group)); });
}

bool CPlot3DDoc::IsMeshDisplayMode() const
{
    return !m_modelViewSettings || m_modelViewSettings->m_bMeshDisplay != 0;
}

void CPlot3DDoc::SetModelViewVariable(const CSVarDescriptor* variable)
{
    if (!variable || !m_modelViewSettings)
        return;
    BeginStateChange(partVariableRanges | partViewSettings);
    if (m_modelViewSettings->m_scalarVariable == variable->m_name)
    {
        CancelStateChange();
        return;
    }
    m_modelViewSettings->m_scalarVariable = variable->m_name;
    ShowVariableInRangeView(FindScalarVariable(variable->m_name));
    NotifyViews(nullptr, hintColouring);
    EndStateChange();
}
