// Tests of the mark-up node: new mark-ups, stored forms of every schema (old pixel positions
// turned into fractions, with or without a 3-D view), layout at two client sizes, handle hit
// codes and drags.
#include "viewer/treenodes/CObjManLabel.h"
#include "viewer/treenodes/IObjManSource.h"

#include "tests/platform/ArchiveBytes.h"

#include "platform/window/CDocument.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{

// A document whose 3-D view has a client area of the given size (0 by 0: no view).
class TViewDoc : public CDocument, public IObjManSource
{
public:
    // The tests vary only the client size, so the rest of the interface gives fixed answers: step
    // 0, null pointers and an untouched domain box.
    int GetObjManCurrentStep() const override { return 0; }
    const CMonitorPoint* GetObjManMonitorPoint(int) const override { return nullptr; }
    void GetObjManDomainBox(TPoint3D&, TPoint3D&) const override {}
    const CDeviceParamTable* GetObjManCatalogue() const override { return nullptr; }
    const CObjManGroup* GetObjManTables() const override { return nullptr; }
    // One positive side is enough to report a view. The sizes are written even when the answer is
    // false.
    bool GetObjManClientSize(int& width, int& height) const override
    {
        width = m_width;
        height = m_height;
        return m_width > 0 || m_height > 0;
    }
    int m_width = 600;
    int m_height = 400;
};

// Lays out a stored LOGFONT: height, width, escapement, orientation and weight as integers, then
// eight single bytes from the italic flag on, then the face name as text. Weight 700 differs from
// the 0 of a new mark-up, so a test can tell a font that was read from the default one.
Bytes Font(const char* face)
{
    return Cat({Int(-19), Int(0), Int(0), Int(0), Int(700), Byte(1), Byte(0), Byte(0), Byte(0),
                Byte(0), Byte(0), Byte(0), Byte(0), Text(face)});
}

std::unique_ptr<CObjManLabel> ReadLabel(const Bytes& bytes, CDocument* doc)
{
    std::unique_ptr<CObjManLabel> label;
    LoadBytes(bytes,
              [&](CArchive& ar)
              {
                  // The document has to be in place before the object is read: schemas 0 and 1
                  // hold pixels, and the client size to divide them by is reached through this
                  // pointer.
                  ar.m_pDocument = doc;
                  // Passing the runtime class makes the archive refuse a record of another class,
                  // which is what justifies the static_cast. The unique_ptr then owns the new
                  // object.
                  label.reset(
                      static_cast<CObjManLabel*>(ar.ReadObject(RUNTIME_CLASS(CObjManLabel))));
              });
    return label;
}

TEST(CObjManLabelTest, NewMarkUps)
{
    // Only the first point is given; the second lands 0.1 further along both axes, here at (0.2 +
    // 0.1, 0.7 + 0.1). That sum is rounded, hence the tolerance below.
    const CObjManLabel line({0.2, 0.7}, CObjManLabel::kLine);
    EXPECT_EQ(line.GetFirstPoint(), (TLabelPoint{0.2, 0.7}));
    EXPECT_NEAR(line.GetSecondPoint().x, 0.3, 1e-12);
    EXPECT_NEAR(line.GetSecondPoint().y, 0.8, 1e-12);
    EXPECT_EQ(line.GetImageIndex(), 68);
    EXPECT_EQ(CObjManLabel({0, 0}, CObjManLabel::kEllipse).GetImageIndex(), 69);
    // Without arguments the points are not 0.1 apart but frame the middle of the view, from 0.4 to
    // 0.6 on both axes.
    const CObjManLabel byName;
    EXPECT_EQ(byName.GetImageIndex(), 66);
    EXPECT_EQ(byName.GetFlags(), CObjManNode::kRenamable);
    EXPECT_EQ(byName.GetFirstPoint(), (TLabelPoint{0.4, 0.4}));
    EXPECT_EQ(byName.GetSecondPoint(), (TLabelPoint{0.6, 0.6}));
    EXPECT_EQ(byName.GetFont().lfHeight, -19);
    EXPECT_EQ(byName.GetFont().lfWeight, 0);
    EXPECT_STREQ(byName.GetFont().lfFaceName, "Arial");
    EXPECT_EQ(byName.GetLineWidth(), 1);
    EXPECT_EQ(byName.GetColor(), 0u);
}

TEST(CObjManLabelTest, StoredForms)
{
    TViewDoc doc;
    // The flags and the name belong to the node part, which comes ahead of the label's own fields
    // in each schema.
    const Bytes node = Cat({Int(CObjManNode::kRenamable), Text("M")});
    struct TCase
    {
        const char* what;
        Bytes bytes;
        int width, height; // the 3-D view's client size (0: none)
        TLabelPoint first, second;
        int kind, lineWidth;
    };
    // Schema 0 has one pixel point: 300 / 600 and 200 / 400 give 0.5, the second point is 0.1
    // further, and kind 0 and width 1 are filled in. Schema 1 adds kind, second point and width
    // after the font: 450 / 600 and 300 / 400 give 0.75. With no view the divisors are 1024 and
    // 768, so 512 and 384 become 0.5. Schema 2 stores both points as fractions ahead of the text.
    const TCase cases[] = {
        {"schema 0",
         Cat({NewClass("CObjManLabel", 0), node, Int(300), Int(200), Text("a"), Int(0xFF),
              Font("Arial")}),
         600,
         400,
         {0.5, 0.5},
         {0.6, 0.6},
         0,
         1},
        {"schema 1",
         Cat({NewClass("CObjManLabel", 1), node, Int(150), Int(100), Text("a"), Int(0xFF),
              Font("Arial"), Int(1), Int(450), Int(300), Int(3)}),
         600,
         400,
         {0.25, 0.25},
         {0.75, 0.75},
         1,
         3},
        {"schema 0 without a view",
         Cat({NewClass("CObjManLabel", 0), node, Int(512), Int(384), Text("a"), Int(0xFF),
              Font("Arial")}),
         0,
         0,
         {0.5, 0.5},
         {0.6, 0.6},
         0,
         1},
        {"schema 2",
         Cat({NewClass("CObjManLabel", 2), node, Dbl(0.1), Dbl(0.2), Dbl(0.3), Dbl(0.4), Text("a"),
              Int(0xFF), Font("Arial"), Int(2), Int(4)}),
         600,
         400,
         {0.1, 0.2},
         {0.3, 0.4},
         2,
         4},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one document, so its size has to be set before the read that divides by
        // it.
        doc.m_width = c.width;
        doc.m_height = c.height;
        const std::unique_ptr<CObjManLabel> label = ReadLabel(c.bytes, &doc);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetName(), "M");
        EXPECT_EQ(label->GetText(), "a");
        EXPECT_EQ(label->GetColor(), 0xFFu);
        EXPECT_EQ(label->GetFont().lfWeight, 700);
        EXPECT_EQ(label->GetFont().lfItalic, 1);
        EXPECT_NEAR(label->GetFirstPoint().x, c.first.x, 1e-12);
        EXPECT_NEAR(label->GetFirstPoint().y, c.first.y, 1e-12);
        EXPECT_NEAR(label->GetSecondPoint().x, c.second.x, 1e-12);
        EXPECT_NEAR(label->GetSecondPoint().y, c.second.y, 1e-12);
        EXPECT_EQ(label->GetKind(), c.kind);
        EXPECT_EQ(label->GetLineWidth(), c.lineWidth);
    }
    // The current schema is written back byte for byte.
    const Bytes current = cases[3].bytes;
    // The bytes come from cases[3], the schema 2 entry. A case inserted ahead of it would shift
    // that index and make this check compare an old form.
    const std::unique_ptr<CObjManLabel> label = ReadLabel(current, &doc);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(label.get()); }), current);
}

TEST(CObjManLabelTest, FaceNamesAreCutTo31Characters)
{
    // The face name array of a LOGFONT has 32 characters including the closing zero, so 31 of
    // these 40 can stay.
    const std::string longFace(40, 'F');
    const std::unique_ptr<CObjManLabel> label =
        ReadLabel(Cat({NewClass("CObjManLabel", 2), Int(0), Text("M"), Dbl(0), Dbl(0), Dbl(0),
                       Dbl(0), Text(""), Int(0), Font(longFace.c_str()), Int(0), Int(1)}),
                  nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::string(label->GetFont().lfFaceName), std::string(31, 'F'));
    LOGFONT font;
    // Fills the whole array and leaves no closing zero. SetFont has to put one in the last place,
    // or strlen would run past the array.
    std::memset(font.lfFaceName, 'G', sizeof font.lfFaceName);
    CObjManLabel set;
    set.SetFont(font);
    EXPECT_EQ(std::strlen(set.GetFont().lfFaceName), 31u);
}

TEST(CObjManLabelTest, BadStoredForms)
{
    // A complete schema 2 remainder, so that the "newer schema" case can fail on its number 3
    // alone and not on missing data.
    const Bytes tail =
        Cat({Dbl(0), Dbl(0), Dbl(0), Dbl(0), Text("t"), Int(0), Font("Arial"), Int(0), Int(1)});
    struct TCase
    {
        const char* what;
        Bytes bytes;
        int cause;
    };
    // The second case stops after two of the four coordinates. The third is a readable record of
    // CObjManNode, which is not accepted where a CObjManLabel is asked for.
    const TCase cases[] = {
        {"newer schema", Cat({NewClass("CObjManLabel", 3), Int(0), Text("M"), tail}),
         CArchiveException::badSchema},
        {"cut short", Cat({NewClass("CObjManLabel", 2), Int(0), Text("M"), Dbl(0), Dbl(0)}),
         CArchiveException::endOfFile},
        {"wrong class", Cat({NewClass("CObjManNode", 0), Int(0), Text("M")}),
         CArchiveException::badClass},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ArchiveFailure([&] { (void)ReadLabel(c.bytes, nullptr); }), c.cause);
    }
}

TEST(CObjManLabelTest, LayoutFollowsTheClientSize)
{
    CObjManLabel line({0.25, 0.5}, CObjManLabel::kLine);
    // The second point lies left of the first, so the rectangle must be put in order: at 800 by
    // 400 the x values are 200 and 100, and the left edge has to be 100.
    line.SetSecondPoint({0.125, 0.75});
    struct TCase
    {
        int width, height;
        CRect rect;
    };
    const TCase cases[] = {{800, 400, {100, 200, 200, 300}}, {400, 100, {50, 50, 100, 75}}};
    for (const TCase& c : cases)
    {
        // Layout leaves the fractions alone, so the same mark-up can be laid out again: at 400 by
        // 100 the corners become (100, 50) and (50, 75).
        line.UpdateScreenRect(nullptr, c.width, c.height);
        EXPECT_EQ(line.GetScreenRect(), c.rect) << c.width;
    }
    CObjManLabel text;
    text.UpdateScreenRect(nullptr, 1000, 500);
    EXPECT_EQ(text.GetScreenRect().TopLeft(), (CPoint{400, 200}));
}

TEST(CObjManLabelTest, HandlesAndDrags)
{
    TViewDoc doc; // 600 by 400
    CObjManLabel label({0.1, 0.25}, CObjManLabel::kEllipse);
    label.SetDocument(&doc);
    label.SetSecondPoint({0.5, 0.75});
    label.UpdateScreenRect(nullptr, 600, 400); // (60, 100) - (300, 300)
    // The handles are 5 pixel squares lying inside the rectangle, at the first and the second
    // point.
    EXPECT_EQ(label.GetHandleRect(0), (CRect{60, 100, 65, 105}));
    EXPECT_EQ(label.GetHandleRect(1), (CRect{295, 295, 300, 300}));
    struct THit
    {
        CPoint at;
        int code;
    };
    // Codes 0 and 1 are the handles, 2 is the rest of the mark-up and -1 a miss. The area that
    // reacts is a little larger than the handle square: (66, 106) still gives 0 and (294, 294)
    // gives 1. It does not reach outside the rectangle, as (59, 100) shows, but the corner (300,
    // 300) itself counts.
    const THit hits[] = {
        {{60, 100}, 0},  {{66, 106}, 0},  {{59, 100}, -1},  {{67, 100}, 2}, {{294, 294}, 1},
        {{300, 300}, 1}, {{150, 200}, 2}, {{301, 300}, -1}, {{10, 10}, -1},
    };
    for (const THit& h : hits)
        EXPECT_EQ(label.HitTest(h.at), h.code) << h.at.x << "," << h.at.y;
    EXPECT_EQ(label.HitTestCursor({150, 200}, CObjManLabel::kClientHitCode), 2);
    // The same position is a miss when the window's own hit code is not the client area one.
    EXPECT_EQ(label.HitTestCursor({150, 200}, 2), -1);

    struct TDrag
    {
        CPoint from, to;
        TLabelPoint first, second;
    };
    // The second drag holds handle 0 and moves it 40 of 400 pixels down, which adds 0.1 to the
    // first y only. The third pulls handle 1 by 600 of 600 pixels, so x goes from 0.5 to 1.5:
    // points are not held within 0 to 1.
    const TDrag drags[] = {
        // The whole mark-up 60 pixels right: both points by 0.1.
        {{150, 200}, {210, 200}, {0.2, 0.25}, {0.6, 0.75}},
        {{61, 101}, {61, 141}, {0.1, 0.35}, {0.5, 0.75}},
        {{298, 298}, {898, 298}, {0.1, 0.25}, {1.5, 0.75}},
    };
    for (const TDrag& d : drags)
    {
        // A drag changes the points, so each case starts from a new mark-up, laid out before the
        // press is tested against it.
        CObjManLabel dragged({0.1, 0.25}, CObjManLabel::kEllipse);
        dragged.SetDocument(&doc);
        dragged.SetSecondPoint({0.5, 0.75});
        dragged.UpdateScreenRect(nullptr, 600, 400);
        ASSERT_TRUE(dragged.BeginHandleDrag(d.from));
        dragged.DragHandle(d.from, d.to);
        EXPECT_NEAR(dragged.GetFirstPoint().x, d.first.x, 1e-12);
        EXPECT_NEAR(dragged.GetFirstPoint().y, d.first.y, 1e-12);
        EXPECT_NEAR(dragged.GetSecondPoint().x, d.second.x, 1e-12);
        EXPECT_NEAR(dragged.GetSecondPoint().y, d.second.y, 1e-12);
    }
    // Outside: no drag, and moves do nothing.
    EXPECT_FALSE(label.BeginHandleDrag({5, 5}));
    label.DragHandle({5, 5}, {100, 100});
    EXPECT_EQ(label.GetFirstPoint(), (TLabelPoint{0.1, 0.25}));
}

TEST(CObjManLabelTest, TextLinesAndClones)
{
    CObjManLabel label;
    struct TCase
    {
        const char* text;
        std::vector<std::string> lines;
    };
    // A carriage return ends a line and a line feed right after it is dropped. Empty lines vanish,
    // so two breaks in a row give no extra entry, and a line feed on its own stays inside its
    // line, as in "b\nc".
    const TCase cases[] = {{"", {}},
                           {"one", {"one"}},
                           {"a\r\nb", {"a", "b"}},
                           {"a\r\n\r\nb\r", {"a", "b"}},
                           {"a\rb\nc", {"a", "b\nc"}}};
    for (const TCase& c : cases)
    {
        label.SetText(c.text);
        std::vector<std::string> got;
        for (const CString& line : label.GetTextLines())
            got.push_back(line.str());
        EXPECT_EQ(got, c.lines) << c.text;
    }
    label.SetColor(0x123456);
    label.SetLineWidth(3);
    // Gives the source a real rectangle, so that the null one expected of the clone proves it was
    // not copied. A clone has to be laid out before its rectangle can be used.
    label.UpdateScreenRect(nullptr, 100, 100);
    const std::unique_ptr<CObjManNode> copy = label.Clone();
    const auto* clone = dynamic_cast<const CObjManLabel*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetColor(), 0x123456u);
    EXPECT_EQ(clone->GetLineWidth(), 3);
    EXPECT_EQ(clone->GetText(), label.GetText());
    EXPECT_TRUE(clone->GetScreenRect().IsRectNull());
}

} // namespace
