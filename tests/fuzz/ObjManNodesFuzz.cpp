// Fuzz target: the objects-manager nodes as the viewer's configuration files and state history
// carry them: a node of any class made by name with its subtree, a node state, or the XY plots'
// container. The first byte picks which; a tree read is then walked, its state saved and
// restored, and cloned.
#include "tests/fuzz/FuzzSupport.h"

#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"
#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "viewer/treenodes/CObjManNode.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || fuzz::IsTooLarge(size))
        return 0;
    fuzz::CInputFile file(data + 1, size - 1);
    try
    {
        CArchive ar(&file, CArchive::load, 4096);
        if (data[0] % 3 == 2)
        {
            // Without a document the plots keep what they read, unclamped.
            const std::unique_ptr<CXyPlotContainer> plots = ReadXyPlotContainer(ar);
            if (plots)
                for (int i = 0; i < plots->GetChildCount(); ++i)
                {
                    auto* plot = static_cast<CXyPlot*>(plots->GetChild(i));
                    TPoint3D anchor;
                    TPoint3D min;
                    TPoint3D max;
                    (void)plot->GetAnchorPoint(anchor);
                    (void)plot->GetBoundingBox(min, max);
                    plot->Translate({1.0, -1.0, 0.5});
                    (void)plot->Clone();
                    if (auto* graph = dynamic_cast<CXyPlotSingleGraph*>(plot))
                        (void)graph->ComputeSamples();
                }
        }
        else if (data[0] % 3 == 0)
        {
            const std::unique_ptr<CObjManNode> node(
                static_cast<CObjManNode*>(ar.ReadObject(RUNTIME_CLASS(CObjManNode))));
            if (auto* group = dynamic_cast<CObjManGroup*>(node.get()))
            {
                int leaves = 0;
                for (CObjManLeafIterator it = group->BeginLeaves(); !it.IsEqual(group->EndLeaves());
                     it.Next())
                    leaves += it.GetLeaf() != nullptr;
                (void)group->CountLeaves();
                (void)group->MakeUniqueChildName(node->GetName(), true);
                std::vector<CObjManNode*> nodes;
                group->CollectNodes(nodes);
                (void)leaves;
            }
            if (node)
            {
                CObjManNodeStateList states;
                node->SaveState(states);
                int cursor = 0;
                (void)node->RestoreState(states, cursor);
                node->ToggleFlags(CObjManNode::kHidden | CObjManNode::kCurrent);
                (void)node->Clone();
                (void)CObjManNode::FindByPath(node.get(), node->GetName());
            }
        }
        else
        {
            const std::unique_ptr<CObject> state(ar.ReadObject(RUNTIME_CLASS(CObjManNodeState)));
        }
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
