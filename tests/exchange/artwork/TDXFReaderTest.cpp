// The DXF box reader: a drawing written by ezdxf (layer names with blanks, colours, LINE,
// SOLID, 3DFACE, POLYLINE, CIRCLE, ARC and a TEXT) by layers, colours and entities; hand-built
// drawings for the rules one at a time: arcs by their span, points at the origin, the shift
// out of negative coordinates, the LAYER table's declared count, a missing group 2 and pairs
// that end before "EOF", each leaving the reader ready for the next file.
#include "exchange/artwork/TDXFReader.h"

#include "tests/platform/SourceFolder.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
// Checks the boxes that the reader computes from whole DXF files, grouped by entity, layer or
// colour, and what it answers for files it cannot finish. One sample drawing lies beside the
// sources; the others are put together from code and value pairs by LayerTable and Entities,
// turned into text by Drawing and written to a temporary file. ExpectBoxes then compares names,
// emptiness and corners in order. Each test keeps one reader for all its files, so state left over
// from an earlier drawing would spoil a later case.
const std::string kShapes = (SourceFolderOf(__FILE__) / "dxfboxes" / "shapes.dxf").string();

// When empty is set the corners are not compared, so such rows leave min and max as {}.
struct TExpected
{
    const char* name;
    bool empty;
    double min[3], max[3];
};

// Order matters, since boxes are matched by index. The size is asserted first because the loop
// indexes both vectors; a failed assertion leaves only this helper, not the calling test.
void ExpectBoxes(const std::vector<TDXFBox>& boxes, const std::vector<TExpected>& expected)
{
    ASSERT_EQ(boxes.size(), expected.size());
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const TDXFBox& b = boxes[i];
        const TExpected& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(b.name, e.name);
        EXPECT_EQ(b.IsEmpty(), e.empty);
        // If just one side is empty, the check above has already reported it, and comparing
        // corners would only add noise.
        if (e.empty || b.IsEmpty())
            continue;
        const double mins[3] = {b.xmin, b.ymin, b.zmin};
        const double maxs[3] = {b.xmax, b.ymax, b.zmax};
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(mins[k], e.min[k], 1e-12) << "axis " << k;
            EXPECT_NEAR(maxs[k], e.max[k], 1e-12) << "axis " << k;
        }
    }
}

/// A drawing of ours: pairs given as code and value, one line each.
std::string Drawing(const std::vector<std::pair<int, std::string>>& pairs)
{
    std::string text;
    for (const auto& [code, value] : pairs)
        text += std::to_string(code) + "\r\n" + value + "\r\n";
    return text;
}

// The declared count goes into group 70 independently of the number of names, so that a test can
// make the two disagree. The result has no EOF pair and needs Entities after it to be a complete
// drawing.
std::vector<std::pair<int, std::string>> LayerTable(int declared,
                                                    const std::vector<const char*>& names)
{
    std::vector<std::pair<int, std::string>> pairs = {
        {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, std::to_string(declared)}};
    for (const char* name : names)
        pairs.insert(pairs.end(), {{0, "LAYER"}, {2, name}, {62, "1"}});
    pairs.insert(pairs.end(), {{0, "ENDTAB"}, {0, "ENDSEC"}});
    return pairs;
}

// Takes the body by value because it wraps that copy in the section's opening pairs and the
// closing ENDSEC and EOF.
std::vector<std::pair<int, std::string>> Entities(std::vector<std::pair<int, std::string>> body)
{
    body.insert(body.begin(), {{0, "SECTION"}, {2, "ENTITIES"}});
    body.insert(body.end(), {{0, "ENDSEC"}, {0, "EOF"}});
    return body;
}
} // namespace

// The same drawing is read three times into one vector, and the exact sizes 6, 5 and 5 show that
// each read replaces the earlier boxes. A box flat on one axis, like the circle, is not empty,
// while the line, flat on two, is.
TEST(TDXFReader, DrawingByLayersColorsAndEntities)
{
    TDXFReader reader;
    std::vector<TDXFBox> boxes;
    ASSERT_TRUE(reader.ReadDXFBoxes(kShapes.c_str(), kDXFByEntities, boxes));
    // The line is flat on two axes; the vertices widen their polyline; the text widens nothing.
    ExpectBoxes(boxes, {
                           {"LINE", true, {}, {}},
                           {"SOLID", false, {1, 1, 0}, {2, 3, 0.5}},
                           {"3DFACE", false, {4, 0, 2}, {5, 1, 3}},
                           {"POLYLINE", false, {6, 1, 1}, {8, 2, 4}},
                           {"CIRCLE", false, {4, 4, 0}, {6, 6, 0}},
                           {"ARC", false, {10, 1, 0}, {11, 2, 0}},
                       });

    ASSERT_TRUE(reader.ReadDXFBoxes(kShapes.c_str(), kDXFByLayers, boxes));
    // A layer's box is the union of its entities. "Two" joins the solid and the arc: x from 1 to
    // 11, y from 1 to 3, z from 0 to 0.5.
    ExpectBoxes(boxes, {
                           {"0", true, {}, {}},
                           {"Defpoints", true, {}, {}},
                           {"Layer 1", false, {1, 1, 0}, {8, 2, 4}},
                           {"Two", false, {1, 1, 0}, {11, 3, 0.5}},
                           {"Three", false, {4, 0, 0}, {6, 6, 3}},
                       });

    ASSERT_TRUE(reader.ReadDXFBoxes(kShapes.c_str(), kDXFByColors, boxes));
    // There are still five rows in the order of the layers. "COLOR #1" covers what "Layer 1" and
    // "Two" covered together, so "Two" stays in its place as an empty row.
    ExpectBoxes(boxes, {
                           {"0", true, {}, {}},
                           {"Defpoints", true, {}, {}},
                           {"COLOR #1", false, {1, 1, 0}, {11, 3, 4}},
                           {"Two", true, {}, {}},
                           {"COLOR #3", false, {4, 0, 0}, {6, 6, 3}},
                       });
}

TEST(TDXFReader, RulesOfHandBuiltDrawings)
{
    TempFolder folder;
    const std::string path = (folder.Path() / "d.dxf").string();
    using P = std::vector<std::pair<int, std::string>>;
    // A unit circle about the origin. Its second quadrant would span x from -1 to 0, but the
    // expected box has x from 0 to 1, because only the span 180 - 90 = 90 counts.
    const P arc90to180 = {{0, "ARC"}, {8, "L"},  {10, "0"},  {20, "0"},
                          {30, "0"},  {40, "1"}, {50, "90"}, {51, "180"}};
    // Each row isolates one rule. In the thickness row the corners all have z = 0, and group 39,
    // read before them, still raises the top to 0.5. In the last row " 1.5 " reads as 1.5 and "2x"
    // as 2.
    const struct
    {
        const char* title;
        P pairs;
        std::vector<TExpected> boxes;
    } cases[] = {
        // The span, not the start angle, gives the box: the slice from 0 to 90 degrees.
        {"an arc from 90 to 180 degrees",
         Entities(arc90to180),
         {{"ARC", false, {0, 0, 0}, {1, 1, 0}}}},
        {"a thickness before the corners",
         Entities({{0, "SOLID"},
                   {8, "L"},
                   {39, "0.5"},
                   {10, "1"},
                   {20, "1"},
                   {30, "0"},
                   {11, "2"},
                   {21, "1"},
                   {31, "0"},
                   {12, "1"},
                   {22, "3"},
                   {32, "0"}}),
         {{"SOLID", false, {1, 1, 0}, {2, 3, 0.5}}}},
        {"a point at the origin is never included",
         Entities({{0, "LINE"}, {8, "L"}, {10, "0"}, {20, "0"}, {30, "0"}}),
         {{"LINE", true, {}, {}}}},
        {"boxes reaching x = -5 move by +5",
         Entities({{0, "3DFACE"},
                   {8, "L"},
                   {10, "-5"},
                   {20, "1"},
                   {30, "1"},
                   {11, "-4"},
                   {21, "2"},
                   {31, "2"}}),
         {{"3DFACE", false, {0, 1, 1}, {1, 2, 2}}}},
        {"$EXTMIN x = -10 moves them by +10",
         []
         {
             // The header's minimum decides the shift although the face itself reaches only -5: x
             // becomes -5 + 10 = 5 and -4 + 10 = 6, while y and z stay.
             P p = {{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "-10"},
                    {20, "0"},      {30, "0"},     {0, "ENDSEC"}};
             // The same face as in the case before, so the different result comes from the header
             // alone.
             const P rest = Entities({{0, "3DFACE"},
                                      {8, "L"},
                                      {10, "-5"},
                                      {20, "1"},
                                      {30, "1"},
                                      {11, "-4"},
                                      {21, "2"},
                                      {31, "2"}});
             p.insert(p.end(), rest.begin(), rest.end());
             return p;
         }(),
         {{"3DFACE", false, {5, 1, 1}, {6, 2, 2}}}},
        {"a value with trailing blanks and a unit-free number",
         Entities({{0, "LINE"},
                   {8, "L  "},
                   {10, " 1.5 "},
                   {20, "1"},
                   {30, "1"},
                   {11, "2"},
                   {21, "2x"},
                   {31, "2"}}),
         {{"LINE", false, {1.5, 1, 1}, {2, 2, 2}}}},
    };
    // Shared on purpose by the cases: the last one follows the two shifted drawings and expects
    // unshifted coordinates, so a shift that was not reset would fail it.
    TDXFReader reader;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before the reader opens it.
        std::ofstream(path, std::ios::trunc) << Drawing(c.pairs);
        std::vector<TDXFBox> boxes;
        ASSERT_TRUE(reader.ReadDXFBoxes(path.c_str(), kDXFByEntities, boxes));
        ExpectBoxes(boxes, c.boxes);
    }
}

TEST(TDXFReader, LayerTableAndBrokenDrawings)
{
    TempFolder folder;
    const std::string path = (folder.Path() / "d.dxf").string();
    using P = std::vector<std::pair<int, std::string>>;
    // Appends an empty ENTITIES section and EOF, so that a failure in these cases comes from the
    // table and not from a missing end.
    const auto withEntities = [](P table)
    {
        const P entities = Entities({});
        table.insert(table.end(), entities.begin(), entities.end());
        return table;
    };
    const struct
    {
        const char* title;
        std::string text;
        bool read;
        // Compared whole, line break included. It is empty for a successful read but also for a
        // drawing that breaks off, so only the return value tells these apart.
        const char* message;
    } cases[] = {
        {"2 declared, 3 layers", Drawing(withEntities(LayerTable(2, {"A", "B", "C"}))), true, ""},
        {"2 declared, 4 layers", Drawing(withEntities(LayerTable(2, {"A", "B", "C", "D"}))), false,
         "Layers quantity exceedsdeclared in TABLES section\n"},
        {"an entry without its name",
         Drawing(withEntities({{0, "SECTION"},
                               {2, "TABLES"},
                               {0, "TABLE"},
                               {2, "LAYER"},
                               {70, "1"},
                               {0, "LAYER"},
                               {62, "1"}})),
         false, "Group #2 expected, Line No 12"},
        {"no EOF", Drawing({{0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}}), false, ""},
        {"pairs out of step", "0\r\nSECTION\r\nnot a code\r\nstill not\r\n", false, ""},
    };
    TDXFReader reader;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        std::ofstream(path, std::ios::trunc) << c.text;
        std::vector<TDXFBox> boxes;
        EXPECT_EQ(reader.ReadDXFBoxes(path.c_str(), kDXFByLayers, boxes), c.read);
        EXPECT_EQ(reader.GetMessage(), c.message);
        // Every failure closes the file: the next drawing reads.
        std::vector<TDXFBox> again;
        EXPECT_TRUE(reader.ReadDXFBoxes(kShapes.c_str(), kDXFByLayers, again));
        // The sample drawing gives five layer rows whatever the failed drawing before it
        // contained.
        EXPECT_EQ(again.size(), 5u);
    }
    // A path that does not exist is answered with false, like a broken drawing.
    std::vector<TDXFBox> none;
    EXPECT_FALSE(
        reader.ReadDXFBoxes((folder.Path() / "missing.dxf").string().c_str(), kDXFByLayers, none));
}
