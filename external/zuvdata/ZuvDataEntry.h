// The entries by which a program that loads the component-data library at run time reaches
// it, in plain C: a tree read from a block and given back when done, a walk over its nodes
// (each node an opaque pointer, valid while its data is held), and whether the library may go.
#pragma once

#include "external/zuvdata/ZuvExport.h"

#include <cstddef>
#include <cstdint>

class CZuvData;

extern "C"
{
    /// Reads the component tree of a block. Up to three zero bytes of padding after the form
    /// are allowed. 0 with `*out` holding one reference for the caller; a negative value with
    /// `*out` null when the block holds no sound tree.
    ZUVDATA_API int ZuvOpenData(const void* block, std::size_t size, CZuvData** out);
    /// Gives back the reference ZuvOpenData handed out.
    ZUVDATA_API void ZuvReleaseData(CZuvData* data);
    /// 0 when no data of the library is held any more, so that the library may be unloaded;
    /// 1 otherwise.
    ZUVDATA_API int DllCanUnloadNow();

    /// The root node; null for a tree without one.
    ZUVDATA_API const void* ZuvDataRoot(const CZuvData* data);
    /// 1 for a group, 2 for a component.
    ZUVDATA_API int ZuvNodeKind(const void* node);
    ZUVDATA_API const char* ZuvNodeName(const void* node);
    /// The node's label, its info text.
    ZUVDATA_API const char* ZuvNodeLabel(const void* node);
    ZUVDATA_API std::int32_t ZuvNodeTypeCode(const void* node);
    /// The display state: 0 wire frame, 1 by variable, 2 own look, 3 internal.
    ZUVDATA_API std::int32_t ZuvNodeState(const void* node);
    /// Whether the node is marked hidden.
    ZUVDATA_API int ZuvNodeMark(const void* node);
    /// 1 and the temperature when the node has one, else 0.
    ZUVDATA_API int ZuvNodeMaxTemperature(const void* node, double* temperature);
    /// A group's children; 0 and null for a component.
    ZUVDATA_API std::int32_t ZuvGroupCount(const void* node);
    ZUVDATA_API const void* ZuvGroupChild(const void* node, std::int32_t index);
    ZUVDATA_API std::int32_t ZuvComponentLinkId(const void* node);
    /// 1 and the power when the component has one, else 0.
    ZUVDATA_API int ZuvComponentPower(const void* node, double* power);
    ZUVDATA_API void ZuvComponentLook(const void* node, std::uint32_t* color,
                                      std::int32_t* textured, std::int32_t* textureMode);
    /// The full name of the texture of a component's uniform look; empty when it has none.
    ZUVDATA_API const char* ZuvComponentTextureName(const void* node);
    /// 1 when the component's faces are painted one by one, else 0.
    ZUVDATA_API int ZuvComponentFaced(const void* node);
    /// The look of a face (axis 0 to 2, side 0 or 1) of a component painted face by face: 1
    /// with its values; 0, the outputs untouched, for another node or face.
    ZUVDATA_API int ZuvComponentFace(const void* node, int axis, int side, std::int32_t* textured,
                                     std::uint32_t* color, std::int32_t* textureMode);
    /// The full name of that face's texture; empty when there is none.
    ZUVDATA_API const char* ZuvComponentFaceTextureName(const void* node, int axis, int side);
    /// Row by row.
    ZUVDATA_API void ZuvComponentRotation(const void* node, double* matrix);
}
