// The model trees the model benchmarks load and store: 100,000 components of a few common
// kinds with names, labels, identifiers and positions, all in one group or in nested groups.
#pragma once

#include "BenchFit.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/ObjRefHolder.h"

#include <cstdint>
#include <stdexcept>

namespace bench
{
inline constexpr int kComponentCount = 100000;

/// A new component, the `serial`-th of the tree, with everything a user's would have set.
inline ObjRefHolder<CCompObj> MakeComponent(int serial)
{
    static constexpr struct
    {
        int props;
        int geometry;
    } kKinds[] = {{PROPS_SBL, GEOM_BOX},
                  {PROPS_PLT, GEOM_RECT},
                  {PROPS_HS3, GEOM_BOX},
                  {PROPS_RES, GEOM_BOX}};
    const auto& kind = kKinds[serial % 4];
    ObjRefHolder<CCompObj> component = CreateComponent(kind.props, kind.geometry);
    if (!component)
        throw std::runtime_error("no component of that kind");
    CString name;
    name.Format("Block %d", serial);
    component->SetName(name);
    if (serial % 3 == 0)
    {
        CString label;
        label.Format("U%d", serial);
        component->SetLabel(label);
    }
    GUID guid{};
    guid.Data1 = static_cast<std::uint32_t>(serial) * 2654435761u;
    guid.Data2 = static_cast<std::uint16_t>(serial);
    guid.Data4[7] = static_cast<std::uint8_t>(serial);
    component->SetGuid(guid);
    CTransform placement;
    placement.SetTranslation({0.001 * serial, 0.002 * (serial % 97), 0.5});
    component->SetTransform(placement);
    return component;
}

/// How the tree's components are grouped.
enum class Nesting
{
    flat = 0, ///< all in the root group
    wide = 1, ///< groups of ten, five levels deep
    deep = 2, ///< groups of two, seventeen levels deep
};

/// `count` components under `group`, spread evenly over `fanOut` nested groups while `depth`
/// is above 0.
inline void FillGroup(CGroupObj& group, int count, int fanOut, int depth, int& serial)
{
    if (depth == 0)
    {
        for (int i = 0; i < count; ++i)
        {
            const ObjRefHolder<CCompObj> component = MakeComponent(serial++);
            InsertChild(&group, group.GetChildCount(), component.Get(), false);
        }
        return;
    }
    for (int i = 0; i < fanOut; ++i)
    {
        const ObjRefHolder<CGroupObj> child(new CGroupObj);
        CString name;
        name.Format("Assembly %d-%d", depth, i);
        child->SetName(name);
        const int share = count / fanOut + (i < count % fanOut ? 1 : 0);
        FillGroup(*child, share, fanOut, depth - 1, serial);
        InsertChild(&group, group.GetChildCount(), child.Get(), false);
    }
}

/// The root group of the benchmark tree.
inline ObjRefHolder<CGroupObj> MakeModelTree(Nesting nesting)
{
    KeepFreedMemory();
    ObjRefHolder<CGroupObj> root(new CGroupObj);
    root->SetName("Model");
    int serial = 0;
    switch (nesting)
    {
    case Nesting::flat:
        FillGroup(*root, kComponentCount, 1, 0, serial);
        break;
    case Nesting::wide:
        FillGroup(*root, kComponentCount, 10, 4, serial);
        break;
    case Nesting::deep:
        FillGroup(*root, kComponentCount, 2, 16, serial);
        break;
    }
    return root;
}
} // namespace bench
