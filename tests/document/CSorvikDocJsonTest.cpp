// The document's JSON form: the global settings and the model tree written with their class
// names, read back into the same model as the project file gives, and every member the reader
// cannot use leaving the document's object as it was.
#include "document/CSorvikDoc.h"

#include "document/CGlobalSettings.h"

#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

nlohmann::json JsonOf(const CSorvikDoc& doc)
{
    nlohmann::json value = nlohmann::json::object();
    doc.ToJson(value);
    return value;
}

/// The JSON form without the marks of the current object's subtree: they are the document's
/// selection state, set on whatever tree becomes current, not part of the model.
nlohmann::json ModelJsonOf(const CSorvikDoc& doc)
{
    nlohmann::json value = JsonOf(doc);
    const auto strip = [](auto& self, nlohmann::json& node) -> void
    {
        if (node.is_object())
        {
            const auto flags = node.find("Flags");
            if (flags != node.end() && flags->is_number_integer())
                *flags = flags->get<std::int64_t>() & ~static_cast<std::int64_t>(NODE_IN_CURRENT);
        }
        if (node.is_structured())
            for (nlohmann::json& child : node)
                self(self, child);
    };
    strip(strip, value);
    return value;
}

/// The archive bytes of an object: two objects that store alike hold the same values.
std::vector<unsigned char> BytesOf(CObject* object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(object);
        ar.Close();
    }
    const auto size = static_cast<std::size_t>(file.GetLength());
    std::vector<unsigned char> bytes(size);
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<unsigned int>(size));
    return bytes;
}

/// A model holding a component of every kind this program has, each with its own values
/// where the kind offers parameters, two of them in a group, and global settings away from
/// their defaults.
void BuildEveryKind(CSorvikDoc& doc)
{
    CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
    ASSERT_NE(interior, nullptr);
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->SetName("Pair");
    interior->AddChild(group.Get());
    int made = 0;
    for (int code = 0; code < static_cast<int>(kPropsKindCount); ++code)
    {
        const int geometry = IsPlanarKind(code) ? GEOM_RECT : GEOM_BOX;
        ObjRefHolder<CCompObj> component = CreateComponent(code, geometry);
        if (!component)
            continue;
        component->SetName(CString("Kind ") + GetPropsKind(code)->code);
        for (int type = PARAM_FIRST_PROPS; type < PARAM_FIRST_PROPS + 40; ++type)
        {
            if (component->GetProps()->IsParamSupported(type))
                component->GetProps()->SetParamValue(type, 1.25 + 0.5 * type);
        }
        // The group's members start at its origin, where a load's after-load steps put it.
        const TPoint3D at =
            made < 2 ? TPoint3D{0.01 * made, 0.0, 0.0} : TPoint3D{0.01 * code, 0.02, 0.03};
        CTransform placement;
        placement.SetTranslation(at);
        component->SetTransform(placement);
        (made < 2 ? static_cast<CGroupObj*>(group.Get()) : interior)->AddChild(component.Get());
        ++made;
    }
    ASSERT_GT(made, 20);
    CGlobalSettings* settings = doc.GetGlobalSettingsObject();
    settings->fTemperature = 301.5;
    settings->fPressure = 5.0;
    settings->nMediumType = CGlobalSettings::kLiquid;
}

class CSorvikDocJsonTest : public ::testing::Test
{
protected:
    void SetUp() override { m_folder = m_testFolder.Path(); }
    std::string PathOf(const char* name) const { return (m_folder / name).string(); }

    TempFolder m_testFolder{"sorvik-docjson"};
    fs::path m_folder;
};

TEST_F(CSorvikDocJsonTest, JsonAndProjectFileOfOneModelLoadEqual)
{
    CQuietDoc source;
    ASSERT_TRUE(source.NewDocument());
    BuildEveryKind(source);
    const std::string path = PathOf("every.hcc");
    ASSERT_TRUE(source.DoSave(path.c_str()));
    const nlohmann::json written = JsonOf(source);
    // Text in between, as the file the command-file mode writes.
    const nlohmann::json parsed = nlohmann::json::parse(written.dump(4));

    CQuietDoc fromFile;
    ASSERT_TRUE(fromFile.OpenDocumentFile(path.c_str()));
    CQuietDoc fromJson;
    ASSERT_TRUE(fromJson.NewDocument());
    ASSERT_TRUE(fromJson.FromJson(parsed));

    // Compared as booleans: the forms of a whole model are too long to print.
    EXPECT_TRUE(ModelJsonOf(fromFile) == ModelJsonOf(fromJson));
    EXPECT_TRUE(ModelJsonOf(fromJson) == ModelJsonOf(source));
    EXPECT_EQ(BytesOf(fromFile.GetGlobalSettingsObject()),
              BytesOf(fromJson.GetGlobalSettingsObject()));
    EXPECT_EQ(fromJson.GetGlobalSettingsObject()->GetDocument(),
              static_cast<ISettingsDocument*>(&fromJson));

    // The same tree: classes, names and placements node by node.
    const CInteriorObj* a = fromFile.GetPackageRoot()->GetInterior();
    const CInteriorObj* b = fromJson.GetPackageRoot()->GetInterior();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->GetChildCount(), b->GetChildCount());
    for (int i = 0; i < a->GetChildCount(); ++i)
    {
        SCOPED_TRACE(a->GetChild(i)->GetName().str());
        EXPECT_STREQ(a->GetChild(i)->GetRuntimeClass()->m_lpszClassName,
                     b->GetChild(i)->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(a->GetChild(i)->GetName(), b->GetChild(i)->GetName());
        EXPECT_EQ(a->GetChild(i)->GetTransform(), b->GetChild(i)->GetTransform());
    }
}

TEST_F(CSorvikDocJsonTest, WritesBothMembersWithTheirClassNames)
{
    CQuietDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    ObjRefHolder<CCompObj> one = CreateComponent(PROPS_SBL, GEOM_BOX);
    ObjRefHolder<CCompObj> two = CreateComponent(PROPS_PLT, GEOM_RECT);
    doc.GetPackageRoot()->GetInterior()->AddChild(one.Get());
    doc.GetPackageRoot()->GetInterior()->AddChild(two.Get());
    const nlohmann::json value = JsonOf(doc);
    ASSERT_EQ(value.size(), 2u);
    EXPECT_EQ(value["GlobalSettings"]["Type"], "CGlobalSettings");
    EXPECT_EQ(value["Package"]["Type"], "CPackageObj");
    // The interior is one of the root's children; its objects list both components.
    bool found = false;
    for (const nlohmann::json& child : value["Package"]["Objects"])
    {
        if (child["Type"] != "CInteriorObj")
            continue;
        found = true;
        ASSERT_EQ(child["Objects"].size(), 2u);
        EXPECT_EQ(child["Objects"][0]["Type"], "CCompObj");
        EXPECT_EQ(child["Objects"][1]["Type"], "CCompObj");
    }
    EXPECT_TRUE(found);
}

TEST_F(CSorvikDocJsonTest, UnusableMembersKeepTheDocumentsObjects)
{
    CQuietDoc source;
    ASSERT_TRUE(source.NewDocument());
    const nlohmann::json good = JsonOf(source);
    nlohmann::json noEnclosure = good["Package"];
    noEnclosure["Objects"] = nlohmann::json::array();
    noEnclosure["ObjectsSize"] = 0;

    struct Case
    {
        const char* what;
        nlohmann::json value;
    };
    const Case cases[] = {
        {"empty", nlohmann::json::object()},
        {"not an object", nlohmann::json::array()},
        {"members not objects", {{"GlobalSettings", 1}, {"Package", "CPackageObj"}}},
        {"no Type", {{"GlobalSettings", {{"fTemperature", 250.0}}}}},
        {"unknown class",
         {{"GlobalSettings", {{"Type", "CNoSuchSettings"}}},
          {"Package", {{"Type", "CNoSuchRoot"}}}}},
        {"class of another kind",
         {{"GlobalSettings", {{"Type", "CPackageObj"}}},
          {"Package", {{"Type", "CGlobalSettings"}}}}},
        {"root without enclosure", {{"Package", noEnclosure}}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        CQuietDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        const CGlobalSettings* settings = doc.GetGlobalSettingsObject();
        const CPackageObj* root = doc.GetPackageRoot();
        EXPECT_FALSE(doc.FromJson(test.value));
        EXPECT_EQ(doc.GetGlobalSettingsObject(), settings);
        EXPECT_EQ(doc.GetPackageRoot(), root);
        EXPECT_EQ(doc.GetCurrentObject(), root);
    }
}

TEST_F(CSorvikDocJsonTest, OneMemberReplacesOnlyItsObject)
{
    CQuietDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    nlohmann::json value = JsonOf(doc);
    value["GlobalSettings"]["fTemperature"] = 250.0;

    const CPackageObj* root = doc.GetPackageRoot();
    ASSERT_TRUE(doc.FromJson({{"GlobalSettings", value["GlobalSettings"]}}));
    EXPECT_EQ(doc.GetGlobalSettingsObject()->fTemperature, 250.0);
    EXPECT_EQ(doc.GetPackageRoot(), root);

    // A new model root: nothing points into the old tree afterwards.
    const CGlobalSettings* settings = doc.GetGlobalSettingsObject();
    CNodeObj* interior = doc.GetPackageRoot()->GetInterior();
    doc.SetCurrentObject(interior);
    ASSERT_TRUE(doc.FromJson({{"Package", value["Package"]}}));
    EXPECT_EQ(doc.GetGlobalSettingsObject(), settings);
    EXPECT_NE(doc.GetPackageRoot(), root);
    EXPECT_EQ(doc.GetCurrentObject(), doc.GetPackageRoot());
    EXPECT_EQ(doc.GetSelection().GetSelectionAnchor(), doc.GetPackageRoot());
    EXPECT_EQ(doc.GetShownRoot(), doc.GetPackageRoot());
    EXPECT_EQ(doc.GetNodeTree(doc.GetCurrentObject()), 1);
}
} // namespace
