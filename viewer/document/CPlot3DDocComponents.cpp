// CPlot3DDoc: the component tree of the file's component-data block, read through the
// component-data library and turned into the objects manager's groups and components; the flat
// list that stands for it without one; the current object of the tree.
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"
#include "viewer/xyplotdata/CXyPlotPoint.h"
#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "viewer/componentdata/CZuvLibraryLoader.h"
#include "viewer/componentdata/ComponentTree.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManNode.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/document/IPlotSceneView.h"

#include "viewer/reader/EPltBinaryException.h"

#include "viewer/fields/CPlotComponent.h"

#include "common/looks/IColorLookupTable.h"
#include "common/textures/CTexturesLibsContainer.h"

#include "model/looks/CVisualPropsFaced.h"

#include "foundation/ObjRefHolder.h"

#include "platform/TRegistry.h"

#include <algorithm>
#include <string>

namespace
{
/// The colour role of the default look, the look of a node whose look the library could not
/// give and of the nodes of the flat list.
constexpr int kDefaultLookRole = 0;

std::uint32_t DefaultLookColor()
{
    return TRegistry<const IColorLookupTable>::Get().GetColor(kDefaultLookRole);
}

/// The texture of the viewer's libraries with that full name; null when none has it.
ITexture* FindLookTexture(const std::string& name)
{
    CTexturesLibsContainer* textures = CTexturesLibsContainer::GetInstance();
    return textures && !name.empty() ? textures->FindLibraryTexture(CString(name.c_str()))
                                     : nullptr;
}

/// The look of the custom appearance that the library's look of a node describes. A texture
/// that no library has leaves the look (or face) textured without a texture: it is painted in
/// its colour.
ObjRefHolder<CVisualProps> MakeVisualProps(const TComponentLook& from)
{
    switch (from.kind)
    {
    case TComponentLook::kFaced:
    {
        ObjRefHolder<CVisualPropsFaced> look(new CVisualPropsFaced);
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side)
            {
                const TComponentLook::TFace& face =
                    from.faces[static_cast<std::size_t>(2 * axis + side)];
                if (face.textured)
                    look->SetFaceTexture(axis, side, FindLookTexture(face.textureName),
                                         face.textureMode);
                else
                    look->SetFaceColor(axis, side, face.color);
            }
        return look;
    }
    case TComponentLook::kSolid:
    {
        ObjRefHolder<CVisualPropsSolid> look(new CVisualPropsSolid);
        look->SetTexture(FindLookTexture(from.textureName), from.textureMode);
        return look;
    }
    case TComponentLook::kPlain:
    default:
    {
        ObjRefHolder<CVisualProps> look(new CVisualProps);
        look->SetColor(from.color);
        return look;
    }
    }
}

/// A plain look in the default colour.
ObjRefHolder<CVisualProps> MakeDefaultVisualProps()
{
    ObjRefHolder<CVisualProps> look(new CVisualProps);
    look->SetColor(DefaultLookColor());
    return look;
}

void CopyData(const TComponentTreeNode& from, TComponentNodeData& to)
{
    to.info = CString(from.info.c_str());
    to.maxTemperature = from.maxTemperature;
    std::copy(from.orientation.begin(), from.orientation.end(), to.orientation.begin());
    to.numericId = from.numericId;
}

void Configure(CObjManNode& node, const TComponentTreeNode& from, CDocument* document)
{
    node.SetDocument(document);
    node.SetName(CString(from.name.c_str()));
    node.SetAppearance(from.appearance);
    if (from.flags)
        node.ModifyFlags(0, from.flags);
}

// The node kind of each plot component type in the flat components list (0 for the rest).
int ComponentNodeKind(int type)
{
    static constexpr int kKinds[] = {0,  8,  11, 12, 10, 9, 1,  2,  4,  5, 14, 28,
                                     29, 30, 31, 32, 33, 3, 36, 37, 17, 0, 45};
    return type >= 0 && type < static_cast<int>(std::size(kKinds)) ? kKinds[type] : 0;
}

// Enclosure wall patches, openings and symmetry walls start hidden in the list.
bool IsEnclosurePart(int type)
{
    return type >= 1 && type <= 3;
}
} // namespace

bool CPlot3DDoc::LoadComponentTree()
{
    m_hasBoards = false;
    if (m_data.m_componentData.empty())
        return false;
    TComponentTreeContext context;
    context.links = &m_data.m_links;
    context.defaultColor = DefaultLookColor();
    const TZuvLibraryFactory factory = m_zuvFactory ? m_zuvFactory : MakeZuvLibraryFactory();
    std::unique_ptr<TComponentTreeNode> tree =
        LoadComponentData(m_data.m_componentData, factory, context);
    // The objects manager's root is a group: a tree of one component is none.
    if (!tree || !tree->group)
        return false;

    std::unordered_map<const CPlotComponent*, const CObjManComp*> partNodes;
    // Depth first, each tree node beside the group it goes into.
    struct TPending
    {
        const TComponentTreeNode* from;
        CObjManGroupComp* into;
    };
    auto root = std::make_unique<CObjManGroupComp>(tree->board);
    root->SetKind(tree->kind);
    Configure(*root, *tree, this);
    CopyData(*tree, root->GetData());
    std::vector<TPending> pending;
    // Children go on the stack last first, so that they are inserted in the library's order.
    for (auto child = tree->children.rbegin(); child != tree->children.rend(); ++child)
        pending.push_back({child->get(), root.get()});
    while (!pending.empty())
    {
        const TPending next = pending.back();
        pending.pop_back();
        const TComponentTreeNode& from = *next.from;
        if (from.group)
        {
            auto group = std::make_unique<CObjManGroupComp>(from.board);
            group->SetKind(from.kind);
            Configure(*group, from, this);
            CopyData(from, group->GetData());
            auto* inserted =
                static_cast<CObjManGroupComp*>(next.into->InsertChild(std::move(group)));
            for (auto child = from.children.rbegin(); child != from.children.rend(); ++child)
                pending.push_back({child->get(), inserted});
            continue;
        }
        auto component = std::make_unique<CObjManComp>();
        component->SetKind(from.kind);
        Configure(*component, from, this);
        CopyData(from, component->GetData());
        if (from.power)
            component->SetPower(*from.power);
        component->SetVisualProps(MakeVisualProps(from.look).Get());
        // A probe component's number is the position of its monitor point.
        if (from.numericId)
            component->SetIndex(*from.numericId);
        for (CPlotComponent* part : from.parts)
            component->AddPlotComponent(part);
        const CObjManComp* inserted =
            static_cast<const CObjManComp*>(next.into->InsertChild(std::move(component)));
        if (inserted->GetKind() == CObjManComp::kProbeKind && inserted->GetIndex() >= 0 &&
            inserted->GetIndex() < static_cast<int>(m_data.m_monitorPoints.size()))
            m_data.m_monitorPoints[static_cast<std::size_t>(inserted->GetIndex())].m_node =
                inserted;
        for (CPlotComponent* part : from.parts)
            partNodes[part] = inserted;
    }
    // Every plot component must stand on a node of the tree.
    for (const std::unique_ptr<CPlotComponent>& part : m_data.m_components)
        if (!partNodes.count(part.get()))
            throw kPltBadComponentData;
    for (std::size_t i = 0; i < m_data.m_components.size(); ++i)
        m_data.m_componentOnNode[i] = true;
    m_partNodes = std::move(partNodes);
    m_rootGroups.SetComponents(std::move(root));
    m_hasBoards = context.hasBoards;
    return true;
}

void CPlot3DDoc::SetCurrentObject(CObjManNode* node)
{
    if (m_currentObject)
        m_currentObject->ModifyFlags(CObjManNode::kCurrent, 0);
    m_currentObject = node;
    if (node)
        node->ModifyFlags(0, CObjManNode::kCurrent);
    if (auto* section = dynamic_cast<CObjManSection*>(node))
        m_sectionPart.SetCurrentSection(section);
    m_xyPlotPart.OnCurrentObject(node);
    NotifyViews(nullptr, hintCurrentObject);
}

void CPlot3DDoc::BuildComponentsList()
{
    auto root = std::make_unique<CObjManGroupComp>();
    root->SetDocument(this);
    root->SetName("Components list");
    root->SetKind(CObjManGroupComp::kComponentsListKind);
    for (const std::unique_ptr<CPlotComponent>& part : m_data.m_components)
    {
        auto node = std::make_unique<CObjManComp>();
        node->SetDocument(this);
        node->SetName(part->GetName());
        node->SetKind(ComponentNodeKind(part->GetType()));
        if (IsEnclosurePart(part->GetType()))
            node->ModifyFlags(0, CObjManNode::kHidden);
        node->SetAppearance(CObjManNode::kTypeColour);
        node->SetVisualProps(MakeDefaultVisualProps().Get());
        node->AddPlotComponent(part.get());
        m_partNodes[part.get()] = node.get();
        root->InsertChild(std::move(node));
    }
    m_rootGroups.SetComponents(std::move(root));
}

const CMonitorPoint* CPlot3DDoc::GetObjManMonitorPoint(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_data.m_monitorPoints.size()))
        return nullptr;
    return &m_data.m_monitorPoints[static_cast<std::size_t>(index)];
}

const CObjManGroup* CPlot3DDoc::GetObjManTables() const
{
    return GetTables();
}

bool CPlot3DDoc::GetObjManClientSize(int& width, int& height) const
{
    return m_sceneView && m_sceneView->GetSceneClientSize(width, height);
}
