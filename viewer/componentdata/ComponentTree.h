// The component tree of a plot file as the component-data library describes it: groups and
// components with kinds, appearance, power, maximum temperature, orientation, look and the
// plot components each component stands for. Built from the library's nodes; a node whose
// calls fail keeps what it received before the failure.
#pragma once

#include "viewer/componentdata/IZuvNodeView.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CPlotComponent;

/// How a component is painted.
struct TComponentLook
{
    enum EKind
    {
        kPlain,
        kSolid,
        kFaced,
    };
    struct TFace
    {
        bool textured = false;
        std::uint32_t color = 0;
        std::string textureName;
        std::int32_t textureMode = 0;
        bool operator==(const TFace&) const = default;
    };

    EKind kind = kPlain;
    std::uint32_t color = 0;
    std::string textureName;
    std::int32_t textureMode = 0;
    /// X side 0, X side 1, Y side 0, ... Z side 1.
    std::array<TFace, 6> faces{};
    bool operator==(const TComponentLook&) const = default;
};

struct TComponentTreeNode
{
    /// The render mode's flag: the node is painted with the variable's maximum.
    static constexpr std::uint32_t kVariableMaxFlag = 0x100000;
    static constexpr std::uint32_t kHiddenFlag = 0x2;
    static constexpr int kBoardKind = 27;
    static constexpr int kMonitorPointKind = 50;

    bool group = false;
    bool board = false;
    std::string name;
    std::string info;
    std::int32_t kind = 0;
    std::uint32_t appearance = 3;
    std::uint32_t flags = 0;
    std::optional<double> power;
    std::optional<double> maxTemperature;
    /// Row by row; the identity unless the library gave a proper axes permutation.
    std::array<std::int32_t, 9> orientation{1, 0, 0, 0, 1, 0, 0, 0, 1};
    TComponentLook look;
    /// A monitor point's number, from its info text.
    std::optional<int> numericId;
    std::vector<CPlotComponent*> parts;
    std::vector<std::unique_ptr<TComponentTreeNode>> children;
};

/// What the builder needs of the document.
struct TComponentTreeContext
{
    /// Plot components by the link number of their node.
    const std::map<int, std::vector<CPlotComponent*>>* links = nullptr;
    /// The colour of the default look.
    std::uint32_t defaultColor = 0;
    /// Set when a board group was met.
    bool hasBoards = false;
};

/// The appearance of a render mode: 0 wire frame, 1 by variable, 2 own colour, else 3.
std::uint32_t AppearanceOfRenderMode(std::int32_t mode);
/// The matrix when each row and column holds exactly one -1 or +1 and zeros; else the identity.
std::array<std::int32_t, 9> OrientationOfRotation(const std::array<std::int32_t, 9>& matrix);

/// The tree of the block, or null when the library cannot be made, cannot open the block, or
/// fails at its root.
std::unique_ptr<TComponentTreeNode> LoadComponentData(const std::string& block,
                                                      const TZuvLibraryFactory& factory,
                                                      TComponentTreeContext& context);
/// The tree node of one library node and its subtree; null for a node that is neither group nor
/// component. Throws CZuvCallFailed when the node itself cannot be reached.
std::unique_ptr<TComponentTreeNode> BuildComponentNode(IZuvNodeView& node,
                                                       TComponentTreeContext& context);
/// The node's look from the library; the default look when any call fails.
void ApplyComponentLook(TComponentTreeNode& target, IZuvNodeView& node, std::uint32_t defaultColor);

/// A failed call of the library, while a node is built.
struct CZuvCallFailed
{
};
