// The textured look: colour and texture switching with the references it holds, copies from
// every kind of look, the archive form with textures stored by full name, a texture that the
// library no longer has (its name kept and written back, the colour painted meanwhile), and the
// JSON form.
#include "model/looks/CVisualPropsSolid.h"

#include "tests/model/LookTestHelpers.h"

#include "model/looks/CVisualPropsFaced.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
// Checks a look that pairs a colour with an optional texture, through setters, copies, archive
// bytes and JSON. Its state is a textured flag, a colour, a mode and a texture pointer or the name
// of a missing texture. AsTextured and AsPlainColor tell what can be painted now, which is not the
// same as what IsTextured says. A look counts as one holder of its texture, so the expected
// reference counts add up the library, the looks and any faces. Textures are found by name in the
// library alive at the time of loading, though no call passes it, so the CTestTextureLibrary comes
// first.
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr const char* kSteel = "Metals/Brushed/Steel";

TEST(CVisualPropsSolid, TextureAndColourReplaceEachOther)
{
    int deleted = 0;
    CTestTextureLibrary library;
    CTestTexture* steel = library.Add(kSteel, &deleted);
    CVisualPropsSolid look;
    look.SetColor(kBlue);

    look.SetTexture(steel, 2);
    EXPECT_TRUE(look.IsTextured());
    EXPECT_EQ(look.GetTexture(), steel);
    EXPECT_EQ(look.GetTextureMode(), 2);
    EXPECT_EQ(look.GetColor(), kBlue) << "the colour stays";
    EXPECT_EQ(look.AsTextured(), &look);
    EXPECT_EQ(look.AsPlainColor(), nullptr);
    EXPECT_EQ(steel->GetRefCount(), 2) << "the library's and the look's";

    // SetColor gives the texture back but leaves mode 2 in place, while copying a plain look,
    // tested further down, resets the mode to 0.
    look.SetColor(kRed);
    EXPECT_FALSE(look.IsTextured());
    EXPECT_EQ(look.GetTexture(), nullptr);
    EXPECT_EQ(look.GetTextureMode(), 2) << "the mode stays";
    EXPECT_EQ(look.AsPlainColor(), &look);
    EXPECT_EQ(look.AsTextured(), nullptr);
    EXPECT_EQ(steel->GetRefCount(), 1);

    // The look takes a second reference and the library then drops its own, leaving 1. Setting the
    // same texture again must not release the old one before taking the new: the count would fall
    // from 1 to 0 and delete it.
    look.SetTexture(steel, 1);
    library.Remove(kSteel);
    EXPECT_EQ(deleted, 0) << "the look still holds it";
    look.SetTexture(steel, 1);
    EXPECT_EQ(steel->GetRefCount(), 1) << "setting the held texture again keeps it";
    look.SetColor(kRed);
    EXPECT_EQ(deleted, 1) << "the last reference went with the texture";
}

TEST(CVisualPropsSolid, CloneAndCopyHoldTheirOwnReferences)
{
    CTestTextureLibrary library;
    CTestTexture* steel = library.Add(kSteel);
    CVisualPropsSolid look;
    look.SetColor(kBlue);
    look.SetTexture(steel, 3);

    const ObjRefHolder<CVisualPropsSolid> clone(look.Clone());
    EXPECT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(CVisualPropsSolid));
    EXPECT_EQ(clone->GetTexture(), steel);
    EXPECT_EQ(clone->GetTextureMode(), 3);
    EXPECT_EQ(clone->GetColor(), kBlue);
    EXPECT_EQ(steel->GetRefCount(), 3);
    clone->SetColor(kRed);
    EXPECT_EQ(look.GetTexture(), steel) << "the clone's change leaves the source alone";
    EXPECT_EQ(steel->GetRefCount(), 2);
}

TEST(CVisualPropsSolid, CopyFromEachKindOfLook)
{
    CTestTextureLibrary library;
    CTestTexture* steel = library.Add(kSteel);
    CTestTexture* oak = library.Add("Woods/Oak");

    CVisualProps plain;
    plain.SetColor(kRed);
    CVisualPropsSolid solid;
    solid.SetColor(kRed);
    solid.SetTexture(oak, 1);
    CVisualPropsFaced faced;
    faced.SetColor(kRed);
    faced.SetTexture(oak, 2);
    // Painting a face splits the look: the oak goes into six faces and the painted one gives it
    // back. The uniform part stays on oak with mode 2, which is what the copy below should see.
    faced.SetFaceColor(0, 0, kBlue);

    const struct
    {
        const char* name;
        // A reference, so that the solid and faced sources are passed as what they are; a
        // CVisualProps value would cut them down to the base part.
        const CVisualProps& source;
        bool textured;
        ITexture* texture;
        int mode;
    } cases[] = {
        {"plain: untextured, mode 0", plain, false, nullptr, 0},
        {"solid: everything", solid, true, oak, 1},
        {"faced: its uniform part only", faced, true, oak, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVisualPropsSolid look;
        // Blue, steel and mode 3 differ from what the sources hold, so a field the copy forgets
        // shows up in the checks.
        look.SetColor(kBlue);
        look.SetTexture(steel, 3);
        look.CopyFrom(c.source);
        EXPECT_EQ(look.GetColor(), kRed);
        EXPECT_EQ(look.IsTextured(), c.textured);
        EXPECT_EQ(look.GetTexture(), c.texture);
        EXPECT_EQ(look.GetTextureMode(), c.mode);
        EXPECT_EQ(steel->GetRefCount(), 1) << "the old texture was given back";
    }
    // The library, the solid source, the faced source's uniform part and its five faces that
    // kept the texture when one face was painted.
    EXPECT_EQ(oak->GetRefCount(), 8);

    // Source and target hold the same texture, so releasing before reading would leave the look
    // without it.
    solid.CopyFrom(solid);
    EXPECT_EQ(solid.GetTexture(), oak) << "copying a look into itself keeps it";
    EXPECT_EQ(oak->GetRefCount(), 8);
}

// ---- Archive form ----

TEST(CVisualPropsSolid, ArchiveFormOfEachState)
{
    CTestTextureLibrary library;
    CTestTexture* steel = library.Add(kSteel);
    // The three colour bytes differ (red 0x40, green 0x80, blue 0xFF), so a swapped byte order
    // would show in the stored form.
    const Bytes head = CByteBuilder().NewClass("CVisualPropsSolid", 0).Int(0x00FF8040).Get();
    const struct
    {
        const char* name;
        bool textured;
        int mode;
        Bytes fields;
    } cases[] = {
        {"untextured: a 0 and nothing more", false, 3, CByteBuilder().Int(0).Get()},
        {"textured: the texture's full name and the mode", true, 3,
         CByteBuilder().Int(1).String(kSteel).Int(3).Get()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVisualPropsSolid look;
        look.SetColor(0x00FF8040);
        if (c.textured)
            look.SetTexture(steel, c.mode);
        const Bytes bytes = CByteBuilder().Append(head).Append(c.fields).Get();
        EXPECT_EQ(StoreLook(look), bytes);

        const ObjRefHolder<CVisualProps> back = LoadLook(bytes);
        const auto* solid = DynamicDowncast<CVisualPropsSolid>(back.Get());
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->GetColor(), 0x00FF8040u);
        EXPECT_EQ(solid->IsTextured(), c.textured);
        EXPECT_EQ(solid->GetTexture(), c.textured ? steel : nullptr)
            << "the library's texture of that name";
        // The archive drops the mode of an untextured look, so there is nothing to compare it with
        // after loading.
        if (c.textured)
        {
            EXPECT_EQ(solid->GetTextureMode(), c.mode);
        }
        EXPECT_TRUE(solid->GetMissingTextureName().IsEmpty());
    }
}

TEST(CVisualPropsSolid, ANonZeroTexturedFlagReadsAsTextured)
{
    CTestTextureLibrary library;
    library.Add(kSteel);
    const Bytes bytes =
        CByteBuilder().NewClass("CVisualPropsSolid", 0).Int(5).Int(-1).String(kSteel).Int(0).Get();
    const ObjRefHolder<CVisualProps> back = LoadLook(bytes);
    const auto* solid = DynamicDowncast<CVisualPropsSolid>(back.Get());
    ASSERT_NE(solid, nullptr);
    EXPECT_TRUE(solid->IsTextured());
    // After the class tag (6 bytes and the 17 of the name) and the colour.
    EXPECT_EQ(StoreLook(*solid)[2 + 2 + 2 + 17 + 4], 1) << "written back as 1";
}

// ---- A texture the library does not have ----

TEST(CVisualPropsSolid, MissingTextureKeepsItsNameAndPaintsTheColour)
{
    const Bytes bytes = CByteBuilder()
                            .NewClass("CVisualPropsSolid", 0)
                            .Int(kBlue)
                            .Int(1)
                            .String(kSteel)
                            .Int(2)
                            .Get();
    CTestTextureLibrary library; // without the texture: it was deleted since the file was saved
    const ObjRefHolder<CVisualProps> back = LoadLook(bytes);
    auto* look = DynamicDowncast<CVisualPropsSolid>(back.Get());
    ASSERT_NE(look, nullptr);

    // The flag and what can be painted part here: a caller that relied on IsTextured alone would
    // go on to use a null texture.
    EXPECT_TRUE(look->IsTextured()) << "meant to be textured";
    EXPECT_EQ(look->GetTexture(), nullptr);
    EXPECT_EQ(look->GetMissingTextureName(), kSteel);
    EXPECT_EQ(look->GetTextureMode(), 2);
    EXPECT_EQ(look->AsTextured(), nullptr) << "nothing to paint a texture with";
    EXPECT_EQ(look->AsPlainColor(), look) << "painted with its colour meanwhile";
    EXPECT_EQ(look->GetColor(), kBlue);

    EXPECT_EQ(StoreLook(*look), bytes) << "the name goes back into the file unchanged";
    const ObjRefHolder<CVisualPropsSolid> clone(look->Clone());
    EXPECT_EQ(StoreLook(*clone), bytes) << "copies keep the name too";

    CTestTexture* steel = library.Add(kSteel);
    // The name is looked up while loading, so the bytes are loaded a second time after the texture
    // is added.
    const ObjRefHolder<CVisualProps> again = LoadLook(bytes);
    EXPECT_EQ(DynamicDowncast<CVisualPropsSolid>(again.Get())->GetTexture(), steel)
        << "found once the library has it again";

    look->SetTexture(steel, 1);
    EXPECT_TRUE(look->GetMissingTextureName().IsEmpty()) << "a texture set replaces the name";
    look->SetTexture(nullptr, 1);
    look->SetColor(kRed);
    EXPECT_TRUE(look->GetMissingTextureName().IsEmpty());
    EXPECT_EQ(StoreLook(*look),
              CByteBuilder().NewClass("CVisualPropsSolid", 0).Int(kRed).Int(0).Get());
}

TEST(CVisualPropsSolid, TexturedWithoutTextureIsStoredWithAnEmptyName)
{
    CTestTextureLibrary library;
    CVisualPropsSolid look;
    look.SetColor(kBlue);
    // SetTexture with null still sets the textured flag. The stored form therefore keeps the 1 and
    // the mode, and differs from that of an untextured look, though both paint a plain colour.
    look.SetTexture(nullptr, 1);
    EXPECT_TRUE(look.IsTextured());
    EXPECT_EQ(look.AsPlainColor(), &look);
    const Bytes bytes =
        CByteBuilder().NewClass("CVisualPropsSolid", 0).Int(kBlue).Int(1).String("").Int(1).Get();
    EXPECT_EQ(StoreLook(look), bytes);
    EXPECT_EQ(StoreLook(*LoadLook(bytes)), bytes);
}

// ---- JSON ----

TEST(CVisualPropsSolid, JsonRoundTrips)
{
    CTestTextureLibrary library;
    CTestTexture* steel = library.Add(kSteel);
    // The whole object is compared, so an extra member fails too. Mode 0 is written even without a
    // texture, unlike in the archive form, while Texture appears only in the textured case.
    const struct
    {
        const char* name;
        ITexture* texture; // null: untextured
        const char* json;
    } cases[] = {
        {"untextured", nullptr, R"({"Color": 16711680, "Textured": false, "TextureMode": 0})"},
        {"textured", steel,
         R"({"Color": 16711680, "Textured": true, "TextureMode": 2,
             "Texture": "Metals/Brushed/Steel"})"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVisualPropsSolid look;
        look.SetColor(kBlue);
        if (c.texture)
            look.SetTexture(c.texture, 2);
        nlohmann::json value = nlohmann::json::object();
        look.ToJson(value);
        EXPECT_EQ(value, nlohmann::json::parse(c.json));

        CVisualPropsSolid back;
        back.FromJson(value);
        EXPECT_EQ(back.GetColor(), kBlue);
        EXPECT_EQ(back.IsTextured(), c.texture != nullptr);
        EXPECT_EQ(back.GetTexture(), c.texture);
    }
}

TEST(CVisualPropsSolid, JsonKeepsAMissingTextureName)
{
    CTestTextureLibrary library;
    CVisualPropsSolid look;
    // FromJson finds no such texture in the empty library and keeps the name, so writing the look
    // again does not lose it.
    look.FromJson(nlohmann::json::parse(
        R"({"Color": 255, "Textured": true, "TextureMode": 1, "Texture": "Gone/Marble"})"));
    EXPECT_TRUE(look.IsTextured());
    EXPECT_EQ(look.GetTexture(), nullptr);
    EXPECT_EQ(look.GetMissingTextureName(), "Gone/Marble");
    nlohmann::json value = nlohmann::json::object();
    look.ToJson(value);
    EXPECT_EQ(value["Texture"], "Gone/Marble");
}

TEST(CVisualPropsSolid, JsonMembersMissingOrMistypedKeepTheirValues)
{
    CTestTextureLibrary library;
    CTestTexture* steel = library.Add(kSteel);
    CVisualPropsSolid look;
    look.SetColor(kBlue);
    look.SetTexture(steel, 2);
    // No member has the type that is read: a string for a number, 0 for a boolean, 12 for a name.
    // The parser makes 1.0 a floating-point number, so it is not taken as mode 1 and the 2 stays.
    look.FromJson(nlohmann::json::parse(
        R"({"Color": "red", "Textured": 0, "TextureMode": 1.0, "Texture": 12})"));
    EXPECT_EQ(look.GetColor(), kBlue);
    EXPECT_TRUE(look.IsTextured());
    EXPECT_EQ(look.GetTexture(), steel);
    EXPECT_EQ(look.GetTextureMode(), 2);

    // Members left out keep their values, but a flag that turns false also drops the texture
    // pointer.
    look.FromJson(nlohmann::json::parse(R"({"Textured": false})"));
    EXPECT_FALSE(look.IsTextured());
    EXPECT_EQ(look.GetTexture(), nullptr) << "an untextured look holds no texture";
}
} // namespace
