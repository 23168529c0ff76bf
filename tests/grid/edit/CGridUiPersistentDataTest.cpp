// The grid-editing record of older project files against hand-built bytes, and its way from a
// project file of those versions to the document's grid-editing target.
#include "grid/edit/CGridUiPersistentData.h"

#include "tests/grid/GridTreeTestSupport.h"
#include "tests/model/ObjectArchiveBytes.h"

#include "grid/CGridAndElements.h"
#include "grid/edit/CGridUi.h"
#include "grid/lines/CGridInsSettings.h"

#include "document/CDocHistory.h"
#include "document/CDocProperties.h"
#include "document/CGlobalSettings.h"
#include "document/CProjectSettings.h"
#include "document/CRefPoints.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CUnitsTable.h"

#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/Version.h"
#include "platform/window/CHeadlessHost.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
Bytes InsSettings(int mode, int count, double ratio)
{
    return Cat({NewClass("CGridInsSettings", 1), Int(mode), Int(count), Dbl(ratio)});
}

TEST(CGridUiPersistentDataTest, SchemaOneByHandBuiltBytes)
{
    const Bytes withSettings =
        Cat({NewClass("CGridUiPersistentData", 1), Byte(2), Int(7), InsSettings(3, 4, 1.5)});
    ObjRefHolder<CGridUiPersistentData> read = LoadObject<CGridUiPersistentData>(withSettings);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_nSelectedAxis, 2);
    EXPECT_EQ(read->m_nSelectedIndex, 7);
    ASSERT_TRUE(read->m_pInsSettings);
    EXPECT_EQ(read->m_pInsSettings->m_nMode, 3);
    EXPECT_EQ(read->m_pInsSettings->m_nCount, 4);
    EXPECT_EQ(read->m_pInsSettings->m_ratio, 1.5);
    EXPECT_EQ(StoreObject(read.Get()), withSettings);

    // No selection is the byte 0xFF, read as a signed axis.
    const Bytes withNull = Cat({NewClass("CGridUiPersistentData", 1), Byte(0xFF), Int(-1), Null()});
    read = LoadObject<CGridUiPersistentData>(withNull);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_nSelectedAxis, -1);
    EXPECT_EQ(read->m_nSelectedIndex, -1);
    EXPECT_FALSE(read->m_pInsSettings);
    EXPECT_EQ(StoreObject(read.Get()), withNull);

    const struct
    {
        const char* what;
        Bytes bytes;
        int cause;
    } damaged[] = {
        {"a schema from the future",
         Cat({NewClass("CGridUiPersistentData", 2), Byte(0), Int(0), Null()}),
         CArchiveException::badSchema},
        {"cut inside the index", Cat({NewClass("CGridUiPersistentData", 1), Byte(0), Word(0)}),
         CArchiveException::endOfFile},
        {"another class in place of the settings",
         Cat({NewClass("CGridUiPersistentData", 1), Byte(0), Int(0),
              NewClass("CGridUiPersistentData", 1)}),
         CArchiveException::badClass},
    };
    for (const auto& d : damaged)
    {
        SCOPED_TRACE(d.what);
        EXPECT_EQ(ReadFailure<CGridUiPersistentData>(d.bytes), d.cause);
    }
}

TEST(CGridUiPersistentDataTest, TheTargetTakesItOver)
{
    CGridUi ui;
    CGridUiPersistentData data;
    data.m_nSelectedAxis = 1;
    data.m_nSelectedIndex = 3;
    data.m_pInsSettings.Assign(new CGridInsSettings(2, 5, 1.25));
    ui.ApplyPersistentData(data);
    EXPECT_EQ(ui.GetInsertionSettings().m_nCount, 5);

    // Without settings in the record the defaults come back; a damaged axis selects nothing.
    data.m_pInsSettings = nullptr;
    data.m_nSelectedAxis = 9;
    ui.ApplyPersistentData(data);
    EXPECT_EQ(ui.GetInsertionSettings().m_nCount, CGridInsSettings().m_nCount);
    EXPECT_EQ(ui.GetInsertionSettings().m_nMode, CGridInsSettings().m_nMode);
    EXPECT_TRUE(ui.GetSelectedGridLine().IsNone());
}

/// Writes a project file of version 4.50.0179 (the last that held the record) from `source`,
/// with `record` as the grid-editing record's bytes.
void WriteProjectWithRecord(const std::string& path, CSorvikDoc& source, const Bytes& record)
{
    const std::uint32_t version = MakePackedVersion(4, 50, 179);
    CFile out;
    ASSERT_TRUE(out.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&out, CArchive::store);
    ar.Write("Sorvik Project File ", 20);
    ar.Write("04.50.0179\x1A", 12);
    ar << version;
    ar.WriteObject(source.GetPcbComps());
    ar.WriteObject(source.GetComponentsRoot());
    ar.WriteObject(source.GetPackageRoot());
    ar.WriteObject(source.GetGlobalSettingsObject());
    ar.WriteObject(source.GetProjectSettings());
    ar.WriteObject(source.GetSolverSettings());
    ar.WriteObject(nullptr); // the old grid record
    ar.Write(record.data(), static_cast<UINT>(record.size()));
    ar << std::int32_t(kModeGrid);
    ar.WriteObject(source.GetShownRoot());
    ar.WriteObject(nullptr);
    ar.WriteObject(source.GetCurrentObject());
    ar.WriteObject(source.GetRefPoints());
    ar.WriteObject(source.GetHistory());
    source.GetUnitsTable().SerializeSelection(ar);
    // No monitor record: today's holds the minimum and maximum pseudo probes as objects of the
    // present form, which a file of this version would hold in their first form. (Whether the
    // record has them depends on whether the program links the probes' properties class.)
    ar.WriteObject(nullptr);
    ar.WriteObject(source.GetDocProperties());
    ar.Close();
}

class CQuietLoadDoc : public CSorvikDoc
{
public:
    void ShowMessage(const CString&) override {}
    void ReportSaveLoadException(const char*, const std::exception*, BOOL) override {}
};

TEST(CGridUiPersistentDataTest, AProjectFileHandsItToTheGridEditingTarget)
{
    CHeadlessHost host;
    CGridFactoryScope grids;
    CPreprocModelDataFactory preprocFactory;
    TScopedRegistration<const IPreprocModelDataFactory> preproc(preprocFactory);
    TempFolder folder;
    const std::string path = (folder.Path() / "old.hcc").string();
    CSorvikDoc source;
    source.InitNewDocument();

    const struct
    {
        const char* what;
        Bytes record;
        bool opens;
        int count;
        TGridLineRef selected;
    } cases[] = {
        {"a record with settings",
         Cat({NewClass("CGridUiPersistentData", 1), Byte(1), Int(2), InsSettings(1, 6, 1.1)}),
         true,
         6,
         {1, 2}},
        {"a record without settings",
         Cat({NewClass("CGridUiPersistentData", 1), Byte(0), Int(3), Null()}),
         true,
         1,
         {0, 3}},
        {"no record", Null(), true, 1, {}},
        {"a record of a newer schema",
         Cat({NewClass("CGridUiPersistentData", 2), Byte(1), Int(2), Null()}),
         false,
         0,
         {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteProjectWithRecord(path, source, c.record);
        CQuietLoadDoc doc;
        ASSERT_EQ(doc.OpenDocumentFile(path.c_str()) != FALSE, c.opens);
        if (!c.opens)
            continue;
        auto* ui = dynamic_cast<CGridUi*>(doc.GetGridUi());
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->GetInsertionSettings().m_nCount, c.count);
        // The selection names a line of the generated grid.
        ASSERT_NE(ui->GetPipeline()->GetGrids(true), nullptr);
        EXPECT_EQ(ui->GetSelectedGridLine(), c.selected);
    }
}
} // namespace
