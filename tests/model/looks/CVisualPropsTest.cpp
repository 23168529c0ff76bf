// The plain look: its colour from the application's table, copies, the queries renderers ask,
// its archive form against hand-built bytes, the colour dialog with what the document is told,
// and its JSON form.
#include "model/looks/CVisualProps.h"

#include "tests/model/FakeModelDocument.h"
#include "tests/model/LookTestHelpers.h"

#include "common/looks/IColorLookupTable.h"
#include "model/tree/CNodeObj.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"
#include "model/looks/IVisualPropsEditor.h"

#include "platform/IUiService.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Checks how looks get, keep, store and change their colour, mostly on objects built directly in
// each test. Expected archive bytes and JSON are written out by hand, so a writer and a reader
// that share a mistake cannot agree with each other and pass. The dialog tests use a fixture that
// installs a headless host, which answers the colour dialog through a callback, and registers an
// editor that logs the calls reaching it. That log also holds the number of document updates sent
// so far, which lets a test check the order of calls and updates together.
constexpr COLORREF kBlue = RGB(0, 0, 255);
// The three channels differ, so a swap of red and blue shows. A COLORREF keeps red in the low
// byte, which makes this 0x00112233, or 1122867 in decimal, the number the JSON test expects.
constexpr COLORREF kOlive = RGB(0x33, 0x22, 0x11);

// Answers white for every id but 15, so a look that asks for the wrong entry fails the olive
// check.
class CTableOf15 : public IColorLookupTable
{
public:
    COLORREF GetColor(int colorId) const override { return colorId == 15 ? kOlive : 0xFFFFFF; }
};

TEST(CVisualProps, NewLooksTakeTheNewObjectColourAndReadersStartBlack)
{
    const CTableOf15 table;
    const struct
    {
        const char* name;
        std::function<CVisualProps*(const IColorLookupTable&)> make;
        // The default constructor takes no table: it makes the object that reading fills in, and
        // its colour is black until then.
        std::function<CVisualProps*()> makeForReading;
    } cases[] = {
        {"plain", [](auto& t) { return new CVisualProps(t); }, [] { return new CVisualProps; }},
        {"solid", [](auto& t) { return new CVisualPropsSolid(t); },
         [] { return new CVisualPropsSolid; }},
        {"faced", [](auto& t) { return new CVisualPropsFaced(t); },
         [] { return new CVisualPropsFaced; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The holder owns the new object and releases it at the end of the pass.
        const ObjRefHolder<CVisualProps> look(c.make(table));
        EXPECT_EQ(look->GetColor(), kOlive);
        // The plain-colour query depends on the look's state, not its class: solid and faced looks
        // also answer with themselves while they have no texture and no face of their own colour.
        EXPECT_EQ(look->AsPlainColor(), look.Get()) << "untextured and uniform";
        EXPECT_EQ(look->AsTextured(), nullptr);
        EXPECT_EQ(look->AsPerFace(), nullptr);
        EXPECT_EQ(ObjRefHolder<CVisualProps>(c.makeForReading())->GetColor(), 0u);
        // The headless table gives a fresh profile's light grey.
        EXPECT_EQ(ObjRefHolder<CVisualProps>(c.make(TRegistry<const IColorLookupTable>::Get()))
                      ->GetColor(),
                  kDefaultNewObjectColor);
    }
}

TEST(CVisualProps, CloneIsAnotherObjectOfTheSameColour)
{
    CVisualProps look;
    look.SetColor(kBlue);
    const ObjRefHolder<CVisualProps> copy(look.Clone());
    // Compares the exact class, since a clone of a derived class would still convert to the base
    // pointer.
    EXPECT_EQ(copy->GetRuntimeClass(), RUNTIME_CLASS(CVisualProps));
    EXPECT_EQ(copy->GetColor(), kBlue);
    EXPECT_NE(copy->GetObjectId(), look.GetObjectId());
    // The source lives on the stack and no holder refers to it, so a count above zero could only
    // come from the clone.
    EXPECT_EQ(look.GetRefCount(), 0) << "a clone holds nothing of its source";
}

TEST(CVisualProps, CopyFromTakesTheColourOfAnyLook)
{
    CVisualPropsFaced faced;
    faced.SetColor(kOlive);
    // Gives one face a colour other than the uniform one, so the result shows which of the two was
    // copied.
    faced.SetFaceColor(2, 1, kBlue);
    CVisualProps plain;
    plain.CopyFrom(faced);
    EXPECT_EQ(plain.GetColor(), kOlive) << "the uniform colour, even of a look painted per face";
}

TEST(CVisualProps, ArchiveFormIsTheColour)
{
    CVisualProps look;
    look.SetColor(0x00123456);
    // The colour follows the class header as four bytes, lowest first: 0x00123456 becomes 56 34 12
    // 00. Four different bytes reveal a wrong order.
    const Bytes bytes = CByteBuilder().NewClass("CVisualProps", 0).Raw("\x56\x34\x12\x00", 4).Get();
    EXPECT_EQ(StoreLook(look), bytes);

    // Reads the hand-built bytes, not the output of StoreLook, so reading is tested independently
    // of writing.
    const ObjRefHolder<CVisualProps> back = LoadLook(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetRuntimeClass(), RUNTIME_CLASS(CVisualProps));
    EXPECT_EQ(back->GetColor(), 0x00123456u);
}

TEST(CVisualProps, DamagedArchivesAreRefused)
{
    const struct
    {
        const char* name;
        Bytes bytes;
        // The exact cause matters: data that ends early must be told apart from a schema number
        // the class does not know. The "newer schema" case holds a whole colour, so only its
        // number can be at fault. In the texture case the length byte 0x20 promises 32 characters
        // and three follow.
        int cause;
    } cases[] = {
        {"colour cut short", CByteBuilder().NewClass("CVisualProps", 0).Word(7).Get(),
         CArchiveException::endOfFile},
        {"newer schema", CByteBuilder().NewClass("CVisualProps", 1).Int(7).Get(),
         CArchiveException::badSchema},
        {"faced look cut after its uniform part",
         CByteBuilder().NewClass("CVisualPropsFaced", 0).Int(7).Int(0).Get(),
         CArchiveException::endOfFile},
        {"per-face records cut short",
         CByteBuilder().NewClass("CVisualPropsFaced", 0).Int(7).Int(0).Int(1).Int(0).Int(5).Get(),
         CArchiveException::endOfFile},
        {"texture name longer than the data",
         CByteBuilder().NewClass("CVisualPropsSolid", 0).Int(7).Int(1).Raw("\x20Lib", 4).Get(),
         CArchiveException::endOfFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadFailure<CVisualProps>(c.bytes), c.cause);
    }
}

// ---- Colour dialog ----

/// Records what the look editing asks of the layers above, with the number of document updates
/// sent before each call.
class CRecordingEditor : public IVisualPropsEditor
{
public:
    // Keeps a reference, so the document must outlive the editor.
    explicit CRecordingEditor(CFakeModelDocument& document) : m_document(document) {}

    // Acts as a user who picks olive and accepts, so a look that turns olive shows that this
    // dialog was reached.
    bool RunVisualPropsDialog(CVisualPropsSolid& look, IModelDocument*, CWnd*, CNodeObj*) override
    {
        m_calls.push_back("dialog");
        look.SetColor(kOlive);
        return true;
    }
    bool InvalidateNodeDisplay(IModelDocument&, CNodeObj* node) override
    {
        // The count is taken at the moment of the call. "invalidate after 0" therefore means that
        // no update had been sent yet.
        m_calls.push_back("invalidate after " + std::to_string(m_document.m_updates.size()));
        m_node = node;
        return true;
    }
    void ApplyVisualPropsToSelection(IModelDocument&, CNodeObj* node) override
    {
        m_calls.push_back("apply after " + std::to_string(m_document.m_updates.size()));
        m_node = node;
    }

    CFakeModelDocument& m_document;
    std::vector<std::string> m_calls;
    // Overwritten by both the invalidate and the apply call, so it holds the node of the latest
    // one only.
    CNodeObj* m_node = nullptr;
};

// Each test gets fresh members, so logs and updates do not carry over. The host is installed after
// the members are built and uninstalled before they are destroyed.
class CVisualPropsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { m_host.Install(); }
    void TearDown() override { m_host.Uninstall(); }

    CHeadlessHost m_host;
    CFakeModelDocument m_document;
    // Members are built in the order declared and destroyed in reverse. The editor therefore comes
    // after the document it refers to and before the registration, which must end while the editor
    // still exists.
    CRecordingEditor m_editor{m_document};
    TScopedRegistration<IVisualPropsEditor> m_registration{m_editor};
    CNodeObj m_nodeObj;
    CNodeObj* const m_node = &m_nodeObj;
};

TEST_F(CVisualPropsDialogTest, ChosenColourIsTakenAndTheDocumentTold)
{
    CVisualProps look;
    look.SetColor(kBlue);
    CColorDialogRequest seen;
    m_host.OnColorDialog(
        [&seen](CColorDialogRequest& request)
        {
            // Copies the request before changing it, so that the colour the dialog opened with can
            // be checked afterwards.
            seen = request;
            request.color = kOlive;
            return true;
        });

    EXPECT_TRUE(look.EditDialog(&m_document, nullptr, m_node));

    EXPECT_EQ(seen.color, kBlue) << "the dialog starts from the look's colour";
    EXPECT_TRUE(seen.fullOpen);
    EXPECT_EQ(look.GetColor(), kOlive);
    // Fixes the order: the node's display is invalidated first, then the document update goes out,
    // then the look is applied to the selection.
    EXPECT_EQ(m_editor.m_calls, (std::vector<std::string>{"invalidate after 0", "apply after 1"}));
    EXPECT_EQ(m_editor.m_node, m_node);
    // Stops the test here if the count is wrong, because the lines below read element 0.
    ASSERT_EQ(m_document.m_updates.size(), 1u);
    EXPECT_EQ(m_document.m_updates[0].hint, kHintAppearance);
    EXPECT_EQ(m_document.m_updates[0].sender, nullptr);
    EXPECT_EQ(m_document.m_updates[0].node, nullptr);
}

TEST_F(CVisualPropsDialogTest, CancelChangesNothing)
{
    CVisualProps look;
    look.SetColor(kBlue);
    m_host.OnColorDialog(
        [](CColorDialogRequest& request)
        {
            // Writes a colour and then cancels, so the look may take the request's colour only
            // after the dialog reports acceptance.
            request.color = kOlive;
            return false;
        });
    EXPECT_FALSE(look.EditDialog(&m_document, nullptr, m_node));
    EXPECT_EQ(look.GetColor(), kBlue);
    EXPECT_TRUE(m_editor.m_calls.empty());
    EXPECT_TRUE(m_document.m_updates.empty());
}

// A node is passed without a document. Both editor calls take the document by reference, so
// neither can be made here.
TEST_F(CVisualPropsDialogTest, WithoutDocumentOnlyTheLookChanges)
{
    CVisualProps look;
    m_host.OnColorDialog(
        [](CColorDialogRequest& request)
        {
            request.color = kOlive;
            return true;
        });
    EXPECT_TRUE(look.EditDialog(nullptr, nullptr, m_node));
    EXPECT_EQ(look.GetColor(), kOlive);
    EXPECT_TRUE(m_editor.m_calls.empty());
}

TEST_F(CVisualPropsDialogTest, TexturedLooksOpenTheVisualPropertiesDialog)
{
    CVisualPropsSolid solid;
    CVisualPropsFaced faced;
    // The casts give both list entries the same pointer type, without which the loop's list could
    // not be deduced.
    for (CVisualProps* look :
         {static_cast<CVisualProps*>(&solid), static_cast<CVisualProps*>(&faced)})
    {
        SCOPED_TRACE(look->GetRuntimeClass()->m_lpszClassName);
        m_editor.m_calls.clear();
        EXPECT_TRUE(look->EditDialog(&m_document, nullptr, m_node));
        // No invalidate or apply entry appears although a document was given: on this path
        // EditDialog makes neither call itself.
        EXPECT_EQ(m_editor.m_calls, std::vector<std::string>{"dialog"});
        EXPECT_EQ(look->GetColor(), kOlive);
    }
}

// Runs outside the fixture, so the recording editor is not registered and nothing accepts the
// dialog.
TEST(CVisualProps, HeadlessVisualPropertiesDialogChangesNothing)
{
    CVisualPropsSolid look;
    look.SetColor(kBlue);
    EXPECT_FALSE(look.EditDialog(nullptr, nullptr, nullptr));
    EXPECT_EQ(look.GetColor(), kBlue);
}

// ---- JSON ----

TEST(CVisualProps, JsonFormIsTheColour)
{
    CVisualProps look;
    look.SetColor(kOlive);
    nlohmann::json value = nlohmann::json::object();
    look.ToJson(value);
    // 1122867 is 0x00112233, the whole COLORREF stored as one number.
    EXPECT_EQ(value, nlohmann::json::parse(R"({"Color": 1122867})"));

    CVisualProps back;
    EXPECT_TRUE(back.FromJson(value));
    EXPECT_EQ(back.GetColor(), kOlive);
}

TEST(CVisualProps, MistypedJsonColourKeepsTheColour)
{
    // Each text is valid JSON, so parsing succeeds and the refusal comes from FromJson: the key is
    // missing, a string, a fraction, or the value is not an object at all.
    for (const char* text : {R"({})", R"({"Color": "red"})", R"({"Color": 1.5})", R"([])"})
    {
        SCOPED_TRACE(text);
        CVisualProps look;
        look.SetColor(kBlue);
        EXPECT_FALSE(look.FromJson(nlohmann::json::parse(text)));
        EXPECT_EQ(look.GetColor(), kBlue);
    }
}
} // namespace
