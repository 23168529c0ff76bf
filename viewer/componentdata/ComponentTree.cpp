// Building the component tree from the library's nodes.
#include "viewer/componentdata/ComponentTree.h"

#include "viewer/fields/CPlotComponent.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace
{
/// The call's answer, where anything but success is an error.
void Require(EZuvCall call)
{
    // An absent aspect throws here too, whereas Has turns it into false. Use this for calls the
    // build cannot go on without.
    if (call != EZuvCall::kOk)
        throw CZuvCallFailed{};
}

/// Whether the node has the aspect; a failed query is an error.
bool Has(EZuvCall call)
{
    if (call == EZuvCall::kFailed)
        throw CZuvCallFailed{};
    return call == EZuvCall::kOk;
}

bool IsEnclosurePart(int type)
{
    return type >= 1 && type <= 3;
}

/// The decimal number the text starts with; none when it starts with none or it does not fit.
std::optional<int> ParseId(const std::string& text)
{
    char* end = nullptr;
    // The parse skips leading white space and stops at the first character that is no digit, so
    // "12 abc" gives 12. With no digits at all, `end` stays at the start of the text.
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// Fills a group and, through BuildComponentNode, its whole subtree. A failure thrown here is
// caught by the BuildComponentNode call that made the group, so whatever was set before it stays.
void BuildGroup(TComponentTreeNode& group, IZuvNodeView& node, bool hasDisplay,
                TComponentTreeContext& context)
{
    if (hasDisplay)
    {
        bool hidden = false;
        Require(node.IsHidden(hidden));
        if (hidden)
            group.flags |= TComponentTreeNode::kHiddenFlag;
    }
    std::int32_t count = 0;
    Require(node.GetChildCount(count));
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::unique_ptr<IZuvNodeView> child;
        Require(node.GetChild(i, child));
        if (!child)
            throw CZuvCallFailed{};
        // A child that is neither group nor component gives null and is skipped. If the child
        // cannot be reached, the exception leaves this loop: children already added stay, later
        // ones are not visited, and the group's maximum temperature is not read.
        if (auto built = BuildComponentNode(*child, context))
            group.children.push_back(std::move(built));
    }
    double temperature = 0.0;
    if (Has(node.GetMaxTemperature(temperature)))
        group.maxTemperature = temperature;
}

// The order decides what survives a failure: parts come first, then the hidden flag, power,
// temperature, orientation and look. A failing call leaves everything after it at its default.
void BuildComponent(TComponentTreeNode& component, IZuvNodeView& node, bool hasDisplay,
                    TComponentTreeContext& context)
{
    std::int32_t link = 0;
    Require(node.GetLinkId(link));
    // A missing map or an unknown link number is no error; the component then has no parts and
    // gets no hidden flag.
    if (context.links)
        if (const auto found = context.links->find(link); found != context.links->end())
            component.parts = found->second;
    if (!component.parts.empty())
    {
        bool hidden = false;
        if (hasDisplay)
            Require(node.IsHidden(hidden));
        else
        {
            // Without a display aspect the parts decide: types 1, 2 and 3 give a hidden component,
            // while 1 and 5 give a visible one. The check for empty parts above matters, since
            // this loop would otherwise leave `hidden` true.
            hidden = true;
            for (const CPlotComponent* part : component.parts)
                hidden = hidden && IsEnclosurePart(part->GetType());
        }
        if (hidden)
            component.flags |= TComponentTreeNode::kHiddenFlag;
    }
    double value = 0.0;
    if (Has(node.GetPower(value)))
        component.power = value;
    if (Has(node.GetMaxTemperature(value)))
        component.maxTemperature = value;
    std::array<std::int32_t, 9> rotation{};
    if (Has(node.GetRotation(rotation)))
        component.orientation = OrientationOfRotation(rotation);
    ApplyComponentLook(component, node, context.defaultColor);
}
} // namespace

// Modes 1 and 3 share appearance 3, as do unknown modes. Mode 3 is told apart only by
// kVariableMaxFlag, which BuildComponentNode sets.
std::uint32_t AppearanceOfRenderMode(std::int32_t mode)
{
    switch (mode)
    {
    case 0:
        return 0;
    case 1:
        return 3;
    case 2:
        return 2;
    default:
        return 3;
    }
}

std::array<std::int32_t, 9> OrientationOfRotation(const std::array<std::int32_t, 9>& matrix)
{
    // Each pass checks one row and the column of the same number. With line = 1 the row is
    // elements 3, 4, 5 and the column 1, 4, 7. Values are tested in the row only, because the
    // three rows together cover the whole matrix.
    for (int line = 0; line < 3; ++line)
    {
        int rowUnits = 0;
        int columnUnits = 0;
        for (int i = 0; i < 3; ++i)
        {
            const std::int32_t inRow = matrix[static_cast<std::size_t>(3 * line + i)];
            const std::int32_t inColumn = matrix[static_cast<std::size_t>(3 * i + line)];
            if (inRow != 0 && inRow != 1 && inRow != -1)
                return {1, 0, 0, 0, 1, 0, 0, 0, 1};
            rowUnits += inRow != 0;
            columnUnits += inColumn != 0;
        }
        // Counting both ways is needed: the rows 1 0 0, 1 0 0, 0 0 1 each hold one unit, but the
        // first column holds two and the second none, so the identity is returned.
        if (rowUnits != 1 || columnUnits != 1)
            return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    }
    return matrix;
}

std::unique_ptr<TComponentTreeNode> BuildComponentNode(IZuvNodeView& node,
                                                       TComponentTreeContext& context)
{
    // Reaching the node: an error here leaves the call.
    if (!Has(node.QueryNode()))
        return nullptr;
    const bool hasDisplay = Has(node.QueryDisplay());

    std::unique_ptr<TComponentTreeNode> built;
    try
    {
        // These starting values stand for a node without display: appearance 3, and a mode of -1
        // that can never set kVariableMaxFlag.
        std::uint32_t appearance = 3;
        std::int32_t mode = -1;
        if (hasDisplay)
        {
            Require(node.GetRenderMode(mode));
            appearance = AppearanceOfRenderMode(mode);
        }
        const bool group = Has(node.QueryGroup());
        // Group wins over component, and the component query is not made for a group, so exactly
        // one of the two builders runs below.
        const bool component = !group && Has(node.QueryComponent());
        std::int32_t kind = 0;
        Require(node.GetKind(kind));
        if (!group && !component)
            return nullptr;
        // From here on a failure keeps the node; a failure before this line gives null. The basic
        // fields are set before the builders run, so they survive a failure inside them.
        built = std::make_unique<TComponentTreeNode>();
        built->group = group;
        built->kind = kind;
        built->appearance = appearance;
        if (mode == 3)
            built->flags |= TComponentTreeNode::kVariableMaxFlag;
        if (group)
        {
            built->board = kind == TComponentTreeNode::kBoardKind;
            // Only ever set, never cleared, so one board anywhere in the tree is enough, and a
            // context used again keeps the earlier answer.
            if (built->board)
                context.hasBoards = true;
            BuildGroup(*built, node, hasDisplay, context);
        }
        else
            BuildComponent(*built, node, hasDisplay, context);
    }
    catch (const CZuvCallFailed&)
    {
        // The node keeps what it received; without a node there is nothing to keep.
        if (!built)
            return nullptr;
    }

    // Name and info text. A node whose text cannot be read keeps it empty and stays: its plot
    // components point at it already.
    if (node.GetName(built->name) != EZuvCall::kOk)
        built->name.clear();
    std::string info;
    const EZuvCall infoCall = node.GetInfo(info);
    if (infoCall == EZuvCall::kOk)
        built->info = info;
    if (!built->group && built->kind == TComponentTreeNode::kMonitorPointKind &&
        infoCall == EZuvCall::kOk)
    {
        // For a monitor point the info text serves as its number: "17" gives numericId 17 and an
        // empty info. The info is cleared even when no number could be read.
        built->numericId = ParseId(built->info);
        built->info.clear();
    }
    return built;
}

void ApplyComponentLook(TComponentTreeNode& target, IZuvNodeView& node, std::uint32_t defaultColor)
{
    // The look is collected in a local and assigned once at the end, so a failure halfway never
    // leaves a mixture of library values and defaults in the target.
    TComponentLook look;
    try
    {
        bool faced = false;
        bool textured = false;
        // The comma expression asks for the flag only after the aspect is known to exist, then
        // tests it. A component with the aspect but without the flag falls through to the solid
        // look, and from there to the plain colour.
        if (Has(node.QueryFacedLook()) && (Require(node.IsFaced(faced)), faced))
        {
            look.kind = TComponentLook::kFaced;
            for (int axis = 0; axis < 3; ++axis)
                for (int side = 0; side < 2; ++side)
                {
                    // Two sides per axis: axis 1, side 0 is face 2, and axis 2, side 1 is face 5.
                    TComponentLook::TFace& face =
                        look.faces[static_cast<std::size_t>(2 * axis + side)];
                    Require(node.IsFaceTextured(axis, side, face.textured));
                    if (face.textured)
                    {
                        Require(node.GetFaceTextureName(axis, side, face.textureName));
                        Require(node.GetFaceTextureMode(axis, side, face.textureMode));
                    }
                    else
                        Require(node.GetFaceColor(axis, side, face.color));
                }
        }
        else if (Has(node.QuerySolidLook()) && (Require(node.IsTextured(textured)), textured))
        {
            look.kind = TComponentLook::kSolid;
            Require(node.GetTextureName(look.textureName));
            Require(node.GetTextureMode(look.textureMode));
        }
        else
            Require(node.GetColor(look.color));
    }
    catch (const CZuvCallFailed&)
    {
        look = TComponentLook{};
        look.color = defaultColor;
    }
    target.look = look;
}

std::unique_ptr<TComponentTreeNode> LoadComponentData(const std::string& block,
                                                      const TZuvLibraryFactory& factory,
                                                      TComponentTreeContext& context)
{
    // An empty factory is allowed and gives no tree, just like a factory that returns null.
    std::unique_ptr<IZuvLibraryView> library = factory ? factory() : nullptr;
    if (!library)
        return nullptr;
    std::unique_ptr<IZuvNodeView> root;
    if (library->OpenRoot(block, root) != EZuvCall::kOk || !root)
        return nullptr;
    // Only a failure to reach the root itself arrives here. Failures deeper down are caught by the
    // enclosing group's build, which still returns a partial tree.
    try
    {
        return BuildComponentNode(*root, context);
    }
    catch (const CZuvCallFailed&)
    {
        return nullptr;
    }
}
