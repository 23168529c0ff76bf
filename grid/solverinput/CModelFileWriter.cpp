// The model file: the component tree built through the component-data library and written
// whole through a file replacement.
#include "grid/solverinput/CModelFileWriter.h"

#include "grid/solverinput/CSolverTextFile.h"

#include "external/zuvdata/CZuvData.h"
#include "model/looks/CVisualProps.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_MPO.h"
#include "model/props/CProps_PCM.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"
#include "model/props/IDependentProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/CTransform.h"
#include "foundation/TMatrix3x3.h"

#include "platform/CFileReplacement.h"

#include <cstring>
#include <memory>

namespace
{
// Holders built on this deleter give a node back through Release and never delete it. A node
// appended to a group or set as the root lives on after its holder ends only through a reference
// the receiver holds itself.
struct TNodeRelease
{
    void operator()(CZuvNode* node) const
    {
        if (node)
            node->Release();
    }
};
using TNodeHolder = std::unique_ptr<CZuvNode, TNodeRelease>;

struct TDataRelease
{
    void operator()(CZuvData* data) const
    {
        if (data)
            data->Release();
    }
};
using TDataHolder = std::unique_ptr<CZuvData, TDataRelease>;

// The tests stand in order of precedence and the first flag found decides. A node with both
// NODE_INTERNAL and NODE_WIREFRAME gets 3, one with NODE_WIREFRAME and NODE_CUSTOM_LOOK gets 0,
// and one with none of the three gets 1.
int StateCode(std::uint32_t flags)
{
    if (flags & NODE_INTERNAL)
        return 3;
    if (flags & NODE_WIREFRAME)
        return 0;
    if (flags & NODE_CUSTOM_LOOK)
        return 2;
    return 1;
}

// An internal node gets this mark as well as state 3, while a node that is only hidden gets the
// mark and keeps the state its other flags give.
bool Mark(std::uint32_t flags)
{
    return (flags & (NODE_INTERNAL | NODE_HIDDEN)) != 0;
}

/// The components the model file writes; counted first, so that too many are refused before
/// anything is built.
bool IsWritten(const CCompObj& component, bool noSubmodel, const CString& autoWallName)
{
    // The flag is asked of the component alone: neither CountWritten nor BuildZuvNode tests the
    // flags of a group before going into its children.
    if (component.GetFlags() & NODE_DISABLED)
        return false;
    const CModelProps* props = component.GetProps();
    if (!props)
        return false;
    const int kind = props->GetTypeCode();
    if (kind == PROPS_CUT)
        return false;
    // With a sub-model (`noSubmodel` false) the enclosure's side kinds are left out, except a
    // PROPS_EWP component whose name is no longer the automatic one. One still named
    // `autoWallName` is skipped, a renamed one is written. Without a sub-model the name plays no
    // part.
    return noSubmodel || !IsEnclosureSideKind(kind) ||
           (kind == PROPS_EWP && component.GetName() != autoWallName);
}

// BuildData compares this count with the id limit before building, so the walk and the test must
// stay those of BuildZuvNode. If the two differed, ids could pass the limit unnoticed. Groups add
// nothing themselves, as they receive no link id.
int CountWritten(const CNodeObj* node, bool noSubmodel, const CString& autoWallName)
{
    if (!node)
        return 0;
    if (const CGroupObj* group = node->AsGroupObj())
    {
        int count = 0;
        for (int i = 0; i < group->GetChildCount(); ++i)
            count += CountWritten(group->GetChild(i), noSubmodel, autoWallName);
        return count;
    }
    const CCompObj* component = node->AsCompObj();
    return component && IsWritten(*component, noSubmodel, autoWallName) ? 1 : 0;
}

/// The root of the tree a node belongs to.
const CNodeObj* TreeRoot(const CNodeObj* node)
{
    // A node without a parent is its own root, and null gives null.
    while (node && node->GetParent())
        node = node->GetParent();
    return node;
}

std::string TextureName(const ITexture& texture)
{
    CString name;
    texture.GetFullName(name);
    return name.GetString();
}

// The uniform look and the six face looks are filled independently, and the per-face branch does
// not clear what the first one set. A component without visual properties goes out with the
// defaults of TZuvLook.
TZuvLook Look(const CCompObj& component)
{
    TZuvLook look;
    if (const CVisualProps* visual = component.GetVisualProps())
    {
        look.color = static_cast<std::uint32_t>(visual->GetColor());
        if (const CVisualPropsSolid* textured = visual->AsTextured())
        {
            look.textured = 1;
            look.textureMode = textured->GetTextureMode();
            if (const ITexture* texture = textured->GetTexture())
                look.textureName = TextureName(*texture);
        }
        if (const CVisualPropsFaced* faced = visual->AsPerFace())
        {
            look.perFace = 1;
            for (int axis = 0; axis < 3; ++axis)
                for (int side = 0; side < 2; ++side)
                {
                    // Faces are numbered axis by axis with the two sides next to each other: axis
                    // 0 fills 0 and 1, axis 1 fills 2 and 3, and axis 2, side 1 ends at 5.
                    TZuvFaceLook& face = look.faces[static_cast<std::size_t>(2 * axis + side)];
                    face.color = static_cast<std::uint32_t>(faced->GetFaceColor(axis, side));
                    // As the uniform look, a face whose texture is missing goes as its colour.
                    const ITexture* texture = faced->IsFaceTextured(axis, side)
                                                  ? faced->GetFaceTexture(axis, side)
                                                  : nullptr;
                    // The colour above is stored in either case, so a face without a texture still
                    // has something to be drawn with.
                    if (texture)
                    {
                        face.textured = 1;
                        face.textureMode = faced->GetFaceTextureMode(axis, side);
                        face.textureName = TextureName(*texture);
                    }
                }
        }
    }
    return look;
}
} // namespace

// Kinds with a code of their own return from the switch, and the others fall through to the two
// ranges below it. The geometry matters only for PROPS_SBL, PROPS_PVR, PROPS_PLT and PROPS_FAN.
// The -1 that BuildZuvNode passes for a component without geometry matches no case and gives their
// plain codes 1, 2, 4 and 6.
int CModelFileWriter::ComponentTypeCode(int kind, int geometry)
{
    switch (kind)
    {
    case PROPS_SBL:
        switch (geometry)
        {
        case 3: return 17;
        case 5: return 28;
        case 6: return 29;
        case 7: return 30;
        case 8: return 34;
        case 11: return 44;
        case 12: return 52;
        default: return 1;
        }
    case PROPS_PVR: return geometry == 12 ? 52 : 2;
    case PROPS_HS3: return 3;
    case PROPS_PLT: return geometry == 2 ? 16 : geometry == 10 ? 40 : 4;
    case PROPS_PPR: return 5;
    case PROPS_FAN: return geometry == 2 ? 59 : 6;
    case PROPS_SMO: return 32;
    case PROPS_FSR: return 33;
    case PROPS_MPO: return 50;
    case PROPS_RGN: return 43;
    case PROPS_RNT: return 45;
    case PROPS_NUL: return 0;
    case PROPS_HPP: return 54;
    case PROPS_CPL: return 56;
    case PROPS_PCM: return 57;
    default: break;
    }
    // Both ranges count on the property kinds being numbered without gaps and in the order of the
    // solver's codes: PROPS_HS2 gives 7, the kind after it 8, and PROPS_CTR starts again at 35. A
    // kind inserted inside a range would shift the codes of those after it.
    if (kind >= PROPS_HS2 && kind <= PROPS_CLP)
        return 7 + (kind - PROPS_HS2);
    if (kind >= PROPS_CTR && kind <= PROPS_THV)
        return 35 + (kind - PROPS_CTR);
    // A kind found nowhere above shares the code 0 with PROPS_NUL.
    return 0;
}

// The comparison is with the exact runtime class, so a class derived from a listed one does not
// inherit its code and gets the general 18. Renaming a listed class has the same effect unless its
// entry here is renamed too.
int CModelFileWriter::GroupTypeCode(const CNodeObj& group)
{
    // By the class's own name: several of these classes live in the object libraries above
    // the grid, which this writer does not link.
    static const struct
    {
        const char* name;
        int code;
    } kCodes[] = {
        {"CPackageObj", 19},      {"CEnclosureObj", 20},  {"CESideObj", 21},
        {"CInteriorObj", 22},     {"CContainerObj", 23},  {"CCompArrayObj", 24},
        {"CHollowBoxObj", 25},    {"CHeatSinkPinsObj", 26}, {"CPcbObj", 27},
        {"CNewPcbObj", 27},       {"CFanHubShroudObj", 41}, {"CCrossflowFanObj", 42},
        {"CCRAC", 46},            {"CCoolDevice", 47},    {"CRack", 48},
        {"CTile", 49},            {"CLedObj", 53},        {"CBlowerObj", 55},
    };
    const char* name = group.GetRuntimeClass()->m_lpszClassName;
    for (const auto& entry : kCodes)
        if (std::strcmp(name, entry.name) == 0)
            return entry.code;
    return 18;
}

// Recursion goes depth first in child order, and `counter` moves on only at a written component,
// which fixes the numbering. The caller owns the returned node and has to release it.
CZuvNode* CModelFileWriter::BuildZuvNode(const CNodeObj* node, const TModelFileContext& context,
                                         TPropertyIdMap& ids, int& counter)
{
    if (!node)
        return nullptr;
    const std::uint32_t flags = node->GetFlags();
    if (const CGroupObj* group = node->AsGroupObj())
    {
        // The group is created only when the first written child turns up. A group whose children
        // are all skipped therefore returns null and disappears from its own parent as well, so no
        // empty groups reach the file.
        CZuvNodeGroup* out = nullptr;
        for (int i = 0; i < group->GetChildCount(); ++i)
        {
            // The holder gives up its reference at the end of each pass, whether or not the child
            // was appended.
            TNodeHolder child(BuildZuvNode(group->GetChild(i), context, ids, counter));
            if (!child)
                continue;
            if (!out)
                CZuvNodeGroup::CreateNew(&out);
            out->AppendNode(child.get());
        }
        if (out)
            out->SetNodeInfo(node->GetName().GetString(), node->GetLabel().GetString(),
                             GroupTypeCode(*node), StateCode(flags), Mark(flags));
        return out;
    }
    const CCompObj* component = node->AsCompObj();
    if (!component || !IsWritten(*component, context.noSubmodel, FormatSideKindName(PROPS_EWP)))
        return nullptr;
    const CModelProps* props = component->GetProps();
    const int kind = props->GetTypeCode();
    CZuvNodeComponent* out = nullptr;
    CZuvNodeComponent::CreateNew(&out);
    out->SetLinkId(counter);
    // The cast loses nothing because BuildData has already refused a model with more than
    // kMaxPropertyIds components. Another caller has to keep `counter` within 16 bits itself.
    ids[node] = static_cast<std::uint16_t>(counter);
    ++counter;
    // The room's floor and ceiling labels and a rack's temperature limit come from the
    // data-centre objects, which answer none to this layer: labels and limits stay the node's.
    std::string label = node->GetLabel().GetString();
    // A probe is labelled with its index, which replaces whatever label the node carries.
    if (const auto* probe = dynamic_cast<const CProps_MPO*>(props))
        label = std::to_string(probe->GetProbeIndex());
    const CCompGeom* geometry = component->GetGeometry();
    out->SetNodeInfo(node->GetName().GetString(), label,
                     ComponentTypeCode(kind, geometry ? geometry->GetGeomCode() : -1),
                     StateCode(flags), Mark(flags));
    if (const auto* solid = dynamic_cast<const CProps_SBL*>(props))
        out->SetMaxTemperature(solid->GetMaxTemperature());
    else if (const auto* resistor = dynamic_cast<const CProps_RES*>(props))
        out->SetMaxTemperature(resistor->GetMaxTemperature());
    else if (const auto* pcm = dynamic_cast<const CProps_PCM*>(props))
        out->SetMaxTemperature(pcm->GetMaxTemperature());
    // In a steady run a dependent power is still written, as its independent value. Only a
    // transient run leaves it out, and then SetPower is not called at all.
    TObjRef<IDependentPropConst> power;
    if (props->GetHeatPowerProp(power) && power)
        if (!context.transient || !power->IsDependent())
            out->SetPower(1, power->GetIndependentValue());
    out->SetVisualProps(Look(*component));
    CTransform placement;
    // The rotation is relative to the top of the tree, found by climbing the parents, and not to
    // the enclosing group or to the node BuildData started from.
    GetRelativeTransform(placement, node, TreeRoot(node));
    TMatrix3x3 rotation;
    placement.GetRotationMatrix(rotation);
    std::array<double, 9> matrix{};
    // The matrix is stored row by row, so row 1, column 2 lands at index 5.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            matrix[static_cast<std::size_t>(3 * r + c)] = rotation.m[r][c];
    out->SetRotation(matrix);
    return out;
}

// The count comes first, so a refusal leaves `*out` null and `ids` empty. On success the caller
// owns the data object and has to release it.
bool CModelFileWriter::BuildData(const CNodeObj* root, const TModelFileContext& context,
                                 TPropertyIdMap& ids, CZuvData** out, std::string& error)
{
    *out = nullptr;
    ids.clear();
    const int written = CountWritten(root, context.noSubmodel, FormatSideKindName(PROPS_EWP));
    if (written > kMaxPropertyIds)
    {
        error = "The model has " + std::to_string(written) +
                " components for the solver; its files can number at most " +
                std::to_string(kMaxPropertyIds) + ".";
        return false;
    }
    TDataHolder data;
    {
        CZuvData* created = nullptr;
        CZuvData::CreateNew(&created);
        data.reset(created);
    }
    data->SetProjectInfo(context.version, 0, context.projectPath, context.time);
    int counter = 1;
    TNodeHolder tree(BuildZuvNode(root, context, ids, counter));
    // `tree` is null when nothing was written, and the data object is then still returned, with a
    // null root.
    data->SetRootObject(tree.get());
    *out = data.release();
    return true;
}

// The data is serialised into memory before the target is touched. `ids` is filled while the tree
// is built, so it holds the numbering even when the writing itself fails.
bool CModelFileWriter::WriteModelFile(const std::string& path, const CNodeObj* root,
                                 const TModelFileContext& context, TPropertyIdMap& ids,
                                 std::string& error)
{
    CZuvData* built = nullptr;
    if (!BuildData(root, context, ids, &built, error))
        return false;
    TDataHolder data(built);
    std::string bytes;
    data->WriteObject(bytes);
    std::string cause;
    if (WriteFileReplacing(path, bytes, cause))
        return true;
    error = CSolverTextFile::FormatWriteError(path, cause);
    return false;
}
