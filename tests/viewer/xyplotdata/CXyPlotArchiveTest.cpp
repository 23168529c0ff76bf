// Tests of the XY plots' stored forms: every class written and read back, single graphs from
// hand-built bytes of both schemas, and damaged records that must fail whole.
#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"

#include "tests/viewer/xyplotdata/XyPlotTestSupport.h"

#include "tests/platform/ArchiveBytes.h"

#include <memory>

using namespace xyplot_test;

namespace
{

// Checks that XY plot objects survive storage in an archive, both from bytes that real objects
// wrote and from records put together by hand. Point and Graph lay out the fields in the order the
// loaders consume them. Read passes such bytes through an archive tied to the fixture's document,
// whose domain box, step times and variables decide what the loaded graph should hold. SetUp
// therefore has to open that document first, with steps at times 1, 2, 4 and 8. Damaged records
// surface as archive exceptions, which ArchiveFailure turns into a cause code to compare.
class CXyPlotArchiveTest : public CXyPlotFixture
{
protected:
    void SetUp() override
    {
        CXyPlotFixture::SetUp();
        ASSERT_TRUE(Open(m_doc, LinearModel({1.0f, 2.0f, 4.0f, 8.0f})));
    }

    // Accepts any CObject class, so callers find out the real type with dynamic_cast. The returned
    // pointer owns the node. If loading throws, the exception passes through and left keeps its
    // old value.
    std::unique_ptr<CObjManNode> Read(const Bytes& bytes, std::uint64_t* left = nullptr)
    {
        std::unique_ptr<CObjManNode> node;
        const std::uint64_t unread = LoadBytes(
            bytes,
            [&](CArchive& ar)
            {
                // Attached before ReadObject runs, because the variable's name is resolved and the
                // points are clamped against the document while the graph loads.
                ar.m_pDocument = &m_doc;
                node.reset(static_cast<CObjManNode*>(ar.ReadObject(RUNTIME_CLASS(CObject))));
            });
        if (left)
            *left = unread;
        return node;
    }

    /// A point record after its class tag.
    static Bytes Point(const char* name, double x, double y, double z, double t)
    {
        // The doubles are x, y, z and the time. The class tag is left to the caller because it
        // differs: the first point of a record introduces the class, later ones refer back to it.
        return Cat({Int(0x10), Text(name), Dbl(x), Dbl(y), Dbl(z), Dbl(t)});
    }

    /// A single graph of two points with the given schema, subdivisions and vertical maps.
    static Bytes Graph(std::uint16_t schema, std::int32_t subdivisions, const Bytes& maps = {})
    {
        // Schema 1 stores two limit maps per axis scale, each led by its count, so an empty pair
        // is two zeros. Schema 0 has no such fields at all, not even the counts.
        const Bytes noMaps = schema == 0 ? Bytes() : Cat({Int(0), Int(0)});
        // The archive numbers classes and objects together from 1: graph class 1, graph 2, point
        // class 3, point A 4. That is why the second point's tag is OldClass(3), and why adding an
        // object before it would shift the number. After the points come the tag 7, the variable,
        // the two scales as type, index and logarithmic flag, the subdivisions, then colour, width
        // and style. B's x and time, the width 0 and the style 9 are out of range on purpose.
        return Cat({NewClass("CXyPlotSingleGraph", schema), Int(0x24), Text("Plot-9"), Int(2),
                    NewClass("CXyPlotPoint", 0), Point("A", 0.25, 0.5, 1.0, 2.0), OldClass(3),
                    Point("B", 5.0, 1.5, 2.0, 99.0), Int(7), Text("p"),
                    // horizontal: coordinate Y, then vertical: the variable, logarithmic
                    Int(1), Int(1), Int(0), noMaps, Int(3), Int(0), Int(1),
                    schema == 0 ? Bytes() : (maps.empty() ? noMaps : maps), Int(subdivisions),
                    Int(0x00FF00), Int(0), Int(9)});
    }

    // Outlives the nodes a test reads, since those are locals of the test body and are destroyed
    // before the fixture.
    CPlot3DDoc m_doc;
};

TEST_F(CXyPlotArchiveTest, EveryClassIsReadBackAsWritten)
{
    CXyPlotContainer container;
    container.SetDocument(&m_doc);
    container.SetName("XY Plot");
    auto single = std::make_unique<CXyPlotSingleGraph>();
    single->SetDocument(&m_doc);
    container.InsertChild(std::move(single));
    // Ownership has moved into the container, so the graph is reached through it from here on.
    auto* graph = static_cast<CXyPlotSingleGraph*>(container.GetChild(0));
    // Leaves two points. The one added below at index 1 makes the three that are counted after
    // reading.
    graph->InitDefaults();
    graph->SetName("Plot-1");
    bool clamped = false;
    (void)graph->AddPoint(1, "Mid", {0.3, 0.4, 0.5}, 4.0, clamped);
    graph->SetIntermediateCount(5);
    CXyLineStyle style;
    SetXyLineStyle(style, 0x123456, 4, 3);
    (void)graph->SetLineStyle(style);
    (void)graph->SetVariable(m_doc.FindScalarVariable("p"));
    // Index 2 selects the Z column. The limits set next are filed under the column in use, so the
    // mode has to be chosen first.
    graph->GetAxisScale(false).SetMode(CXyAxisScale::kCoordinate, 2, 0);
    (void)graph->GetAxisScale(false).SetUserMin(false, 0.5, "p");
    (void)graph->GetAxisScale(true).SetUserMax(false, 2000.0, "p");
    auto multiple = std::make_unique<CXyPlotMultipleGraphs>();
    multiple->SetDocument(&m_doc);
    multiple->SetName("Both");
    // A clone, because the container keeps owning the original graph and each parent deletes its
    // own children.
    multiple->InsertChild(graph->Clone());
    container.InsertChild(std::move(multiple));

    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&container); });
    std::unique_ptr<CXyPlotContainer> read;
    LoadBytes(bytes,
              [&](CArchive& ar)
              {
                  ar.m_pDocument = &m_doc;
                  read = ReadXyPlotContainer(ar);
              });
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetChildCount(), 2);
    const auto* back = dynamic_cast<const CXyPlotSingleGraph*>(read->GetChild(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetName(), "Plot-1");
    EXPECT_EQ(back->GetPointCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        // Exact comparison is right even for the doubles: storing and loading must not change a
        // single bit.
        EXPECT_EQ(back->GetPoint(i)->GetName(), graph->GetPoint(i)->GetName());
        EXPECT_EQ(back->GetPoint(i)->GetPosition(), graph->GetPoint(i)->GetPosition());
        EXPECT_EQ(back->GetPoint(i)->GetTime(), graph->GetPoint(i)->GetTime());
    }
    EXPECT_EQ(back->GetIntermediateCount(), 5);
    EXPECT_EQ(back->GetLineStyle(), style);
    EXPECT_EQ(back->GetVariable(), m_doc.FindScalarVariable("p"));
    EXPECT_EQ(back->GetAxisScale(false), graph->GetAxisScale(false));
    EXPECT_EQ(back->GetAxisScale(true), graph->GetAxisScale(true));
    const auto* both = dynamic_cast<const CXyPlotMultipleGraphs*>(read->GetChild(1));
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->GetName(), "Both");
    ASSERT_EQ(both->GetChildCount(), 1);
    EXPECT_EQ(static_cast<const CXyPlotSingleGraph*>(both->GetChild(0))->GetPointCount(), 3);
    // Storing the graph read gives the bytes of the original. (The multiple plot, stored
    // without a variable, reads back with the document's default one.)
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(back); }),
              StoreBytes([&](CArchive& ar) { ar.WriteObject(graph); }));
    EXPECT_EQ(both->GetVariable(), m_doc.FindScalarVariable("T"));
}

TEST_F(CXyPlotArchiveTest, HandBuiltGraphsOfBothSchemasAreReadAndClamped)
{
    // One user minimum, 1200 for the column of p, followed by an empty map of maxima.
    const Bytes maps = Cat({Int(1), Text("p"), Dbl(1200.0), Int(0)});
    for (std::uint16_t schema : {0, 1})
    {
        SCOPED_TRACE(schema);
        // Starts at a value other than zero, so the check below proves that Read set it and that
        // the loader consumed the record to its last byte.
        std::uint64_t left = 99;
        const std::unique_ptr<CObjManNode> node = Read(Graph(schema, 3, maps), &left);
        const auto* graph = dynamic_cast<const CXyPlotSingleGraph*>(node.get());
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(graph->GetName(), "Plot-9");
        // The stored flags are kept, and loading adds the renamable and checkable bits whether or
        // not the record had them.
        EXPECT_EQ(graph->GetFlags(), 0x24u | CObjManNode::kRenamable | CObjManNode::kCheckable);
        EXPECT_EQ(graph->GetTag(), 7);
        EXPECT_EQ(graph->GetVariable(), m_doc.FindScalarVariable("p"));
        ASSERT_EQ(graph->GetPointCount(), 2);
        // The second point is clamped into the domain box and the steps' times.
        EXPECT_EQ(graph->GetPoint(1)->GetPosition(), (TPoint3D{1.0, 1.5, 2.0}));
        EXPECT_EQ(graph->GetPoint(1)->GetTime(), 8.0);
        EXPECT_EQ(graph->GetPoint(0)->GetTime(), 2.0);
        EXPECT_EQ(graph->GetIntermediateCount(), 3);
        // Stored as width 0 and style 9, which are brought to the nearest allowed values, 1 and 4.
        EXPECT_EQ(graph->GetLineStyle().m_width, 1);
        EXPECT_EQ(graph->GetLineStyle().m_style, 4);
        EXPECT_EQ(graph->GetAxisScale(false).GetType(), CXyAxisScale::kCoordinate);
        EXPECT_EQ(graph->GetAxisScale(false).GetIndex(), 1);
        EXPECT_TRUE(graph->GetAxisScale(true).IsLogarithmic());
        bool automatic = true;
        double value = 0.0;
        // Type 3 is the variable column, looked up under the name p. Schema 0 has no maps to hold
        // a limit, so its minimum must stay automatic, while schema 1 delivers the stored 1200.
        graph->GetAxisScale(true).FindUserMin(3, 0, "p", automatic, value);
        EXPECT_EQ(automatic, schema == 0);
        if (schema == 1)
        {
            EXPECT_EQ(value, 1200.0);
        }
    }
}

TEST_F(CXyPlotArchiveTest, AnUnknownVariableFallsBackToTheDefault)
{
    Bytes bytes = Graph(1, 0);
    const Bytes from = Text("p");
    // The search pattern includes the length in front of the letter, so at + 1 is the letter
    // itself. Changing only that byte keeps the record's layout intact and leaves a name the
    // document does not know.
    const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(at, bytes.end());
    *(at + 1) = 'q';
    const std::unique_ptr<CObjManNode> node = Read(bytes);
    const auto* graph = dynamic_cast<const CXyPlotSingleGraph*>(node.get());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetVariable(), m_doc.FindScalarVariable("T"));
}

TEST_F(CXyPlotArchiveTest, SubdivisionsOfADamagedFileAreKeptInRange)
{
    struct TCase
    {
        std::int32_t stored, expected;
    };
    // The allowed range is 0 to 10000: -4 rises to 0, 10000 is kept as the upper end, and
    // 0x40000000 falls to 10000.
    for (const TCase& c : {TCase{-4, 0}, TCase{10000, 10000}, TCase{0x40000000, 10000}})
    {
        const std::unique_ptr<CObjManNode> node = Read(Graph(1, c.stored));
        const auto* graph = dynamic_cast<const CXyPlotSingleGraph*>(node.get());
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->GetIntermediateCount(), c.expected) << c.stored;
    }
}

TEST_F(CXyPlotArchiveTest, DamagedRecordsFailWithTheArchivesErrorAndKeepNothing)
{
    // With four-byte integers, dropping the last ten bytes removes the style, the width and half
    // of the colour, so the loader runs out of data in the middle of a field.
    const Bytes good = Graph(1, 0);
    // A graph record cut after its children: the first 2 + 2 + 2 + 18 class-tag bytes and so on
    // are whole, the tail is not.
    const Bytes cut(good.begin(), good.end() - 10);
    // Complete in every field and short of nothing but a second point, so the failure can only
    // come from the rule that a graph has at least two.
    Bytes onePoint = Cat({NewClass("CXyPlotSingleGraph", 1),
                          Int(0),
                          Text("P"),
                          Int(1),
                          NewClass("CXyPlotPoint", 0),
                          Point("A", 0, 0, 0, 1),
                          Int(0),
                          Text("T"),
                          Int(0),
                          Int(0),
                          Int(0),
                          Int(0),
                          Int(0),
                          Int(3),
                          Int(0),
                          Int(0),
                          Int(0),
                          Int(0),
                          Int(0),
                          Int(255),
                          Int(2),
                          Int(0)});
    struct TCase
    {
        const char* what;
        Bytes bytes;
        int cause;
    };
    // Schema 2 is one above the newest that loads. The two class cases put a point where a
    // container or a multiple plot expects a graph. The two count cases claim far more entries
    // than the remaining bytes could hold, and must end as an end of file.
    const TCase cases[] = {
        {"a newer schema", Graph(2, 0), CArchiveException::badSchema},
        {"a point in the container",
         Cat({NewClass("CXyPlotContainer", 0), Int(0), Text("XY"), Int(1),
              NewClass("CXyPlotPoint", 0), Point("A", 0, 0, 0, 1)}),
         CArchiveException::badClass},
        {"a point's child that is a graph",
         Cat({NewClass("CXyPlotMultipleGraphs", 1), Int(0), Text("M"), Int(1),
              NewClass("CXyPlotPoint", 0), Point("A", 0, 0, 0, 1)}),
         CArchiveException::badClass},
        {"more children than bytes",
         Cat({NewClass("CXyPlotContainer", 0), Int(0), Text("XY"), Int(100000)}),
         CArchiveException::endOfFile},
        {"a limit map longer than the file",
         Cat({NewClass("CXyPlotSingleGraph", 1), Int(0), Text("P"), Int(0), Int(0), Text("T"),
              Int(0), Int(0), Int(0), Int(0x7FFFFFFF)}),
         CArchiveException::endOfFile},
        {"cut short", cut, CArchiveException::endOfFile},
        {"a graph of one point", onePoint, CArchiveException::genericException},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ArchiveFailure([&] { (void)Read(c.bytes); }), c.cause);
    }
    // The container's reader hands out nothing on failure.
    std::unique_ptr<CXyPlotContainer> read;
    const int cause = ArchiveFailure(
        [&]
        {
            // The assignment to read happens only if ReadXyPlotContainer returns, so a throw
            // leaves the pointer null.
            LoadBytes(cases[1].bytes,
                      [&](CArchive& ar)
                      {
                          ar.m_pDocument = &m_doc;
                          read = ReadXyPlotContainer(ar);
                      });
        });
    EXPECT_EQ(cause, CArchiveException::badClass);
    EXPECT_EQ(read, nullptr);
}

} // namespace
