// The viewer's settings objects read from hand-built records of their oldest and newest
// schemas, the rule for a newer schema, and what a written record holds.
#include "tests/platform/ArchiveBytes.h"

#include "viewer/settings/CFrameLayout.h"
#include "viewer/settings/CImageSize.h"
#include "viewer/settings/CMiscSettings.h"
#include "viewer/settings/CModelViewSettings.h"
#include "viewer/settings/CReportSettings.h"
#include "viewer/settings/CSectionViewSettings.h"
#include "viewer/settings/CStreamtraceSettings.h"
#include "viewer/settings/CTexturesSettings.h"
#include "viewer/settings/CViewLayout.h"
#include "viewer/settings/CXyPlotViewSettings.h"
#include "viewer/settings/SettingsArchive.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
/// Reads one object of `cls` from the record (its class tag with `schema`, then `body`).
std::unique_ptr<CObject> ReadRecord(const CRuntimeClass* cls, std::uint16_t schema,
                                    const Bytes& body, int& failure)
{
    // Stays null when reading throws, because the reset happens only after ReadObject has
    // returned. Callers must look at `failure` before they use the result.
    std::unique_ptr<CObject> object;
    const Bytes bytes = Cat({NewClass(cls->m_lpszClassName, schema), body});
    // ArchiveFailure turns the archive exception into its cause code, so a case can compare causes
    // instead of catching exceptions.
    failure = ArchiveFailure(
        [&] { LoadBytes(bytes, [&](CArchive& ar) { object.reset(ar.ReadObject(cls)); }); });
    return object;
}

// Gives null when the object is of another type or missing. The unique_ptr keeps ownership, so the
// result must not outlive it.
template <class T> T* As(const std::unique_ptr<CObject>& object)
{
    return dynamic_cast<T*>(object.get());
}

// Builds a 56-byte compression record: eight characters at 0, the number 25 at 8, `flags` at 20
// and a 3 at 52. The bytes from 24 to 35 and from 40 to 51 are filled with 0x5A, so that a reader
// which keeps them can be told from one that clears them.
Bytes Compression(std::uint32_t flags)
{
    Bytes record(56, 0);
    const char* head = "vidsCVID";
    for (int i = 0; i < 8; ++i)
        record[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(head[i]);
    const Bytes keyFrames = Int(25);
    std::copy(keyFrames.begin(), keyFrames.end(), record.begin() + 8);
    const Bytes flagBytes = Int(static_cast<std::int32_t>(flags));
    std::copy(flagBytes.begin(), flagBytes.end(), record.begin() + 20);
    // A pointer and a size of the writing process, at each of the two places.
    std::fill(record.begin() + 24, record.begin() + 36, 0x5A);
    std::fill(record.begin() + 40, record.begin() + 52, 0x5A);
    record[52] = 3; // interleave every: kept as it stands
    return record;
}

// One record and what reading it must give. The class tag is not part of `body`, since ReadRecord
// puts it in front using `cls` and `schema`.
struct TRecordCase
{
    const char* name;
    const CRuntimeClass* cls;
    std::uint16_t schema;
    Bytes body;
    /// The archive failure expected, or none and then `check` runs.
    int failure;
    // Receives the object after its class has been confirmed, which is what lets the checks use
    // static_cast. It is null in the cases that expect a failure.
    std::function<void(CObject*)> check;
};

// Lists the records case by case. Classes differ in how they treat a schema newer than their own:
// some refuse it with badSchema, some with genericException, and others read it as their newest
// layout.
std::vector<TRecordCase> RecordCases()
{
    // Shared start of the model view records. The colours are numbered 1 to 6, so a field read
    // from the wrong place shows by its value.
    const Bytes mvHead =
        Cat({Int(9), Int(1), Int(2), Int(3), Int(4), Int(5), Int(6)}); // mark, six colours
    // The part of a streamline record that schema 1 ends with. Schema 4 appends three more numbers
    // to it.
    const Bytes stBody =
        Cat({Dbl(0.5),  Int(0),        Int(30),  Int(6),   Dbl(2.0), Dbl(3.0), Dbl(0.4),
             Text("P"), Int(0x123456), Int(200), Int(2),   Int(3),   Int(0),   Dbl(0.3),
             Dbl(4.0),  Int(0xFF),     Int(0),   Dbl(0.6), Int(8),   Dbl(0.7)});
    return {
        {"model view, schema 0", RUNTIME_CLASS(CModelViewSettings), 0,
         Cat({mvHead, Int(77), Text("Speed"), Int(88), Int(0), Int(0), Int(1), Int(0), Int(20),
              Int(20), Int(20), Int(0)}),
         CArchiveException::none,
         [](CObject* o)
         {
             // Schema 0 has an extra number on each side of the variable name, 77 and 88. Unless
             // both are skipped, the name and the flags after it would be read from the wrong
             // place. The record has no flag for highlighted edges, so that stays at its default
             // of 1.
             const auto* s = static_cast<CModelViewSettings*>(o);
             EXPECT_EQ(s->m_backgroundColor, 1u);
             EXPECT_EQ(s->m_selectionColor, 6u);
             EXPECT_EQ(s->m_scalarVariable, "Speed");
             EXPECT_EQ(s->m_bShowAxesTriad, 0);
             EXPECT_EQ(s->m_bFastRepaint, 1);
             EXPECT_EQ(s->m_bHighlightEdges, 1);
             EXPECT_EQ(s->m_sectionOpacity, 128);
             EXPECT_EQ(s->m_projection, 1);
         }},
        {"model view, schema 2 keeps the later fields' defaults", RUNTIME_CLASS(CModelViewSettings),
         2,
         Cat({mvHead, Text("T"), Int(88), Int(1), Int(1), Int(0), Int(1), Int(0), Int(20), Int(20),
              Int(20), Int(0)}),
         CArchiveException::none,
         [](CObject* o)
         {
             // The number before the name is gone here, but 88 after it remains. The edge flag is
             // now stored, as 0, and overrides the default. The record stops before the opacity
             // and all that follows it, so those fields must keep their defaults.
             const auto* s = static_cast<CModelViewSettings*>(o);
             EXPECT_EQ(s->m_bHighlightEdges, 0);
             EXPECT_EQ(s->m_sectionOpacity, 128);
             EXPECT_EQ(s->m_projection, 1);
             EXPECT_EQ(s->m_vectorsColor, 0u);
             EXPECT_EQ(s->m_objManBackgroundColor, 0xFFFFFFu);
             EXPECT_EQ(s->m_fogOpacity, 8);
             EXPECT_EQ(s->m_bSmoothObjects, 1);
         }},
        {"model view, schema 7", RUNTIME_CLASS(CModelViewSettings), 7,
         Cat({mvHead,  Text("T"),     Int(1),        Int(1),        Int(0),   Int(1),   Int(0),
              Int(20), Int(20),       Int(20),       Int(0),        Dbl(1.0), Dbl(0.5), Int(99),
              Int(0),  Int(0x111111), Int(0x222222), Int(0x333333), Int(0),   Int(15),  Int(1)}),
         CArchiveException::none,
         [](CObject* o)
         {
             // Here the number after the name is gone too, and the flags follow the name directly.
             // Opacity, projection, the three colours and the fog value all differ from their
             // defaults, to prove that they were read.
             const auto* s = static_cast<CModelViewSettings*>(o);
             EXPECT_EQ(s->m_sectionOpacity, 99);
             EXPECT_EQ(s->m_projection, 0);
             EXPECT_EQ(s->m_vectorsColor, 0x111111u);
             EXPECT_EQ(s->m_objManBackgroundColor, 0x222222u);
             EXPECT_EQ(s->m_objManTextColor, 0x333333u);
             // The stored value is read to keep the following fields in step but is not used: the
             // 0 in the record still gives 1.
             EXPECT_EQ(s->m_bSmoothObjects, 1); // stored as 0
             EXPECT_EQ(s->m_fogOpacity, 15);
             EXPECT_EQ(s->m_bReverseMouseWheel, 1);
         }},
        {"model view, schema 8", RUNTIME_CLASS(CModelViewSettings), 8, Int(9),
         CArchiveException::badSchema, nullptr},
        {"section view, schema 0", RUNTIME_CLASS(CSectionViewSettings), 0,
         Cat({Int(6), Int(1), Int(2), Int(3), Int(4), Int(5), Int(2), Int(11), Int(12), Int(1)}),
         CArchiveException::none,
         [](CObject* o)
         {
             // Schema 0 has no selection colour, so the default green stays. It stores two vector
             // counts, and the second of them, 12, goes to Z.
             const auto* s = static_cast<CSectionViewSettings*>(o);
             EXPECT_EQ(s->m_gridColor, 5u);
             EXPECT_EQ(s->m_selectionColor, 0x00FF00u);
             EXPECT_EQ(s->m_gridMode, 2);
             EXPECT_EQ(s->m_vectorsAlongX, 11);
             EXPECT_EQ(s->m_vectorsAlongZ, 12);
             EXPECT_EQ(s->m_bVectorsEqualSize, 1);
             EXPECT_EQ(s->m_orientation[2], CSectionViewSettings::TOrientation{});
             EXPECT_EQ(s->m_vectorSize, 1.0);
         }},
        {"section view, schema 3 copies the Y count", RUNTIME_CLASS(CSectionViewSettings), 3,
         Cat({Int(6),  Int(1),  Int(2), Int(3), Int(4),   Int(5),  Int(7), Int(1),
              Int(11), Int(13), Int(0), Int(1), Int(0),   Int(0),  Int(0), Int(1),
              Int(0),  Int(0),  Int(0), Int(1), Dbl(2.5), Dbl(1.5)}),
         CArchiveException::none,
         [](CObject* o)
         {
             // Schema 3 adds the selection colour, 7, after the five others. Its second count, 13,
             // is the one for Y, and Z has to take it over because the record has none of its own.
             const auto* s = static_cast<CSectionViewSettings*>(o);
             EXPECT_EQ(s->m_selectionColor, 7u);
             EXPECT_EQ(s->m_vectorsAlongZ, 13);
             EXPECT_EQ(s->m_bVectorsEqualSize, 0);
             // Of the nine stored flags three are set, a different one in each orientation, so
             // flags that slipped by one place would fail here.
             EXPECT_EQ(s->m_orientation[0].exchanged, 1);
             EXPECT_EQ(s->m_orientation[1].horizontalReversed, 1);
             EXPECT_EQ(s->m_orientation[2].verticalReversed, 1);
             EXPECT_EQ(s->m_arrowheadSize, 1.5);
         }},
        {"section view, schema 5", RUNTIME_CLASS(CSectionViewSettings), 5, Int(6),
         CArchiveException::badSchema, nullptr},
        {"streamlines, schema 1", RUNTIME_CLASS(CStreamtraceSettings), 1, stBody,
         CArchiveException::none,
         [](CObject* o)
         {
             // The record ends at the rod diameter, 0.7. The injector type, the last command and
             // the grid size are not in it and keep 0, 33047 and 5.
             const auto* s = static_cast<CStreamtraceSettings*>(o);
             EXPECT_EQ(s->m_maxTracingTime, 0.5);
             EXPECT_EQ(s->m_particleCount, 30);
             EXPECT_EQ(s->m_scalarVariable, "P");
             EXPECT_EQ(s->m_rodEdges, 8);
             EXPECT_EQ(s->m_rodDiameter, 0.7);
             EXPECT_EQ(s->m_injectorType, 0);
             EXPECT_EQ(s->m_lastStreamlineCommand, 33047);
             EXPECT_EQ(s->m_autoGridSize, 5);
         }},
        {"streamlines, schema 4", RUNTIME_CLASS(CStreamtraceSettings), 4,
         Cat({stBody, Int(2), Int(33076), Int(9)}), CArchiveException::none,
         [](CObject* o)
         {
             // The three numbers appended to the schema 1 body differ from the defaults checked in
             // the case above, so they must come from the record.
             const auto* s = static_cast<CStreamtraceSettings*>(o);
             EXPECT_EQ(s->m_injectorType, 2);
             EXPECT_EQ(s->m_lastStreamlineCommand, 33076);
             EXPECT_EQ(s->m_autoGridSize, 9);
         }},
        {"streamlines, schema 5", RUNTIME_CLASS(CStreamtraceSettings), 5, stBody,
         CArchiveException::genericException, nullptr},
        {"misc, schema 0 ends after the palette", RUNTIME_CLASS(CMiscSettings), 0,
         Cat({Dbl(2.5), Dbl(1.0), Int(3)}), CArchiveException::none,
         [](CObject* o)
         {
             // Schema 0 ends after two doubles and the palette index, so the video settings and
             // the picture format must equal those of a new object.
             const auto* s = static_cast<CMiscSettings*>(o);
             EXPECT_EQ(s->m_reserved, 2.5);
             EXPECT_EQ(s->m_paletteIndex, 3);
             EXPECT_EQ(s->m_avi, AviExportSettings{});
             EXPECT_EQ(s->m_pictureFormat, "jpg");
         }},
        {"misc, schema 4 with its own compression", RUNTIME_CLASS(CMiscSettings), 4,
         Cat({Dbl(1.5), Dbl(1.0), Int(1), Int(0), Dbl(250.0), Dbl(0.001), Compression(4), Int(0),
              Int(1), Text("png")}),
         CArchiveException::none,
         [](CObject* o)
         {
             // Automatic is stored as 0, so two rates and a compression record follow. The rates
             // are brought into range on reading: 250.0 becomes 100.0 and 0.001 becomes 0.01.
             const auto* s = static_cast<CMiscSettings*>(o);
             EXPECT_EQ(s->m_avi.bAutomatic, 0);
             EXPECT_EQ(s->m_avi.particleFps, 100.0);
             EXPECT_EQ(s->m_avi.timeStepFps, 0.01);
             // The flags written as 4 come back as 12, which is 4 with the bit of value 8 added.
             Bytes expected = Compression(12);
             // The pointers and sizes mean nothing outside the process that wrote them, so both
             // places must read as zeros. The other bytes are compared as they were stored.
             std::fill(expected.begin() + 24, expected.begin() + 36, 0);
             std::fill(expected.begin() + 40, expected.begin() + 52, 0);
             EXPECT_EQ(Bytes(s->m_avi.compressOptions.begin(), s->m_avi.compressOptions.end()),
                       expected);
             EXPECT_EQ(s->m_avi.bDisplayScale, 0);
             EXPECT_EQ(s->m_avi.bTimeStamp, 1);
             EXPECT_EQ(s->m_pictureFormat, "png");
         }},
        {"misc, schema 9 read as the newest", RUNTIME_CLASS(CMiscSettings), 9,
         Cat({Dbl(1.5), Dbl(1.0), Int(2), Int(1), Int(0), Int(0), Text("bmp")}),
         CArchiveException::none,
         [](CObject* o)
         {
             // Automatic is 1 here, so neither rates nor compression follow, and the next number
             // already belongs to the display scale. A reader that expected them would run past
             // the end of this short record.
             const auto* s = static_cast<CMiscSettings*>(o);
             EXPECT_EQ(s->m_paletteIndex, 2);
             EXPECT_EQ(s->m_avi.compressOptions, AviExportSettings::DefaultCompressOptions());
             EXPECT_EQ(s->m_pictureFormat, "bmp");
         }},
        {"misc, a compression record cut short", RUNTIME_CLASS(CMiscSettings), 4,
         Cat({Dbl(1.5), Dbl(1.0), Int(1), Int(0), Dbl(15.0), Dbl(1.0), Bytes(30, 0)}),
         CArchiveException::endOfFile, nullptr},
        {"XY plot, schema 3 read as the newest", RUNTIME_CLASS(CXyPlotViewSettings), 3,
         Cat({Int(1), Int(2), Int(3), Int(4), Int(0), Int(1)}), CArchiveException::none,
         [](CObject* o)
         {
             // Schema 3 is read with the newest layout instead of being refused. The third colour
             // and the grid flag show that the fields lie where that layout puts them.
             const auto* s = static_cast<CXyPlotViewSettings*>(o);
             EXPECT_EQ(s->m_scalesColor, 3u);
             EXPECT_EQ(s->m_bShowGrid, 0);
         }},
        {"reports, schema 1", RUNTIME_CLASS(CReportSettings), 1,
         Cat({Int(800), Int(600), Int(640), Int(480), Int(0), Int(1), Int(0), Int(1), Int(0),
              Int(1), Int(0), Text("/r/report.html")}),
         CArchiveException::none,
         [](CObject* o)
         {
             // The four sizes differ from one another and the seven flags alternate between 0 and
             // 1, so a value taken from a neighbouring place is noticed.
             const auto* s = static_cast<CReportSettings*>(o);
             EXPECT_EQ(s->m_height2D, 480);
             EXPECT_EQ(s->m_bEnclosureObjects, 0);
             EXPECT_EQ(s->m_bScreenshot2D, 0);
             EXPECT_EQ(s->m_reportFile, "/r/report.html");
         }},
        {"textures, schema 1", quenvale::CTexturesSettings::GetThisClass(), 1,
         Cat({Word(2), Text("/a.tlb"), Text("/b.tlb"), Int(1), Int(1)}), CArchiveException::none,
         [](CObject* o)
         {
             // Two paths are stored but a flag for just one of them. The path without a partner is
             // dropped, so "/b.tlb" does not appear.
             auto* s = static_cast<quenvale::CTexturesSettings*>(o);
             const std::vector<TTexturesLibEntry> expected = {{"/a.tlb", true}};
             EXPECT_EQ(s->GetLibraries(), expected); // one flag: one pair
         }},
        {"textures, schema 2", quenvale::CTexturesSettings::GetThisClass(), 2, Word(0),
         CArchiveException::genericException, nullptr},
        {"textures, a path count beyond the record", quenvale::CTexturesSettings::GetThisClass(), 1,
         Cat({Word(0xFFFF), Int(0x7FFFFFFF)}), CArchiveException::endOfFile, nullptr},
        {"image size, schema 0", RUNTIME_CLASS(CImageSize), 0,
         Cat({Int(800), Int(600), Int(5), Text("old"), Dbl(2.0)}), CArchiveException::none,
         [](CObject* o)
         {
             // The number 5, the text and the double that follow the size in schema 0 reach none
             // of the fields checked here. In particular 5 must not end up as the size mode.
             const auto* s = static_cast<CImageSize*>(o);
             EXPECT_EQ(s->m_width, 800);
             EXPECT_EQ(s->m_height, 600);
             EXPECT_EQ(s->m_bKeepAspect, 1);
             EXPECT_EQ(s->m_sizeMode, 0);
         }},
        {"image size, schema 1", RUNTIME_CLASS(CImageSize), 1,
         Cat({Int(800), Int(600), Int(0), Int(2)}), CArchiveException::none,
         [](CObject* o)
         {
             // Schema 1 consists of four numbers: width, height, the aspect flag and the mode.
             const auto* s = static_cast<CImageSize*>(o);
             EXPECT_EQ(s->m_bKeepAspect, 0);
             EXPECT_EQ(s->m_sizeMode, 2);
         }},
        {"image size, schema 2", RUNTIME_CLASS(CImageSize), 2, Int(800),
         CArchiveException::badSchema, nullptr},
        {"placement, schema 0", RUNTIME_CLASS(CWndPlacement), 0,
         Cat({Int(1), Int(10), Int(20), Int(300), Int(400), Int(-5), Int(-6)}),
         CArchiveException::none,
         [](CObject* o)
         {
             // Schema 0 ends at the minimum size, so the splitter size stays at -1. Negative
             // values such as -6 are kept as stored.
             const auto* s = static_cast<CWndPlacement*>(o);
             EXPECT_EQ(s->m_state, 1);
             EXPECT_EQ(s->m_bottom, 400);
             EXPECT_EQ(s->m_minY, -6);
             EXPECT_EQ(s->m_splitterSize, -1);
         }},
        {"frame layout, schema 9", RUNTIME_CLASS(CFrameLayout), 9, Cat({Null(), Null(), Null()}),
         CArchiveException::badSchema, nullptr},
        {"placement, rectangle cut short", RUNTIME_CLASS(CWndPlacement), 1,
         Cat({Int(1), Int(10), Int(20)}), CArchiveException::endOfFile, nullptr},
        {"table layout, schema 4 read as the newest", RUNTIME_CLASS(CXyPlotViewTableLayout), 4,
         Cat({Word(7), Int(1), Int(2), Int(3), Int(4), Int(5), Int(6), Int(7)}),
         CArchiveException::none,
         [](CObject* o)
         {
             // The list is stored as a count and its values. Seven values are read without
             // complaint, yet the layout reports that it cannot be applied, so a caller has to ask
             // before using it.
             const auto* s = static_cast<CXyPlotViewTableLayout*>(o);
             EXPECT_EQ(s->m_values, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
             EXPECT_FALSE(s->IsApplicable());
         }},
    };
}
} // namespace

TEST(ViewerSettingsRecordsTest, HandBuiltRecordsReadAsTheirSchemaSays)
{
    for (const TRecordCase& c : RecordCases())
    {
        SCOPED_TRACE(c.name);
        int failure = CArchiveException::none;
        const std::unique_ptr<CObject> object = ReadRecord(c.cls, c.schema, c.body, failure);
        // The cause is compared before anything else, because after a failed read there is no
        // object to look at and the case ends there.
        ASSERT_EQ(failure, c.failure);
        if (c.failure != CArchiveException::none)
            continue;
        ASSERT_TRUE(object);
        // The exact class has to be settled before `check` runs, since the checks cast without
        // testing.
        ASSERT_TRUE(object->IsKindOf(c.cls));
        c.check(object.get());
    }
}

TEST(ViewerSettingsRecordsTest, AutomaticAviStoresNoRatesAndNoCompression)
{
    // The two objects differ in bAutomatic alone, so the difference in length comes from what that
    // flag switches on: two doubles of 8 bytes and the 56-byte compression record.
    CMiscSettings automatic;
    CMiscSettings own;
    own.m_avi.bAutomatic = 0;
    const Bytes a = StoreBytes([&](CArchive& ar) { automatic.Serialize(ar); });
    const Bytes b = StoreBytes([&](CArchive& ar) { own.Serialize(ar); });
    EXPECT_EQ(b.size() - a.size(), 8u + 8u + 56u);
    // Serialize is called directly, so no class tag precedes the fields. The numbers are the
    // palette index, the automatic flag, the display scale and the time stamp.
    const Bytes expected = Cat({Dbl(1.5), Dbl(1.0), Int(0), Int(1), Int(1), Int(0), Text("jpg")});
    EXPECT_EQ(a, expected);
}

TEST(ViewerSettingsRecordsTest, WrittenRecordsHoldTheNewestLayout)
{
    CModelViewSettings model;
    // Set to 0 to show that storing does not write the member's value: the record must hold 1 in
    // that place, just before the fog value of 8.
    model.m_bSmoothObjects = 0;
    const Bytes bytes = StoreBytes([&](CArchive& ar) { model.Serialize(ar); });
    const Bytes expected = Cat(
        {Int(9),        Int(0xFFFFFF), Int(0x9CC09C), Int(0x20C4C4), Int(0),        Int(0x404040),
         Int(0x00FF00), Text(""),      Int(1),        Int(1),        Int(0),        Int(1),
         Int(1),        Int(20),       Int(20),       Int(20),       Int(0),        Dbl(1.0),
         Dbl(0.5),      Int(128),      Int(1),        Int(0),        Int(0xFFFFFF), Int(0),
         Int(1),        Int(8),        Int(0)});
    EXPECT_EQ(bytes, expected);
    // Storing also changes the object itself, so the member is 1 afterwards.
    EXPECT_EQ(model.m_bSmoothObjects, 1);

    CImageSize size;
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { size.Serialize(ar); }),
              Cat({Int(1024), Int(1280), Int(1), Int(0)}));
}

TEST(ViewerSettingsRecordsTest, FrameLayoutReadsBackItsPlacementsAndNulls)
{
    CFrameLayout layout;
    layout.GetMainFramePlacement()->m_state = 1;
    // Each call hands out another placement, so these two lines fill two separate ones and not the
    // same one twice.
    layout.NextSectionFramePlacement()->m_left = 11;
    layout.NextSectionFramePlacement()->m_left = 22;
    layout.GetInfoBarPlacement()->m_splitterSize = 7;
    layout.m_equipmentColumns = {40, 50};
    // WriteObject puts the class tag before the fields, and ReadObject below needs it to create
    // the object.
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&layout); });

    std::unique_ptr<CFrameLayout> read;
    // ReadObject creates the object and leaves it to the caller, hence the unique_ptr. The cast
    // relies on ReadObject having checked the class it was given.
    LoadBytes(
        bytes, [&](CArchive& ar)
        { read.reset(static_cast<CFrameLayout*>(ar.ReadObject(RUNTIME_CLASS(CFrameLayout)))); });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetMainFramePlacement()->m_state, 1);
    EXPECT_EQ(read->GetSectionFramePlacementCount(), 2);
    EXPECT_EQ(read->NextSectionFramePlacement()->m_left, 11); // the hand-out starts again
    EXPECT_EQ(read->GetInfoBarPlacement()->m_splitterSize, 7);
    EXPECT_EQ(read->GetModelFramePlacement()->m_state, -1); // stored as null, made on use
    EXPECT_EQ(read->m_equipmentColumns, (std::vector<int>{40, 50}));
}

TEST(ViewerSettingsRecordsTest, OldestFrameLayoutHoldsTheFirstFramesOnly)
{
    // After three null placements comes a count of 1 and one section placement, whose splitter
    // size of 70 follows six other numbers. A last null ends the record, and there are no
    // equipment columns in it.
    const Bytes body = Cat({Null(), Null(), Null(), Int(1), NewClass("CWndPlacement", 1), Int(0),
                            Int(1), Int(2), Int(3), Int(4), Int(5), Int(6), Int(70), Null()});
    int failure = CArchiveException::none;
    const auto object = ReadRecord(RUNTIME_CLASS(CFrameLayout), 0, body, failure);
    ASSERT_EQ(failure, CArchiveException::none);
    auto* layout = As<CFrameLayout>(object);
    ASSERT_TRUE(layout);
    // The first placement handed out must be the one from the record. A newly made one would have
    // -1 here instead of 70.
    EXPECT_EQ(layout->NextSectionFramePlacement()->m_splitterSize, 70);
    EXPECT_TRUE(layout->m_equipmentColumns.empty());
}

TEST(ViewerSettingsRecordsTest, ReleasedSectionPlacementIsHandedOutNext)
{
    CFrameLayout layout;
    CWndPlacement* first = layout.NextSectionFramePlacement();
    CWndPlacement* second = layout.NextSectionFramePlacement();
    CWndPlacement* third = layout.NextSectionFramePlacement();
    EXPECT_EQ(layout.GetSectionFramePlacementCount(), 3);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    // Releasing marks the placement as free without removing it, so the count stays at 3 and the
    // next request returns the same pointer instead of making a fourth.
    layout.ReleaseSectionFramePlacement(second);
    EXPECT_EQ(layout.NextSectionFramePlacement(), second);
    EXPECT_EQ(layout.GetSectionFramePlacementCount(), 3);

    // This one lives on the stack and never came from the layout. Releasing it must do nothing: if
    // it entered the list, the layout could hand out a pointer to an object it does not own.
    CWndPlacement stranger;
    layout.ReleaseSectionFramePlacement(&stranger);
    EXPECT_EQ(layout.GetSectionFramePlacementCount(), 3);
    EXPECT_NE(layout.NextSectionFramePlacement(), &stranger);
}

TEST(ViewerSettingsRecordsTest, CountedStringsAndLegacyModelView)
{
    // The 6 counts the bytes of the name that follow, but the text ends at the first zero, so the
    // name is "Vx" and the rest is passed over. All six bytes must still be consumed, or the
    // doubles after them would be misread.
    const Bytes legacy = Cat({Int(1), Int(2), Int(3), Int(4), Int(5), Int(0), Int(6),
                              Bytes{'V', 'x', 0, 'z', 'z', 'z'}, Dbl(0), Dbl(0), Dbl(0), Dbl(0),
                              Int(0), Int(1), Int(0), Int(0), Int(0)});
    CModelViewSettings settings;
    // The older format holds no opacity. A value other than the default of 128 shows that
    // ReadLegacy leaves the member alone and does not reset it.
    settings.m_sectionOpacity = 33;
    EXPECT_EQ(LoadBytes(legacy, [&](CArchive& ar) { settings.ReadLegacy(ar); }), 0u);
    EXPECT_EQ(settings.m_sectionsColor, 5u);
    EXPECT_EQ(settings.m_scalarVariable, "Vx");
    EXPECT_EQ(settings.m_bFastRepaint, 1);
    EXPECT_EQ(settings.m_bShowAxesTriad, 0);
    EXPECT_EQ(settings.m_sectionOpacity, 33);

    struct
    {
        const char* text;
        // The stored count includes the closing zero, so "ab" is written with 3. An empty text is
        // a count of 0 with no zero byte after it.
        Bytes bytes;
    } const cases[] = {{"", Int(0)}, {"ab", Cat({Int(3), Bytes{'a', 'b', 0}})}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { WriteCountedString(ar, c.text); }), c.bytes);
        // Starts with other text, so that reading an empty string has to clear it.
        CString read("junk");
        LoadBytes(c.bytes, [&](CArchive& ar) { ReadCountedString(ar, read); });
        EXPECT_EQ(read, c.text);
    }
    CString read("junk");
    // A negative count is taken as an empty text and not as a huge length.
    LoadBytes(Int(-4), [&](CArchive& ar) { ReadCountedString(ar, read); });
    EXPECT_EQ(read, "");
    // A count far beyond the data ends as a record cut short, reported through the archive's own
    // exception.
    EXPECT_EQ(
        ArchiveFailure(
            [&]
            { LoadBytes(Int(0x7FFFFFFF), [&](CArchive& ar) { ReadCountedString(ar, read); }); }),
        CArchiveException::endOfFile);
}

TEST(ViewerSettingsRecordsTest, ImageSizeFollowsTheView)
{
    // `w`, `h` and `dpi` describe the view; `width` and `height` are the picture size expected
    // from it. With k = 1.19625, a view of 1000 by 500 gives 1196.25 by 598.125, and the fractions
    // are cut off.
    struct
    {
        int mode;
        int keepAspect;
        int w, h, dpi;
        int width, height;
    } const cases[] = {
        // k = (0.095 × 500 + 1.04 × 1000) × 1.1 / 1000 = 1.19625
        {CImageSize::kFromView, 1, 1000, 500, 96, 1196, 598},
        // 300 / 96 = 3 as whole numbers
        {CImageSize::kPrint300Dpi, 1, 1000, 500, 96, 3588, 1794},
        {CImageSize::kPrint300Dpi, 1, 1000, 500, 0, 1196, 598},
        // 300 / 120 = 2; a screen finer than 300 dpi keeps the screen's size, never 0 × 0
        {CImageSize::kPrint300Dpi, 1, 1000, 500, 120, 2392, 1196},
        {CImageSize::kPrint300Dpi, 1, 1000, 500, 400, 1196, 598},
        {CImageSize::kCustom, 1, 1000, 500, 96, 1024, 512},
        {CImageSize::kCustom, 0, 1000, 500, 96, 1024, 1280},
        {CImageSize::kCustom, 1, 1000, 0, 96, 1024, 1024},
        {CImageSize::kFromView, 1, 0, 0, 96, 1024, 1280},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.w << "x" << c.h);
        // Every case starts from the default 1024 by 1280. The custom cases keep that width, and a
        // height following the view's shape is 1024 × 500 / 1000 = 512. With a view height of 0
        // the picture becomes square, and a view of 0 by 0 leaves the size as it was.
        CImageSize size;
        size.m_sizeMode = c.mode;
        size.m_bKeepAspect = c.keepAspect;
        size.UpdateFromView(c.w, c.h, c.dpi);
        EXPECT_EQ(size.m_width, c.width);
        EXPECT_EQ(size.m_height, c.height);
    }
}

TEST(ViewerSettingsRecordsTest, MixColorsAndInjectorNames)
{
    // Each channel is mixed by itself and the fraction cut off: 0.75 × 255 = 191.25 gives 191,
    // which is 0xBF.
    EXPECT_EQ(MixColors(0.75, 0xFFFFFF, 0.25, 0x000000), 0xBFBFBFu);
    // The weights may add up to more than 1: 255 + 128 = 383 is held at 255 and must not spill
    // into the next channel.
    EXPECT_EQ(MixColors(1.0, 0x0000FF, 1.0, 0x000080), 0x0000FFu); // clamped
    EXPECT_EQ(MixColors(0.5, 0x102030, 0.5, 0x302010), 0x202020u);
    EXPECT_EQ(InjectorTypeTextId(1), 414u);
    EXPECT_EQ(InjectorTypeTextId(2), 415u);
    // Type 0 and a type outside the known ones share the same text, so an unexpected stored number
    // still gets a name.
    EXPECT_EQ(InjectorTypeTextId(0), 413u);
    EXPECT_EQ(InjectorTypeTextId(7), 413u);
}
