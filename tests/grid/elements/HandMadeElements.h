// Elements laid out by hand on a small grid, for the element kinds and the block passes: ten
// lines per axis at 0, 0.1, ... 0.9 (index = position), components of a chosen kind and
// shape with their preprocessed records and one fragment each.
#pragma once

#include "grid/approximation/CApproxFragment.h"
#include "grid/approximation/CGridNode.h"
#include "grid/elements/CSolvElemNonRect.h"
#include "grid/elements/CSolvElemsContainer.h"

#include "check/CPreprocObj.h"
#include "model/props/CModelProps.h"
#include "model/tree/CCompObj.h"

#include <memory>
#include <utility>
#include <vector>

class CHandMadeElements
{
public:
    static constexpr int kLines = 10;

    CHandMadeElements()
    {
        for (int axis = 0; axis < 3; ++axis)
            for (int i = 0; i < kLines; ++i)
            {
                auto& node = m_lines[axis].emplace_back(std::make_unique<CEditableGridNode>(i * 0.1));
                node->m_nIndex = i;
            }
    }

    /// A fragment of a new component of the kind and shape.
    CApproxFragmentObj& Source(int kind, int geometry)
    {
        ObjRefHolder<CCompObj> component = CreateComponent(kind, geometry);
        ObjRefHolder<CPreprocObj> object(new CPreprocObj);
        object->SetComponent(component.Get());
        object->m_nKind = kind;
        object->m_nGeomCode = geometry;
        m_objects.push_back(object);
        m_fragments.push_back(std::make_unique<CApproxFragmentObj>(object.Get(), TBox3D()));
        return *m_fragments.back();
    }

    /// The nodes of the index range (low x, high x, low y, high y, low z, high z).
    void Nodes(const int (&range)[6], CGridNode* (&out)[6])
    {
        for (int face = 0; face < 6; ++face)
            out[face] = m_lines[face / 2][static_cast<std::size_t>(range[face])].get();
    }

    /// Props of the source's component, or `props` when given.
    template <class TElem, class... Extra>
    TElem& Add(CSolvElemsContainer& block, CApproxFragmentObj& source, const int (&range)[6],
               CModelProps* props, Extra&&... extra)
    {
        CGridNode* nodes[6];
        Nodes(range, nodes);
        if (!props)
            props = source.GetObject()->GetComponent()->GetProps();
        auto element = std::make_unique<TElem>(&source, props, nodes, std::forward<Extra>(extra)...);
        TElem& out = *element;
        block.AddElement(std::move(element));
        return out;
    }

private:
    std::vector<std::unique_ptr<CGridNode>> m_lines[3];
    std::vector<ObjRefHolder<CPreprocObj>> m_objects;
    std::vector<std::unique_ptr<CApproxFragmentObj>> m_fragments;
};
