// The look with separately painted faces: painting single faces, merging them back, the
// references every face holds, copies, the archive form of the face records against hand-built
// bytes, missing face textures, and the JSON form.
#include "model/looks/CVisualPropsFaced.h"

#include "tests/model/LookTestHelpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>

namespace
{
// Moves looks between their two states, uniform and per face, and tells the state from AsPerFace,
// AsPlainColor and AsTextured. A face setter splits the look, copying the uniform paint into the
// other faces; a uniform setter, a copy from a uniform look or a MergeFaces that finds the faces
// alike ends the split. Reference counts are exact sums: one for the library, one for a textured
// uniform part and one for each textured face. LoadLook and FromJson are handed no library, so a
// test constructs its CTestTextureLibrary before loading a texture by name. Loops use a flat face
// number, axis * 2 + side.
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr const char* kSteel = "Metals/Brushed/Steel";
constexpr const char* kOak = "Woods/Oak";

/// The bytes of an untextured face record: 0 and the colour.
Bytes ColorFace(COLORREF color)
{
    // COLORREF is unsigned and the archive integers are signed, hence the cast. RGB puts red in
    // the lowest byte and blue in the third, so red gives the integers 0 and 255, and blue gives 0
    // and 255 * 65536 = 16711680.
    return CByteBuilder().Int(0).Int(static_cast<std::int32_t>(color)).Get();
}

/// The bytes of a textured face record: 1, the texture's full name and the mode.
Bytes TexturedFace(const char* fullName, int mode)
{
    // The record has no room for the face's own colour, so a textured face that is stored and
    // loaded again cannot bring that colour back.
    return CByteBuilder().Int(1).String(fullName).Int(mode).Get();
}

/// Checks every face record: `expected(axis, side)` gives the colour of an untextured face.
void ExpectFaceColors(const CVisualPropsFaced& look,
                      const std::function<COLORREF(int, int)>& expected)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        for (int side = 0; side < 2; ++side)
        {
            SCOPED_TRACE(testing::Message() << "axis " << axis << " side " << side);
            EXPECT_FALSE(look.IsFaceTextured(axis, side));
            EXPECT_EQ(look.GetFaceColor(axis, side), expected(axis, side));
        }
    }
}

TEST(CVisualPropsFaced, PaintingOneFaceSplitsAndRepaintingItMerges)
{
    CVisualPropsFaced look;
    look.SetColor(kBlue);

    look.SetFaceColor(0, 1, kRed);
    EXPECT_EQ(look.AsPerFace(), &look);
    EXPECT_EQ(look.AsPlainColor(), nullptr);
    EXPECT_EQ(look.AsTextured(), nullptr);
    ExpectFaceColors(look,
                     [](int axis, int side) { return axis == 0 && side == 1 ? kRed : kBlue; });
    EXPECT_EQ(look.GetColor(), kBlue) << "the uniform colour stays";

    // All six faces are blue again here, yet the look stays per face until MergeFaces compares
    // them. A caller that paints face by face has to ask for the merge itself.
    look.SetFaceColor(0, 1, kBlue);
    EXPECT_EQ(look.AsPerFace(), &look) << "painting alone does not merge";
    look.MergeFaces();
    EXPECT_EQ(look.AsPerFace(), nullptr);
    EXPECT_EQ(look.AsPlainColor(), &look);
    EXPECT_EQ(look.GetColor(), kBlue);
}

TEST(CVisualPropsFaced, SplittingCopiesTheUniformTextureIntoEveryFace)
{
    CTestTextureLibrary library;
    CTestTexture* steel = library.Add(kSteel);
    CVisualPropsFaced look;
    look.SetColor(kGreen);
    look.SetTexture(steel, 3);
    look.SplitFaces();
    EXPECT_EQ(look.AsPerFace(), &look);
    for (int face = 0; face < CVisualPropsFaced::kFaceCount; ++face)
    {
        EXPECT_TRUE(look.IsFaceTextured(face / 2, face % 2));
        EXPECT_EQ(look.GetFaceTexture(face / 2, face % 2), steel);
        EXPECT_EQ(look.GetFaceTextureMode(face / 2, face % 2), 3);
        EXPECT_EQ(look.GetFaceColor(face / 2, face % 2), kGreen);
    }
    EXPECT_EQ(steel->GetRefCount(), 8) << "the library, the uniform look and six faces";

    // Red marks one face as changed after the split. A second split that copied the uniform part
    // again would turn it back to green and textured.
    look.SetFaceColor(1, 0, kRed);
    look.SplitFaces();
    EXPECT_EQ(look.GetFaceColor(1, 0), kRed) << "splitting faces already split does nothing";
}

TEST(CVisualPropsFaced, MergeOnlyWhenAllSixFacesLookAlike)
{
    CTestTextureLibrary library;
    CTestTexture* steel = library.Add(kSteel);
    CTestTexture* oak = library.Add(kOak);
    const struct
    {
        const char* name;
        std::function<void(CVisualPropsFaced&)> paint; // on six faces textured with steel, mode 1
        bool merges;
    } cases[] = {
        {"same texture and mode", [](CVisualPropsFaced&) {}, true},
        {"one face in another mode",
         [&](CVisualPropsFaced& l) { l.SetFaceTexture(2, 1, steel, 2); }, false},
        {"one face with another texture",
         [&](CVisualPropsFaced& l) { l.SetFaceTexture(1, 1, oak, 1); }, false},
        {"one face untextured", [](CVisualPropsFaced& l) { l.SetFaceColor(0, 0, kRed); }, false},
        {"all untextured, one colour differs",
         [](CVisualPropsFaced& l)
         {
             for (int face = 0; face < 6; ++face)
                 l.SetFaceColor(face / 2, face % 2, face == 5 ? kGreen : kRed);
         },
         false},
        {"all untextured in one colour, textured colours differing before",
         [](CVisualPropsFaced& l)
         {
             for (int face = 0; face < 6; ++face)
                 l.SetFaceColor(face / 2, face % 2, kRed);
         },
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVisualPropsFaced look;
        look.SetColor(kBlue);
        // The first call splits the blue look and the sixth leaves no face untextured, so each
        // case starts from six equal faces and a uniform part that is still plain blue.
        for (int face = 0; face < 6; ++face)
            look.SetFaceTexture(face / 2, face % 2, steel, 1);
        c.paint(look);
        look.MergeFaces();
        EXPECT_EQ(look.AsPerFace() == nullptr, c.merges);
    }

    CVisualPropsFaced look;
    look.SetColor(kBlue);
    for (int face = 0; face < 6; ++face)
        look.SetFaceTexture(face / 2, face % 2, oak, 2);
    look.MergeFaces();
    EXPECT_EQ(look.AsTextured(), &look) << "merged into one texture";
    EXPECT_EQ(look.GetTexture(), oak);
    EXPECT_EQ(look.GetTextureMode(), 2);
    EXPECT_EQ(look.GetColor(), kBlue);
    // Six references go and the uniform part takes one, so the library's and that one make 2. The
    // looks of the table are destroyed by now, so the oak that one of them held does not count.
    EXPECT_EQ(oak->GetRefCount(), 2) << "the faces gave their references back";
}

TEST(CVisualPropsFaced, UniformPaintDropsTheFaces)
{
    // Declared before the library so that it outlives the textures that count their deletion in
    // it.
    int deleted = 0;
    CTestTextureLibrary library;
    CTestTexture* steel = library.Add(kSteel, &deleted);
    CTestTexture* oak = library.Add(kOak);
    const struct
    {
        const char* name;
        std::function<void(CVisualPropsFaced&)> paint;
        bool textured;
    } cases[] = {
        {"colour", [](CVisualPropsFaced& l) { l.SetColor(kGreen); }, false},
        {"texture", [&](CVisualPropsFaced& l) { l.SetTexture(oak, 1); }, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVisualPropsFaced look;
        look.SetFaceTexture(0, 0, steel, 0);
        look.SetFaceTexture(2, 1, steel, 0);
        EXPECT_EQ(steel->GetRefCount(), 3);
        c.paint(look);
        EXPECT_EQ(look.AsPerFace(), nullptr);
        EXPECT_EQ(look.IsTextured(), c.textured);
        // The look is still alive here, so the drop from 3 to 1 comes from the paint itself and
        // not from the destructor.
        EXPECT_EQ(steel->GetRefCount(), 1) << "every face gave its texture back";
    }
    library.Remove(kSteel);
    EXPECT_EQ(deleted, 1);
}

TEST(CVisualPropsFaced, SettingTheTextureAFaceHoldsKeepsIt)
{
    int deleted = 0;
    CTestTextureLibrary library;
    CTestTexture* steel = library.Add(kSteel, &deleted);
    CVisualPropsFaced look;
    for (int face = 0; face < 6; ++face)
        look.SetFaceTexture(face / 2, face % 2, steel, 0);
    library.Remove(kSteel);
    // SetTexture drops the faces, so it must take its own reference before they give theirs back.
    // The other way round the count would fall from 6 to 0 and the texture would be deleted while
    // being set.
    look.SetTexture(steel, 1); // the faces held the only references
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(look.GetTexture(), steel);
    EXPECT_EQ(steel->GetRefCount(), 1);
}

TEST(CVisualPropsFaced, ReleaseFaceTexturesOnlyWhilePerFace)
{
    CTestTextureLibrary library;
    CTestTexture* steel = library.Add(kSteel);
    CVisualPropsFaced look;
    look.SetTexture(steel, 0);
    look.ReleaseFaceTextures();
    EXPECT_EQ(look.GetTexture(), steel) << "uniform: nothing to release";
    // The split raises the count from 2 to 8, and the release takes the six away again. It empties
    // the faces while the uniform part keeps its own reference.
    look.SplitFaces();
    look.ReleaseFaceTextures();
    EXPECT_EQ(look.GetFaceTexture(1, 1), nullptr);
    EXPECT_EQ(steel->GetRefCount(), 2) << "the library and the uniform look";
}

TEST(CVisualPropsFaced, FacesOutsideTheBoxAreRefused)
{
    CVisualPropsFaced look;
    look.SetColor(kBlue);
    for (const auto& [axis, side] : {std::pair{3, 0}, {-1, 0}, {0, 2}, {1, -1}})
    {
        SCOPED_TRACE(testing::Message() << axis << ", " << side);
        // Axis and side need a check each, as the flat number can hide a bad one: axis 0, side 2
        // gives 2, which is axis 1, side 0, and axis 1, side -1 gives 1, which is axis 0, side 1.
        EXPECT_THROW(look.SetFaceColor(axis, side, kRed), std::out_of_range);
        EXPECT_THROW(look.GetFaceColor(axis, side), std::out_of_range);
    }
    // The check has to come before the split, or a refused SetFaceColor would still leave the look
    // per face.
    EXPECT_EQ(look.AsPerFace(), nullptr) << "a refused face leaves the look uniform";
}

TEST(CVisualPropsFaced, CopiesFromAndIntoOtherLooks)
{
    CTestTextureLibrary library;
    CTestTexture* steel = library.Add(kSteel);
    CVisualPropsFaced faced;
    faced.SetColor(kBlue);
    faced.SetFaceTexture(1, 0, steel, 2);

    CVisualPropsSolid solid;
    solid.CopyFrom(faced);
    EXPECT_EQ(solid.GetColor(), kBlue);
    EXPECT_FALSE(solid.IsTextured()) << "only the uniform part";

    CVisualPropsFaced copy;
    copy.CopyFrom(faced);
    ASSERT_EQ(copy.AsPerFace(), &copy);
    EXPECT_EQ(copy.GetFaceTexture(1, 0), steel);
    EXPECT_EQ(copy.GetFaceTextureMode(1, 0), 2);
    EXPECT_EQ(copy.GetFaceColor(0, 0), kBlue);
    EXPECT_EQ(steel->GetRefCount(), 3);

    const ObjRefHolder<CVisualPropsFaced> clone(faced.Clone());
    EXPECT_EQ(clone->GetFaceTexture(1, 0), steel);
    EXPECT_EQ(steel->GetRefCount(), 4);

    CVisualProps plain;
    plain.SetColor(kRed);
    // Copying from a look without faces ends the split, takes the steel out of the face record and
    // sets its mode to 0, but does not touch the face colours.
    copy.CopyFrom(plain);
    EXPECT_EQ(copy.AsPlainColor(), &copy) << "uniform and untextured";
    EXPECT_EQ(copy.GetColor(), kRed);
    EXPECT_FALSE(copy.IsFaceTextured(1, 0));
    EXPECT_EQ(copy.GetFaceTextureMode(1, 0), 0);
    EXPECT_EQ(copy.GetFaceColor(1, 0), kBlue) << "face colours stay";
    EXPECT_EQ(steel->GetRefCount(), 3);

    // Source and target faces are the same records here, so a copy that cleared the target first
    // would lose the texture it is about to read.
    faced.CopyFrom(faced);
    EXPECT_EQ(faced.GetFaceTexture(1, 0), steel) << "copying a look into itself keeps it";
    EXPECT_EQ(steel->GetRefCount(), 3);
}

TEST(CVisualPropsFaced, DestructionGivesBackEveryTexture)
{
    int deleted = 0;
    {
        CTestTextureLibrary library;
        CTestTexture* steel = library.Add(kSteel, &deleted);
        CTestTexture* oak = library.Add(kOak, &deleted);
        const ObjRefHolder<CVisualPropsFaced> look(new CVisualPropsFaced);
        look->SetTexture(oak, 0);
        // The split gives oak to all six faces, then face 0 swaps it for steel. Oak is thus held
        // by the uniform part and five faces, and it is deleted only if each of them lets go.
        look->SetFaceTexture(0, 0, steel, 0);
        library.Remove(kSteel);
        library.Remove(kOak);
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 2);
}

// ---- Archive form ----

TEST(CVisualPropsFaced, ArchiveFormOfUniformLooks)
{
    CTestTextureLibrary library;
    CTestTexture* steel = library.Add(kSteel);
    const auto head = [] { return CByteBuilder().NewClass("CVisualPropsFaced", 0).Int(kBlue); };
    const struct
    {
        const char* name;
        std::function<void(CVisualPropsFaced&)> paint;
        Bytes bytes;
    } cases[] = {
        {"untextured: colour, 0 and a 0", [](CVisualPropsFaced&) {}, head().Int(0).Int(0).Get()},
        {"textured: colour, 1, texture, mode and a 0",
         [&](CVisualPropsFaced& l) { l.SetTexture(steel, 1); },
         head().Int(1).String(kSteel).Int(1).Int(0).Get()},
        {"merged faces write nothing of them",
         [&](CVisualPropsFaced& l)
         {
             l.SetFaceColor(0, 0, kBlue);
             l.MergeFaces();
         },
         head().Int(0).Int(0).Get()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVisualPropsFaced look;
        look.SetColor(kBlue);
        c.paint(look);
        EXPECT_EQ(StoreLook(look), c.bytes);
        EXPECT_EQ(StoreLook(*LoadLook(c.bytes)), c.bytes);
    }
}

TEST(CVisualPropsFaced, ArchiveFormOfFacesByAxisThenSide)
{
    CTestTextureLibrary library;
    CTestTexture* steel = library.Add(kSteel);
    CTestTexture* oak = library.Add(kOak);
    CVisualPropsFaced look;
    look.SetColor(kBlue);
    look.SetFaceColor(0, 1, kRed);
    look.SetFaceTexture(1, 0, steel, 2);
    look.SetFaceTexture(2, 1, oak, 3);
    // The painted faces are chosen to show the order. Axis first puts them at places 1, 2 and 5,
    // counted from 0; side first would put them at 3, 1 and 5 and give other bytes.
    const Bytes bytes = CByteBuilder()
                            .NewClass("CVisualPropsFaced", 0)
                            .Int(kBlue)
                            .Int(0)                          // uniform: untextured
                            .Int(1)                          // per face
                            .Append(ColorFace(kBlue))        // x minimum
                            .Append(ColorFace(kRed))         // x maximum
                            .Append(TexturedFace(kSteel, 2)) // y minimum
                            .Append(ColorFace(kBlue))        // y maximum
                            .Append(ColorFace(kBlue))        // z minimum
                            .Append(TexturedFace(kOak, 3))   // z maximum
                            .Get();
    EXPECT_EQ(StoreLook(look), bytes);

    const ObjRefHolder<CVisualProps> back = LoadLook(bytes);
    const CVisualPropsFaced* faced = back->AsPerFace();
    ASSERT_NE(faced, nullptr);
    EXPECT_EQ(faced->GetFaceColor(0, 1), kRed);
    EXPECT_EQ(faced->GetFaceColor(2, 0), kBlue);
    EXPECT_EQ(faced->GetFaceTexture(1, 0), steel);
    EXPECT_EQ(faced->GetFaceTextureMode(1, 0), 2);
    EXPECT_EQ(faced->GetFaceTexture(2, 1), oak);
    EXPECT_EQ(faced->GetFaceTextureMode(2, 1), 3);
    EXPECT_FALSE(faced->IsFaceTextured(1, 1));
    EXPECT_EQ(StoreLook(*faced), bytes);
}

TEST(CVisualPropsFaced, MissingFaceTexturesKeepTheirNamesAndPaintTheLooksColour)
{
    const Bytes bytes = CByteBuilder()
                            .NewClass("CVisualPropsFaced", 0)
                            .Int(kGreen)
                            .Int(0)
                            .Int(1)
                            .Append(TexturedFace("Gone/Marble", 1))
                            .Append(ColorFace(kRed))
                            .Append(TexturedFace(kSteel, 0))
                            .Append(ColorFace(kRed))
                            .Append(TexturedFace("Gone/Marble", 1))
                            .Append(TexturedFace("Gone/Marble", 1))
                            .Get();
    CTestTextureLibrary library;
    CTestTexture* steel = library.Add(kSteel);
    const ObjRefHolder<CVisualProps> back = LoadLook(bytes);
    CVisualPropsFaced* look = back->AsPerFace();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->IsFaceTextured(0, 0));
    EXPECT_EQ(look->GetFaceTexture(0, 0), nullptr);
    EXPECT_EQ(look->GetFaceMissingTextureName(0, 0), "Gone/Marble");
    // The record of a textured face carries no colour, so the green can only come from the look's
    // own colour, stored ahead of the faces.
    EXPECT_EQ(look->GetFaceColor(0, 0), kGreen) << "painted in the look's colour meanwhile";
    EXPECT_EQ(look->GetFaceTexture(1, 0), steel);
    EXPECT_EQ(StoreLook(*look), bytes) << "the names go back into the file unchanged";
}

TEST(CVisualPropsFaced, FacesMissingTheSameTextureMerge)
{
    CTestTextureLibrary library; // without the marble
    // A solid look is loaded to get a missing name, as the setters take texture pointers and not
    // names. CopyFrom hands the name to the faced look and SplitFaces hands it to the six faces.
    const Bytes bytes = CByteBuilder()
                            .NewClass("CVisualPropsSolid", 0)
                            .Int(kGreen)
                            .Int(1)
                            .String("Gone/Marble")
                            .Int(1)
                            .Get();
    const ObjRefHolder<CVisualProps> marble = LoadLook(bytes);

    CVisualPropsFaced look;
    look.CopyFrom(*marble);
    look.SplitFaces();
    EXPECT_EQ(look.GetFaceMissingTextureName(2, 1), "Gone/Marble");
    // The face has mode 1 and a null texture, as before; only the name goes. A merge that compared
    // just pointers and modes would find the faces equal and could lose the name.
    look.SetFaceTexture(2, 1, nullptr, 1);
    look.MergeFaces();
    EXPECT_EQ(look.AsPerFace(), &look) << "a missing texture is not the same as none";

    // The copy from a uniform look ends the split first; without it SplitFaces would do nothing
    // and the nameless face would stay.
    look.CopyFrom(*marble);
    look.SplitFaces();
    look.MergeFaces();
    EXPECT_EQ(look.AsPerFace(), nullptr);
    EXPECT_TRUE(look.IsTextured());
    EXPECT_EQ(look.GetMissingTextureName(), "Gone/Marble") << "merged with the name kept";
}

// ---- JSON ----

TEST(CVisualPropsFaced, JsonRoundTripOfFaces)
{
    CTestTextureLibrary library;
    CTestTexture* steel = library.Add(kSteel);
    CVisualPropsFaced look;
    look.SetColor(kBlue);
    look.SetFaceColor(0, 1, kRed);
    look.SetFaceTexture(2, 0, steel, 3);
    nlohmann::json value = nlohmann::json::object();
    look.ToJson(value);
    ASSERT_TRUE(value["Faces"].is_array());
    ASSERT_EQ(value["Faces"].size(), 6u);
    // Axis 2, side 0 is element 2 * 2 + 0 = 4. Unlike the archive record, the JSON object keeps
    // the colour under the texture: 16711680 is the blue copied in at the split.
    EXPECT_EQ(value["Faces"][4], nlohmann::json::parse(
                                     R"({"Textured": true, "Color": 16711680, "TextureMode": 3,
                                         "Texture": "Metals/Brushed/Steel"})"));
    EXPECT_EQ(value["PerFace"], true);

    CVisualPropsFaced back;
    back.FromJson(value);
    ASSERT_EQ(back.AsPerFace(), &back);
    EXPECT_EQ(back.GetFaceColor(0, 1), kRed);
    EXPECT_EQ(back.GetFaceColor(1, 1), kBlue);
    EXPECT_EQ(back.GetFaceTexture(2, 0), steel);
    EXPECT_EQ(back.GetFaceTextureMode(2, 0), 3);
    EXPECT_EQ(StoreLook(back), StoreLook(look));

    look.MergeFaces();
    look.SetColor(kGreen);
    // A fresh object, since ToJson fills in the one it is given and an old Faces member could
    // remain in it.
    value = nlohmann::json::object();
    look.ToJson(value);
    EXPECT_FALSE(value.contains("Faces")) << "a uniform look writes no faces";
    back.FromJson(value);
    EXPECT_EQ(back.AsPlainColor(), &back);
}

TEST(CVisualPropsFaced, JsonFacesLeftOutTakeTheUniformLook)
{
    CVisualPropsFaced look;
    // 255 is red and 65280 green. The first element sets face 0, the 7 is no object and is passed
    // over, and the last four elements are absent, so five faces take the uniform red.
    look.FromJson(nlohmann::json::parse(
        R"({"Color": 255, "PerFace": true, "Faces": [{"Color": 65280}, 7]})"));
    ASSERT_EQ(look.AsPerFace(), &look);
    EXPECT_EQ(look.GetFaceColor(0, 0), kGreen);
    ExpectFaceColors(look, [](int axis, int side) { return axis + side == 0 ? kGreen : kRed; });
}
} // namespace
