// What the viewer asks of the component-data library: a library that opens a block and gives
// its root node, and nodes with optional aspects (group, component, display, power, maximum
// temperature, rotation, info text, colour, solid and faced looks). Every call answers whether
// it worked, whether the node lacks that aspect, or whether it failed, so that the builder
// can keep what it got before a failure.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

/// The answer of one call.
enum class EZuvCall
{
    kOk,
    /// The node has no such aspect (its answer to a query for it).
    kAbsent,
    kFailed,
};

class IZuvNodeView
{
public:
    virtual ~IZuvNodeView() = default;

    /// Whether the node is a node at all (kAbsent: the library gave something else).
    virtual EZuvCall QueryNode() = 0;
    virtual EZuvCall GetName(std::string& name) = 0;
    virtual EZuvCall GetKind(std::int32_t& kind) = 0;

    /// Display aspect.
    virtual EZuvCall QueryDisplay() = 0;
    virtual EZuvCall GetRenderMode(std::int32_t& mode) = 0;
    virtual EZuvCall IsHidden(bool& hidden) = 0;

    /// Group aspect.
    virtual EZuvCall QueryGroup() = 0;
    virtual EZuvCall GetChildCount(std::int32_t& count) = 0;
    virtual EZuvCall GetChild(std::int32_t index, std::unique_ptr<IZuvNodeView>& child) = 0;

    /// Component aspect.
    virtual EZuvCall QueryComponent() = 0;
    virtual EZuvCall GetLinkId(std::int32_t& id) = 0;

    /// The single-value aspects: kAbsent when the node has none.
    virtual EZuvCall GetPower(double& power) = 0;
    virtual EZuvCall GetMaxTemperature(double& temperature) = 0;
    /// Row by row.
    virtual EZuvCall GetRotation(std::array<std::int32_t, 9>& matrix) = 0;
    virtual EZuvCall GetInfo(std::string& info) = 0;
    virtual EZuvCall GetColor(std::uint32_t& color) = 0;

    /// Solid look aspect.
    virtual EZuvCall QuerySolidLook() = 0;
    virtual EZuvCall IsTextured(bool& textured) = 0;
    virtual EZuvCall GetTextureName(std::string& name) = 0;
    virtual EZuvCall GetTextureMode(std::int32_t& mode) = 0;

    /// Faced look aspect; axis 0 X, 1 Y, 2 Z; side 0 or 1.
    virtual EZuvCall QueryFacedLook() = 0;
    virtual EZuvCall IsFaced(bool& faced) = 0;
    virtual EZuvCall IsFaceTextured(int axis, int side, bool& textured) = 0;
    virtual EZuvCall GetFaceColor(int axis, int side, std::uint32_t& color) = 0;
    virtual EZuvCall GetFaceTextureName(int axis, int side, std::string& name) = 0;
    virtual EZuvCall GetFaceTextureMode(int axis, int side, std::int32_t& mode) = 0;
};

class IZuvLibraryView
{
public:
    virtual ~IZuvLibraryView() = default;
    /// Opens the block and gives its root node.
    virtual EZuvCall OpenRoot(const std::string& block, std::unique_ptr<IZuvNodeView>& root) = 0;
    /// Whether the library may be unloaded once this object is gone.
    virtual bool CanUnloadNow() = 0;
};

/// Makes the library; null when it cannot be loaded (the flat list is used then).
using TZuvLibraryFactory = std::function<std::unique_ptr<IZuvLibraryView>()>;
