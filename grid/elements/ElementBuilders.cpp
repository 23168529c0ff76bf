// The builder table and the rules that every element builder shares.
#include "grid/elements/ElementBuilders.h"

#include "grid/approximation/CAnchorGridNode.h"
#include "grid/approximation/CApproxFragment.h"
#include "grid/elements/CSolvElemsContainer.h"

#include "check/CPreprocObj.h"
#include "document/IProgramLog.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_HSx.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "platform/TRegistry.h"

#include <algorithm>

namespace
{
/// One row per geometry code: the box, cut-cell and surface pass. A pending entry is a shape
/// that makes elements in that pass whose builder this program does not have yet.
struct TBuilderRow
{
    // The pass number is the index, so these three slots must stay in the order box, cut-cell,
    // surface.
    ElementBuilder build[kElementPassCount];
    // Read together with `build`: a true flag only counts while the builder in the same slot is
    // null.
    bool pending[kElementPassCount];
};

// The row position is the geometry code, so a row inserted or moved changes the builder of every
// code after it. Code 3 in pass 1 gives BuildCylinderCells, while code 9 gives null in all three
// passes without being pending.
constexpr TBuilderRow ElementBuilderTable[kGeometryCodeCount] = {
    /* 0 rectangle   */ {{BuildRectElements, nullptr, nullptr}, {false, false, false}},
    /* 1 box         */ {{BuildBoxElements, nullptr, nullptr}, {false, false, false}},
    /* 2 baffle      */ {{nullptr, BuildBaffleSteps, BuildBaffleSurface}, {false, true, true}},
    /* 3 cylinder    */ {{nullptr, BuildCylinderCells, BuildCylinderSurface}, {false, true, true}},
    /* 4 box (cut)   */ {{BuildBoxElements, nullptr, nullptr}, {false, false, false}},
    /* 5 prism       */ {{nullptr, BuildPrismCells, BuildPrismSurface}, {false, true, true}},
    /* 6 tetrahedron */ {{nullptr, BuildTetrahedronCells, BuildTetrahedronSurface}, {false, true, true}},
    /* 7 pyramid     */ {{nullptr, BuildPyramidCells, BuildPyramidSurface}, {false, true, true}},
    /* 8 cap         */ {{nullptr, BuildCapCells, BuildCapSurface}, {false, true, true}},
    /* 9 point       */ {{nullptr, nullptr, nullptr}, {false, false, false}},
    /* 10 disk       */ {{nullptr, BuildDiskCells, BuildDiskSurface}, {false, true, true}},
    /* 11 i-block    */ {{nullptr, BuildInclinedBlockCells, BuildInclinedBlockSurface}, {false, true, true}},
    /* 12 arbitrary  */ {{nullptr, nullptr, BuildArbitraryElements}, {false, false, true}},
};

// Both lookups go through this test before they index the table, so a negative or too large code
// or pass never reads outside it.
bool IsInTable(int geometryCode, int pass)
{
    return geometryCode >= 0 && geometryCode < kGeometryCodeCount && pass >= 0 &&
           pass < kElementPassCount;
}
} // namespace

ElementBuilder GetElementBuilder(int geometryCode, int pass)
{
    return IsInTable(geometryCode, pass) ? ElementBuilderTable[geometryCode].build[pass] : nullptr;
}

bool IsElementBuilderPending(int geometryCode, int pass)
{
    // The missing builder is part of the test, so filling in a slot ends its pending state even if
    // the flag stays true. Code 3 in pass 1 is flagged but has a builder, so the answer is false.
    return IsInTable(geometryCode, pass) && ElementBuilderTable[geometryCode].pending[pass] &&
           !ElementBuilderTable[geometryCode].build[pass];
}

bool GetFragmentNodes(const CApproxFragmentObj& fragment, CGridNode* (&out)[6])
{
    // An array of derived pointers cannot be passed as an array of base pointers, hence the local
    // array and the conversion one by one.
    CAnchorGridNode* nodes[6];
    fragment.GetNodes(nodes);
    bool complete = true;
    for (int face = 0; face < 6; ++face)
    {
        out[face] = nodes[face];
        // The loop does not stop at a missing node: `out` is filled for all six faces, with null
        // where a node is missing, even when the result is false.
        complete = complete && nodes[face] != nullptr;
    }
    return complete;
}

ObjRefHolder<CModelProps> CloneForElement(const CPreprocObj& object, double share)
{
    return CloneForElement(object, object.m_transform, share);
}

ObjRefHolder<CModelProps> CloneForElement(const CPreprocObj& object, const CTransform& placement,
                                          double share)
{
    // Without a component or a property set the holder comes back empty, so callers must test it
    // before use, as BuildCellRuns does.
    CCompObj* component = object.GetComponent();
    ObjRefHolder<CModelProps> clone;
    CModelProps* props = component ? component->GetProps() : nullptr;
    if (!props)
        return clone;
    // This branch hands out the model's own set. RemoveCoveredBaffles compares against that set
    // before it scales a fan's flow.
    if (props->IsSolverCopyUnchanged(placement, share))
        clone.Assign(props);
    else
        (void)props->CloneTransformed(component, placement, share, clone);
    return clone;
}

void AddHeatSourceCompanion(CSolvElemsContainer& block, CApproxFragmentObj& fragment,
                            CModelProps& clone, CGridNode* const (&nodes)[6])
{
    ObjRefHolder<CProps_HSx> heatSource;
    // Both the call's result and the holder are tested, because the box is built from the holder's
    // pointer.
    if (clone.GetHeatSourceProps(heatSource) && heatSource)
        block.AddElement(std::make_unique<CSolvElemBox>(&fragment, heatSource.Get(), nodes));
}

void LogRefusedShape(CSolvElemsContainer& block, const CPreprocObj& object, const char* what)
{
    const CCompObj* component = object.GetComponent();
    auto& refused = block.m_refusedShapes;
    // The component pointer is the key, so several objects of one component give one message.
    // Objects without a component share the null key and are logged once between them, with an
    // empty name.
    if (std::find(refused.begin(), refused.end(), component) != refused.end())
        return;
    refused.push_back(component);
    CString text;
    text.Format("Solver elements: \"%s\" %s.\n", component ? component->GetName().GetString() : "",
                what);
    TRegistry<IProgramLog>::Get().AppendSessionLog(text);
}

int GlobalAxisOf(const CPreprocObj& object, int localAxis)
{
    return object.m_transform.GetLocalAxis(localAxis);
}

int GlobalSignOf(const CPreprocObj& object, int localAxis)
{
    const TAxesOrientation& orientation = object.m_transform.GetOrientation();
    // The entry is found by its axis value and not by its position. A sign of zero counts as
    // positive, and an axis that no entry names gives 1.
    for (const auto& entry : orientation.entry)
        if (entry.axis == localAxis)
            return entry.sign < 0 ? -1 : 1;
    return 1;
}

int PointInPolygon(int n, const double* xs, const double* ys, double x, double y)
{
    int inside = 0;
    // Starting `j` at the last vertex includes the closing edge. With n = 0 the loop does not run
    // and the result is 0.
    for (int i = 0, j = n - 1; i < n; j = i++)
    {
        // Half-open at the upper end, so a vertex on the ray is counted once.
        if ((ys[i] <= y) != (ys[j] <= y))
        {
            // The two ends lie on different sides of y, so the divisor cannot be zero; horizontal
            // edges never get here. For the square (0,0), (2,0), (2,2), (0,2) and the point (1,1),
            // the left edge gives 0 and does not toggle, the right edge gives 2 and does, so the
            // result is 1.
            const double xAtY = xs[j] + (y - ys[j]) * (xs[i] - xs[j]) / (ys[i] - ys[j]);
            if (x < xAtY)
                inside ^= 1;
        }
    }
    return inside;
}
