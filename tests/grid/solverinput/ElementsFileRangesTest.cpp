// The cell ranges of the elements file in a nested block, whose grid file record carries one
// line of the parent outside each face: box elements start one line later, and a heat-source
// plate writes every node index one higher; in the package's block nothing moves.
#include "grid/solverinput/CElementsFileWriter.h"

#include "tests/grid/elements/ElementTreeTestSupport.h"
#include "tests/platform/TempFolder.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace
{
/// The three range lines that follow the id line of the record whose path ends in "/name".
std::vector<std::string> RangeLines(const std::string& text, const std::string& name)
{
    std::istringstream in(text);
    std::string line;
    // The compared tail includes the slash, so "Chip" does not match a path ending in "/BigChip".
    // The size test keeps the start position from going below zero. The first match wins.
    while (std::getline(in, line))
        if (line.size() > name.size() &&
            line.compare(line.size() - name.size() - 1, std::string::npos, "/" + name) == 0)
        {
            std::getline(in, line); // the id
            std::vector<std::string> out(3);
            // If the text ends early the remaining strings stay empty and the comparison in the
            // test fails.
            for (std::string& range : out)
                std::getline(in, range);
            return out;
        }
    // No such record: an empty list, which cannot equal the three expected lines.
    return {};
}

// Each number is right-aligned in eight columns, so the text must match the file's spacing as well
// as its values.
std::string Pair(int first, int second, int axis)
{
    static const char* const kComments[3] = {"iBeg, iEnd", "jBeg, jEnd", "kBeg, kEnd"};
    char text[64];
    std::snprintf(text, sizeof text, "%8d%8d       %s", first, second, kComments[axis]);
    return text;
}

// Looks only at the block's own elements, not at those of its children, so the caller must name
// the right block. Elements without a component are skipped.
const CSolvElem* Find(const CSolvElemsContainer& block, const char* name)
{
    for (const auto& element : block.m_elements)
        if (element->GetComponent() && element->GetComponent()->GetName() == name)
            return element.get();
    return nullptr;
}

TEST(ElementsFileRangesTest, ANestedBlockShiftsItsRangesPastTheParentsOuterLine)
{
    CGridFactoryScope factory;
    ObjRefHolder<CPackageObj> package(new CPackageObj);
    package->Build({1.0, 1.0, 1.0});
    CGroupObj& zone =
        AddGridZone(*package->GetInterior(), "Zone", {0.2, 0.2, 0.2}, {0.5, 0.5, 0.5});
    AddBoxComponent(zone, PROPS_SBL, {0.1, 0.1, 0.1}, {0.2, 0.2, 0.2})->SetName("Chip");
    ObjRefHolder<CCompObj> plate = CreateComponent(PROPS_HS2, GEOM_RECT);
    plate->GetGeometry()->SetSize({0.1, 0.1, 0.0});
    plate->SetTransform(CTransform({0.15, 0.15, 0.4}, {}));
    plate->SetName("Heater");
    zone.AddChild(plate.Get());
    AddBoxComponent(*package->GetInterior(), PROPS_SBL, {0.8, 0.8, 0.8}, {0.1, 0.1, 0.1})
        ->SetName("Outside");
    CElementTree tree(*package);
    CSolvElemsContainer& outer = tree.Package();
    // Stops here if the zone did not become a block of its own, since the next line takes the
    // first child.
    ASSERT_EQ(outer.m_children.size(), 1u);
    const CSolvElemsContainer& nested = *outer.m_children[0];

    TempFolder folder;
    TElementsFileContext context;
    context.modelRoot = package.Get();
    std::string error;
    ASSERT_TRUE(CElementsFileWriter::WriteElementsFile(folder / "e.dat", *tree.blocks, context, error))
        << error;
    const std::string text = ReadTextFile(folder / "e.dat");

    const CSolvElem* chip = Find(nested, "Chip");
    const CSolvElem* heater = Find(nested, "Heater");
    const CSolvElem* outside = Find(outer, "Outside");
    ASSERT_TRUE(chip && heater && outside);
    // Each array holds a first and a last index per axis, at 2 * axis and 2 * axis + 1.
    int c[6], h[6], o[6];
    chip->GetCellIndexRange(c);
    heater->GetCellIndexRange(h);
    outside->GetCellIndexRange(o);
    std::vector<std::string> chipLines, heaterLines, outsideLines;
    for (int axis = 0; axis < 3; ++axis)
    {
        // With a range of 3 to 5, a box in the package's block is written as 4 and 5, and one in
        // the nested block as 5 and 6.
        chipLines.push_back(Pair(c[2 * axis] + 2, c[2 * axis + 1] + 1, axis));
        // Both ends move by the same amount, so the plate's flat axis keeps equal ends: 4 and 4
        // become 5 and 5. The box rule would turn them into 6 and 5.
        heaterLines.push_back(Pair(h[2 * axis] + 1, h[2 * axis + 1] + 1, axis));
        outsideLines.push_back(Pair(o[2 * axis] + 1, o[2 * axis + 1], axis));
    }
    EXPECT_EQ(RangeLines(text, "Chip"), chipLines);
    EXPECT_EQ(RangeLines(text, "Heater"), heaterLines);
    EXPECT_EQ(RangeLines(text, "Outside"), outsideLines);
}
} // namespace
