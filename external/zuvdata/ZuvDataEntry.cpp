// The run-time entries of the component-data library.
#include "external/zuvdata/ZuvDataEntry.h"

#include "external/zuvdata/CZuvData.h"

#include <array>
#include <atomic>
#include <string>

namespace
{
/// Data handed out and not yet given back.
std::atomic<int> g_openData{0};
constexpr int kFailed = -2147467259; // a generic failure, as the HRESULT E_FAIL reads signed
} // namespace

int ZuvOpenData(const void* block, std::size_t size, CZuvData** out)
{
    if (!out)
        return kFailed;
    *out = nullptr;
    if (!block)
        return kFailed;
    const auto* bytes = static_cast<const unsigned char*>(block);
    std::string error;
    // The block comes padded to whole 32-bit words: the form may end up to three zeros early.
    for (std::size_t padding = 0; padding <= 3 && padding <= size; ++padding)
    {
        // Each round drops one more trailing byte, and only a zero may be dropped. With size 12
        // and a form of 10 bytes, the rounds try 12 bytes, then 11 if bytes[11] is zero, then 10
        // if bytes[10] is zero too. A nonzero byte ends the search, since it cannot be padding.
        if (padding > 0 && bytes[size - padding] != 0)
            break;
        if (CZuvData::ReadObject(bytes, size - padding, out, error))
        {
            // Counted only after a successful read, so a failed open leaves nothing to give back.
            ++g_openData;
            return 0;
        }
    }
    return kFailed;
}

void ZuvReleaseData(CZuvData* data)
{
    if (!data)
        return;
    // Call this once per successful open: the counter drops by one on each call, whatever other
    // references the data still has.
    data->Release();
    --g_openData;
}

int DllCanUnloadNow()
{
    return g_openData.load() == 0 ? 0 : 1;
}

namespace
{
const CZuvNode* Node(const void* node)
{
    // The cast from a void pointer holds only for a handle made from a CZuvNode pointer, as
    // ZuvDataRoot and ZuvGroupChild make them.
    return static_cast<const CZuvNode*>(node);
}

const CZuvNodeGroup* Group(const void* node)
{
    // The kind is tested before the downcast, so null and components both give null, which the
    // group entries turn into a count of 0 or a null child.
    return node && Node(node)->GetKind() == CZuvNode::EKind::Group
               ? static_cast<const CZuvNodeGroup*>(Node(node))
               : nullptr;
}

const CZuvNodeComponent* Component(const void* node)
{
    return node && Node(node)->GetKind() == CZuvNode::EKind::Component
               ? static_cast<const CZuvNodeComponent*>(Node(node))
               : nullptr;
}
} // namespace

const void* ZuvDataRoot(const CZuvData* data)
{
    return data ? data->GetRootObject() : nullptr;
}

int ZuvNodeKind(const void* node)
{
    return node ? static_cast<int>(Node(node)->GetKind()) : 0;
}

const char* ZuvNodeName(const void* node)
{
    // The text belongs to the node's own string, so the pointer lasts only while the node lives
    // and its name is not set again.
    return node ? Node(node)->GetName().c_str() : "";
}

const char* ZuvNodeLabel(const void* node)
{
    return node ? Node(node)->GetLabel().c_str() : "";
}

std::int32_t ZuvNodeTypeCode(const void* node)
{
    return node ? Node(node)->GetTypeCode() : 0;
}

std::int32_t ZuvNodeState(const void* node)
{
    return node ? Node(node)->GetState() : 0;
}

int ZuvNodeMark(const void* node)
{
    return node && Node(node)->GetMark() ? 1 : 0;
}

int ZuvNodeMaxTemperature(const void* node, double* temperature)
{
    if (!node || !Node(node)->HasMaxTemperature())
        return 0;
    // The output is optional: a caller may pass null to ask only whether a temperature is present.
    if (temperature)
        *temperature = Node(node)->GetMaxTemperature();
    return 1;
}

std::int32_t ZuvGroupCount(const void* node)
{
    const CZuvNodeGroup* group = Group(node);
    return group ? group->GetCount() : 0;
}

const void* ZuvGroupChild(const void* node, std::int32_t index)
{
    const CZuvNodeGroup* group = Group(node);
    // GetAt does no range check of its own, so the index is tested here; a negative index or one
    // equal to the count gives null.
    return group && index >= 0 && index < group->GetCount() ? group->GetAt(index) : nullptr;
}

std::int32_t ZuvComponentLinkId(const void* node)
{
    const CZuvNodeComponent* component = Component(node);
    return component ? component->GetLinkId() : 0;
}

int ZuvComponentPower(const void* node, double* power)
{
    const CZuvNodeComponent* component = Component(node);
    if (!component || !component->HasPower())
        return 0;
    if (power)
        *power = component->GetPower();
    return 1;
}

void ZuvComponentLook(const void* node, std::uint32_t* color, std::int32_t* textured,
                      std::int32_t* textureMode)
{
    const CZuvNodeComponent* component = Component(node);
    // A null node or a group yields the default look, so the outputs are overwritten with zeros
    // here, whereas ZuvComponentFace leaves them untouched.
    const TZuvLook look = component ? component->GetVisualProps() : TZuvLook{};
    if (color)
        *color = look.color;
    if (textured)
        *textured = look.textured;
    if (textureMode)
        *textureMode = look.textureMode;
}

namespace
{
/// The face of a component painted face by face; null for anything else.
const TZuvFaceLook* Face(const void* node, int axis, int side)
{
    const CZuvNodeComponent* component = Component(node);
    if (!component || !component->GetVisualProps().perFace || axis < 0 || axis > 2 || side < 0 ||
        side > 1)
        return nullptr;
    // Two slots per axis, side 0 first: axis 1, side 0 gives 2 * 1 + 0 = 2, and axis 2, side 1
    // gives 5, the last of the six.
    return &component->GetVisualProps().faces[static_cast<std::size_t>(2 * axis + side)];
}
} // namespace

const char* ZuvComponentTextureName(const void* node)
{
    const CZuvNodeComponent* component = Component(node);
    return component ? component->GetVisualProps().textureName.c_str() : "";
}

int ZuvComponentFaced(const void* node)
{
    const CZuvNodeComponent* component = Component(node);
    return component && component->GetVisualProps().perFace ? 1 : 0;
}

int ZuvComponentFace(const void* node, int axis, int side, std::int32_t* textured,
                     std::uint32_t* color, std::int32_t* textureMode)
{
    const TZuvFaceLook* face = Face(node, axis, side);
    if (!face)
        return 0;
    if (textured)
        *textured = face->textured;
    if (color)
        *color = face->color;
    if (textureMode)
        *textureMode = face->textureMode;
    return 1;
}

const char* ZuvComponentFaceTextureName(const void* node, int axis, int side)
{
    const TZuvFaceLook* face = Face(node, axis, side);
    return face ? face->textureName.c_str() : "";
}

void ZuvComponentRotation(const void* node, double* matrix)
{
    const CZuvNodeComponent* component = Component(node);
    // Null and groups get the identity matrix, so a caller can apply the result without asking for
    // the kind first.
    const std::array<double, 9> rotation =
        component ? component->GetRotation() : std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The caller's buffer must have room for nine doubles.
    if (matrix)
        for (std::size_t i = 0; i < rotation.size(); ++i)
            matrix[i] = rotation[i];
}
