// The looks of parts kept by name across a rebuild: whatever order the new parts come in, a
// name given twice keeps the later part's look, parts left out of the walk keep theirs, and
// the stored look is shared or copied as asked.
#include "model/parametric/CVisualPropsStorage.h"

#include "tests/model/ModelTestSupport.h"

#include "model/looks/CVisualProps.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
struct TPaint
{
    const char* name;
    COLORREF color;
    std::uint32_t flags;
};

CCompObj* AddPainted(CGroupObj& group, const TPaint& paint)
{
    ObjRefHolder<CCompObj> part = CreateComponent(0, 1);
    part->SetName(paint.name);
    part->GetVisualProps()->SetColor(paint.color);
    part->ModifyFlags(paint.flags, 0);
    group.AddChild(part.Get());
    return part.Get();
}

/// The old parts: a nested one, a name given twice (the later wins) and a part the walk leaves
/// out. Returns the look that each stored name keeps.
std::map<std::string, const CVisualProps*> AddOldParts(CGroupObj& owner)
{
    std::map<std::string, const CVisualProps*> looks;
    AddPainted(owner, {"A", 0x0000FF, NODE_WIREFRAME});
    CGroupObj* inner = MakeNode<CGroupObj>("inner");
    owner.AddChild(inner);
    looks["B"] = AddPainted(*inner, {"B", 0x00FF00, 0})->GetVisualProps();
    looks["C"] = AddPainted(owner, {"C", 0xFF0000, NODE_CUSTOM_LOOK})->GetVisualProps();
    looks["A"] = AddPainted(owner, {"A", 0x00FFFF, NODE_CUSTOM_LOOK})->GetVisualProps();
    AddPainted(owner, {"D", 0x123456, NODE_NO_PAINT});
    return looks;
}
} // namespace

TEST(CVisualPropsStorageTest, NewPartsTakeTheLooksOfTheirNamesInAnyOrder)
{
    const std::vector<std::vector<const char*>> orders = {
        {"A", "B", "C", "D", "X"}, {"X", "D", "C", "B", "A"}, {"C", "A", "A", "B"}, {"B"}};
    for (const bool share : {false, true})
    {
        for (const auto& order : orders)
        {
            SCOPED_TRACE(std::string(share ? "shared, " : "copied, ") + order.front());
            ObjRefHolder<CGroupObj> owner(MakeNode<CGroupObj>("owner"));
            const auto stored = AddOldParts(*owner);
            CVisualPropsStorage looks(owner.Get());
            looks.Store();
            EXPECT_EQ(looks.GetCount(), 3);
            // The old parts go before the new ones come, as in a rebuild.
            owner->RemoveAllChildren();

            std::vector<CCompObj*> made;
            for (const char* name : order)
                made.push_back(AddPainted(*owner, {name, 0x777777, NODE_WIREFRAME | NODE_HIDDEN}));
            looks.Restore(share);

            const std::map<std::string, std::pair<COLORREF, std::uint32_t>> expected = {
                {"A", {0x00FFFF, NODE_CUSTOM_LOOK}}, {"B", {0x00FF00, 0}},
                {"C", {0xFF0000, NODE_CUSTOM_LOOK}}, {"D", {0x777777, NODE_WIREFRAME}},
                {"X", {0x777777, NODE_WIREFRAME}},
            };
            for (const CCompObj* part : made)
            {
                const std::string name = part->GetName().str();
                SCOPED_TRACE(name);
                const auto& [color, appearance] = expected.at(name);
                EXPECT_EQ(part->GetVisualProps()->GetColor(), color);
                EXPECT_EQ(part->GetFlags() & (NODE_WIREFRAME | NODE_CUSTOM_LOOK), appearance);
                // Other bits are the part's own.
                EXPECT_TRUE(part->HasFlags(NODE_HIDDEN));
                if (stored.count(name))
                {
                    EXPECT_EQ(part->GetVisualProps() == stored.at(name), share);
                }
            }
        }
    }
}
