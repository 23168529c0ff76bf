// The model's 3-D view over a real document, headless on EGL: the selection buffers and their
// cap, picking objects and faces, rubber bands tiled and untiled, the update hints' cameras,
// view states, and the off-screen pictures with their PCX files.
#include "views/model3d/C3DView.h"
#include "common/gl/TSelectBuffer.h"
#include "views/model3d/C3DDrawList.h"

#include "common/textures/CTexture.h"
#include "views/base/IProjViewHost.h"
#include "views/CMruPainting.h"
#include "views/CViewUndoState.h"
#include "views/IMruPaintingHost.h"

#include "objects/datacenter/CRoomSettings.h"

#include "check/CPreprocModelData.h"

#include "document/CRefPoints.h"
#include "document/CSorvikDoc.h"
#include "document/CViewModeState.h"

#include "common/looks/IColorLookupTable.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/tree/CMateAnchor.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/UpdateHints.h"

#include "platform/image/PcxFile.h"
#include "platform/paint/CDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/TempFolder.h"
#include "tests/views/RecordingMeasure.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr UINT kParentTemplate = 64433;
// Entry 0 of the test colours. The picture test tells background from model by this exact value.
constexpr COLORREF kBackground = RGB(0, 0, 64);

// A fixed colour table, so rendered pixels can be predicted. Entries other than 0 have a red of
// 200 and vary in green: id 150 gives 40 + 50 = 90.
class CTestColors : public IColorLookupTable
{
public:
    COLORREF GetColor(int id) const override
    {
        return id == 0 ? kBackground : RGB(200, 40 + id % 100, 60);
    }
};

/// The decoding of a 24-bit PCX file that the writer's tests compare against: every count in
/// the file is checked against what is there.
bool DecodePcx(const std::string& file, TDibImage& image)
{
    // The length is tested first, because the terms after it index as far as byte 65. Only files
    // with run-length coding, 8 bits per sample and three planes are accepted.
    if (file.size() < 128 || file[0] != 0x0A || file[1] != 5 || file[2] != 1 || file[3] != 8 ||
        file[65] != 3)
        return false;
    // Reads a 16-bit number stored low byte first. Going through unsigned char keeps bytes above
    // 0x7F from turning negative.
    auto word = [&](std::size_t at) {
        return static_cast<unsigned char>(file[at]) | static_cast<unsigned char>(file[at + 1]) << 8;
    };
    // The stored bounds are inclusive: 0 to 249 is a width of 250.
    const int width = word(8) - word(4) + 1;
    const int height = word(10) - word(6) + 1;
    const std::size_t perLine = static_cast<std::size_t>(word(66));
    // A line must have an even length and hold the whole width. A negative width turns into a huge
    // value in the cast and is rejected here as well.
    if (perLine % 2 != 0 || perLine < static_cast<std::size_t>(width))
        return false;
    std::vector<std::uint8_t> plain;
    // The position advances inside the body, by one byte for a literal and by two for a run.
    for (std::size_t at = 128; at < file.size();)
    {
        const auto byte = static_cast<std::uint8_t>(file[at++]);
        // Two set top bits mark a count, with the low six bits as its value: 0xC3 followed by 0x07
        // stands for three sevens. This is why a literal of 0xC0 or more has to be written as a
        // run.
        if ((byte & 0xC0) == 0xC0)
        {
            // A file that ends right after a count is rejected, not read past its end.
            if (at >= file.size())
                return false;
            plain.insert(plain.end(), byte & 0x3F, static_cast<std::uint8_t>(file[at++]));
        }
        else
            plain.push_back(byte);
    }
    // Exact equality catches both missing and surplus data. A 3 by 2 picture has 4 bytes per line,
    // so it needs 4 * 3 * 2 = 24. The copy below relies on this size.
    if (plain.size() != perLine * 3 * static_cast<std::size_t>(height))
        return false;
    // Allocated only once everything has been checked, so a rejected file leaves the caller's
    // image as it was.
    image.Allocate(width, height);
    // Each row stores all its reds, then its greens, then its blues, while the image keeps blue
    // first; plane 0 therefore goes to byte 2. Stopping at width skips the padding byte of odd
    // widths.
    for (int y = 0; y < height; ++y)
        for (int plane = 0; plane < 3; ++plane)
            for (int x = 0; x < width; ++x)
                image.PixelFromTop(x, y)[2 - plane] =
                    plain[(static_cast<std::size_t>(y) * 3 + static_cast<std::size_t>(plane)) *
                              perLine +
                          static_cast<std::size_t>(x)];
    return true;
}

/// Same size and pixels (the rows' padding aside).
bool SamePixels(const TDibImage& a, const TDibImage& b)
{
    // The sizes are compared first, because the loop reads rows of b using a's width and height.
    if (a.width != b.width || a.height != b.height)
        return false;
    for (int y = 0; y < a.height; ++y)
        if (!std::equal(a.PixelFromTop(0, y), a.PixelFromTop(0, y) + a.width * 3,
                        b.PixelFromTop(0, y)))
            return false;
    return true;
}
} // namespace

// Checks how a band is cut up for picking: the number of regions, their total area, and that none
// reaches outside the band.
TEST(C3DViewStatic, RubberBandRegions)
{
    struct TCase
    {
        CRect rect;
        // The counts follow from 40 pixel tiles, rounded up per direction: 100 by 30 gives 3 * 1,
        // 42 by 42 gives 2 * 2, 200 by 120 gives 5 * 3. A band of 41 by 41 still stays whole, and
        // an empty one yields nothing.
        std::size_t regions;
    };
    const TCase cases[] = {
        {CRect(0, 0, 30, 30), 1},    {CRect(10, 10, 51, 51), 1},   {CRect(0, 0, 100, 30), 3},
        {CRect(0, 0, 42, 42), 4},    {CRect(0, 0, 80, 80), 4},     {CRect(5, 5, 5, 50), 0},
        {CRect(0, 0, 200, 120), 15},
    };
    for (const TCase& c : cases)
    {
        // Packs both sizes into one label for a failure message: 100 by 30 shows as 100030.
        SCOPED_TRACE(c.rect.Width() * 1000 + c.rect.Height());
        const std::vector<CRect> regions = C3DView::SplitPickRect(c.rect);
        ASSERT_EQ(regions.size(), c.regions);
        // The regions cover the rectangle exactly.
        long long area = 0;
        for (const CRect& region : regions)
        {
            area += static_cast<long long>(region.Width()) * region.Height();
            EXPECT_TRUE(region.left >= c.rect.left && region.right <= c.rect.right &&
                        region.top >= c.rect.top && region.bottom <= c.rect.bottom);
        }
        if (c.regions > 0)
        {
            EXPECT_EQ(area, static_cast<long long>(c.rect.Width()) * c.rect.Height());
        }
    }
}

// The divisor shrinks both edges, so the bytes fall with its square. For 4000 by 3000 the full
// picture takes 36,000,000 bytes; a divisor of 2 leaves 9,000,000, still too many, and 3 leaves
// 4,000,000.
TEST(C3DViewStatic, OffscreenDivisorKeepsThePictureWithinTheCap)
{
    struct TCase
    {
        long long a, b;
        int divisor;
    };
    const TCase cases[] = {{1600, 1600, 1}, {1601, 1600, 2}, {4000, 3000, 3},
                           {10000, 10000, 7}, {1, 1, 1}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.a);
        const int d = C3DView::GetOffscreenDivisor(c.a, c.b);
        EXPECT_EQ(d, c.divisor);
        // The cap multiplied out, which avoids rounding: three bytes per pixel must fit into the
        // cap times the divisor squared. 1600 by 1600 needs 7,680,000 bytes and just passes
        // undivided.
        EXPECT_LE(3 * c.a * c.b, C3DView::kMaxOffscreenBytes * d * d);
    }
}

// ---- The view on a document ------------------------------------------------------------------

class C3DViewFixture : public CDocCommandTestBase
{
protected:
    // Builds host, parent window, document and view in that order, since each later one is created
    // on the earlier ones.
    void SetUp() override
    {
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": )" + std::to_string(kParentTemplate) + R"(, "controls": []})",
            "view3d-parent"));
        m_host.Install();
        ASSERT_TRUE(m_parent.Create(kParentTemplate));
        m_doc = std::make_unique<CSorvikDoc>();
        m_doc->InitNewDocument();
        m_view = std::make_unique<C3DView>();
        ASSERT_TRUE(m_view->CreateView(m_parent, 1000, m_doc.get()));
        m_view->MoveWindow(0, 0, 300, 300);
        ASSERT_TRUE(m_view->HasContext());
        // The selection buffers are static and would carry growth from one test into the next. The
        // dense model test relies on starting from the initial size.
        C3DView::ResetSelectBuffers();
    }
    // The view was given a plain pointer to the document, so it has to go first.
    void TearDown() override
    {
        m_view.reset();
        m_doc.reset();
        m_parent.DestroyWindow();
        m_host.Uninstall();
    }
    CInteriorObj& Interior() { return *m_doc->GetPackageRoot()->GetInterior(); }
    /// A solid block of size `size` at `at`.
    CCompObj* AddBox(const TPoint3D& at, const TPoint3D& size)
    {
        // The position is the block's lowest corner, not its middle: a size of 0.2 placed at 0.1
        // is centred on 0.2. The returned pointer is plain, and the block lives on in the
        // interior's tree after the holder is gone.
        ObjRefHolder<CCompObj> component = CreateComponent(0, 1);
        component->SetSize(size);
        component->GetTransform().SetTranslation(at);
        Interior().AddChild(component.Get());
        return component.Get();
    }
    /// The model changed: the preprocessed data and the camera follow.
    void Refresh()
    {
        // Resets the remembered root id before the update, so the data does not take the changed
        // model for the one it has already processed.
        if (auto* data = dynamic_cast<CPreprocModelData*>(m_doc->GetPreprocModelData()))
            data->SetLastRootId(-1);
        m_view->OnUpdate(nullptr, kHintProjectLoaded | kHintTreeChanged, nullptr);
        ASSERT_TRUE(m_view->MakeCurrent());
        m_view->SetupProjection();
        // ClientPointOf projects with the matrices of a drawn frame, so a changed model needs this
        // draw before points on it can be located.
        m_view->DrawFrame();
    }
    /// Where a model point shows in client coordinates.
    CPoint ClientPointOf(const TPoint3D& p)
    {
        double wx = 0, wy = 0, wz = 0;
        EXPECT_EQ(gluProject(p.x, p.y, p.z, m_view->GetFrameModelview(),
                             m_view->GetFrameProjection(), m_view->GetFrameViewport(), &wx, &wy,
                             &wz),
                  GL_TRUE);
        // GL counts y from the bottom and the client area from the top: in a 300 pixel viewport a
        // window y of 100 becomes 200.
        return CPoint(static_cast<int>(wx), m_view->GetFrameViewport()[3] - static_cast<int>(wy));
    }
    /// One selection pass over the whole rectangle, the reference of the tiled bands.
    std::set<CNodeObj*> ReferenceSelection(const CRect& rect)
    {
        // Far larger than the view's own start size. On overflow GL reports a negative hit count
        // and the loop below would not run, leaving an empty reference.
        std::vector<GLuint> buffer(1 << 20);
        EXPECT_TRUE(m_view->MakeCurrent());
        m_view->SetupProjection();
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        double projection[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        // GL needs the buffer before it enters selection mode, and the name stack can be set up
        // only once that mode is on.
        glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The pick matrix goes in front of the saved projection and narrows it to the band. Its
        // centre is given in window coordinates, so y is flipped here too.
        gluPickMatrix((rect.left + rect.right) / 2.0, viewport[3] - (rect.top + rect.bottom) / 2.0,
                      rect.Width(), rect.Height(), viewport);
        glMultMatrixd(projection);
        glMatrixMode(GL_MODELVIEW);
        m_view->DrawFrame();
        // Leaving selection mode is what returns the number of hits.
        const GLint hits = glRenderMode(GL_RENDER);
        glMatrixMode(GL_PROJECTION);
        // Puts the view's own projection back, so the next draw is not confined to the band.
        glLoadMatrixd(projection);
        glMatrixMode(GL_MODELVIEW);
        std::set<CNodeObj*> nodes;
        std::size_t at = 0;
        for (GLint hit = 0; hit < hits; ++hit)
        {
            // A record holds the name count, two depths and then the names, so the first name is
            // at + 3. The node's name is the second, at + 4, hence the test for more than one. A
            // record with two names is five entries long.
            const GLuint count = buffer[at];
            if (count > 1)
                if (CNodeObj* node = m_view->GetPickNode(buffer[at + 4]))
                    nodes.insert(node);
            at += 3 + count;
        }
        return nodes;
    }

    CHeadlessHost m_host;
    CTestColors m_colors;
    // Declared after the table it registers, so it is destroyed before that table. The factory and
    // its registration below follow the same order.
    TScopedRegistration<const IColorLookupTable> m_colorRegistration{m_colors};
    CPreprocModelDataFactory m_preprocFactory;
    TScopedRegistration<const IPreprocModelDataFactory> m_preprocRegistration{m_preprocFactory};
    CDialog m_parent;
    std::unique_ptr<CSorvikDoc> m_doc;
    std::unique_ptr<C3DView> m_view;
};

// Adds nothing to the fixture. It keeps these tests apart from the editing mode tests, which need
// more set up.
class C3DViewTest : public C3DViewFixture
{
};

TEST_F(C3DViewTest, PicksGiveTheBoxUnderThePointAndItsFace)
{
    CCompObj* a = AddBox(TPoint3D(0.1, 0.1, 0.1), TPoint3D(0.2, 0.2, 0.2));
    CCompObj* b = AddBox(TPoint3D(0.6, 0.6, 0.6), TPoint3D(0.2, 0.2, 0.2));
    Refresh();
    // The middles of the two boxes, 0.1 to 0.3 and 0.6 to 0.8. The line of sight to a box's middle
    // passes through that box from any direction.
    const CPoint atA = ClientPointOf(TPoint3D(0.2, 0.2, 0.2));
    const CPoint atB = ClientPointOf(TPoint3D(0.7, 0.7, 0.7));

    const C3DView::TPick onA = m_view->PickObject(atA.x, atA.y);
    EXPECT_EQ(onA.node, a);
    EXPECT_EQ(onA.face, -1) << "faces are reported only while faces are picked";
    EXPECT_EQ(m_view->PickObject(atB.x, atB.y).node, b);
    // Outside the enclosure nothing is hit.
    const C3DView::TPick miss = m_view->PickObject(1, 1);
    EXPECT_EQ(miss.node, nullptr);
    EXPECT_EQ(miss.face, -1);

    // The face pick of the paint modes: the face of the box the camera sees at the point.
    m_doc->GetViewModeState().SetMode(3);
    // Turns on picking by face. Without it the hover would report the object only.
    m_doc->GetViewModeState().SetApplyToFace(1);
    CPoint screen = atA;
    m_view->ClientToScreen(&screen);
    // The hover pick asks the host where the pointer is, so the point has to be set there, in
    // screen coordinates.
    m_host.SetCursorScreenPos(screen);
    m_view->UpdateHover();
    EXPECT_EQ(m_view->GetHoverObject(), a);
    // Faces are numbered 0 to 5. Which one is hit depends on the camera, so only the range is
    // checked.
    EXPECT_GE(m_view->GetHoverFace(), 0);
    EXPECT_LE(m_view->GetHoverFace(), 5);
}

TEST_F(C3DViewTest, ADenseModelGrowsThePickBufferOnceAndKeepsIt)
{
    // Thin plates one behind another along the line of sight through the model's middle:
    // every plate is a hit under the point.
    std::vector<CCompObj*> plates;
    // The plates start at z = 0.02 and end at 0.966, each 0.01 thick with a gap of 0.014, so none
    // touches its neighbour.
    for (int i = 0; i < 40; ++i)
        plates.push_back(
            AddBox(TPoint3D(0.3, 0.3, 0.02 + i * 0.024), TPoint3D(0.4, 0.4, 0.01)));
    Refresh();
    const CPoint middle = ClientPointOf(TPoint3D(0.5, 0.5, 0.5));
    ASSERT_EQ(C3DView::GetPickBufferSize(), C3DView::kPickBufferStart);
    // This pick overflows the initial buffer. It must grow the buffer and still return a plate
    // from the same call.
    const C3DView::TPick first = m_view->PickObject(middle.x, middle.y);
    const int grown = C3DView::GetPickBufferSize();
    EXPECT_GT(grown, C3DView::kPickBufferStart);
    EXPECT_LE(grown, C3DView::kMaxSelectEntries);
    EXPECT_NE(std::find(plates.begin(), plates.end(), first.node), plates.end());
    // The same pick again now fits: the size stays, and the larger buffer gives the same answer.
    const C3DView::TPick second = m_view->PickObject(middle.x, middle.y);
    EXPECT_EQ(C3DView::GetPickBufferSize(), grown);
    EXPECT_EQ(second.node, first.node);
}

TEST_F(C3DViewTest, RubberBandsSelectWhatOneUntiledPassSelectsButNeverTheEnclosure)
{
    // A 5 by 5 grid of blocks with a spacing of 0.19 and a size of 0.1, so bands can cut through
    // some and miss others.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            AddBox(TPoint3D(0.05 + i * 0.19, 0.05 + j * 0.19, 0.4), TPoint3D(0.1, 0.1, 0.1));
    Refresh();
    const CNodeObj* enclosure = m_doc->GetPackageRoot();
    const CPoint centre = ClientPointOf(TPoint3D(0.5, 0.5, 0.45));
    const CRect bands[] = {
        CRect(centre.x - 15, centre.y - 15, centre.x + 15, centre.y + 15), // one region
        CRect(centre.x - 50, centre.y - 15, centre.x + 50, centre.y + 15), // three tiles
        CRect(20, 20, 280, 280),                                           // many tiles
    };
    for (const CRect& band : bands)
    {
        SCOPED_TRACE(band.Width());
        std::set<CNodeObj*> reference = ReferenceSelection(band);
        const std::vector<CNodeObj*> picked = m_view->PickObjectsInRect(band);
        // A block on a tile border can be found by more than one tile. The set removes such
        // repeats before the comparison.
        const std::set<CNodeObj*> tiled(picked.begin(), picked.end());
        // Rules out that the two results agree only because both are empty.
        EXPECT_FALSE(reference.empty());
        EXPECT_EQ(tiled, reference);
    }
    // The grid mode draws the enclosure's box under the enclosure's name: a band over it
    // still leaves the enclosure out.
    ASSERT_TRUE(m_doc->SetDocumentMode(kModeGrid));
    m_doc->SetShowGridCells(true);
    const CRect whole(0, 0, 300, 300);
    // Shows that the plain pass does hit the enclosure, so its absence from the view's own result
    // below is the view's doing.
    EXPECT_EQ(ReferenceSelection(whole).count(const_cast<CNodeObj*>(enclosure)), 1u);
    const std::vector<CNodeObj*> picked = m_view->PickObjectsInRect(whole);
    EXPECT_EQ(std::count(picked.begin(), picked.end(), enclosure), 0);
}

TEST_F(C3DViewTest, CulledPicksKeepBoxesWhoseCornersAllMissTheRegion)
{
    // Boxes apart from each other: one reaching from in front of the eye to behind it, one
    // wider than the screen, one whose corners lie left and right of the pick region, and a
    // small one far from every region.
    CCompObj* throughEye = AddBox(TPoint3D(0.1, 0.3, 0.1), TPoint3D(0.85, 0.4, 0.8));
    CCompObj* wide = AddBox(TPoint3D(0.02, 0.02, 0.92), TPoint3D(0.96, 0.96, 0.03));
    CCompObj* straddling = AddBox(TPoint3D(0.2, 0.48, 0.02), TPoint3D(0.6, 0.04, 0.04));
    // The block that culling should leave out. No case expects it, so its pointer is not kept.
    AddBox(TPoint3D(0.02, 0.02, 0.02), TPoint3D(0.04, 0.04, 0.04));
    Refresh();
    struct TCase
    {
        const char* name;
        TPoint3D eye, centre;
        double fovy, nearPlane;
        TPoint3D picked; // the region's middle shows this point
        CNodeObj* expected;
    };
    // In the second case the eye is 0.55 in front of the plate. With 20 degrees of view it sees
    // about 0.1 to either side of its axis, while the plate is 0.96 wide, so all its corners are
    // off the screen.
    const TCase cases[] = {
        // Seen from inside: the corners behind the eye would project to the other side.
        {"through the eye", {0.05, 0.5, 0.6}, {0.05, 0.5, 0.0}, 163.0, 0.005, {0.35, 0.5, 0.54},
         throughEye},
        {"wider than the screen", {0.5, 0.5, 1.5}, {0.5, 0.5, 0.0}, 20.0, 0.1, {0.5, 0.5, 0.95},
         wide},
        {"corners either side", {0.5, 0.5, -1.0}, {0.5, 0.5, 1.0}, 60.0, 0.1, {0.5, 0.5, 0.02},
         straddling},
    };
    ASSERT_TRUE(m_view->MakeCurrent());
    m_view->SetupProjection();
    C3DDrawList& list = m_view->GetDrawList();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case replaces the view's camera with its own, keeping only the viewport.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(c.fovy, double(viewport[2]) / viewport[3], c.nearPlane, 10.0);
        double projection[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(c.eye.x, c.eye.y, c.eye.z, c.centre.x, c.centre.y, c.centre.z, 0, 1, 0);
        double modelview[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        double wx = 0, wy = 0, wz = 0;
        ASSERT_EQ(gluProject(c.picked.x, c.picked.y, c.picked.z, modelview, projection,
                             viewport, &wx, &wy, &wz),
                  GL_TRUE);
        // The region reaches 1.5 pixels to each side of the point, so a margin of 2 keeps it
        // within the viewport's width.
        ASSERT_GT(wx, 2);
        ASSERT_LT(wx, viewport[2] - 2);
        // Runs one selection pass over 3 by 3 pixels, with or without culling. Everything else is
        // identical, so a difference in the result can come only from the culling.
        const auto select = [&](bool culled) {
            if (culled)
            {
                const int frame[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
                // The same 3 by 3 pixels as the pick matrix below covers. The list is given the
                // plain projection, without that pick matrix.
                const double region[4] = {wx - 1.5, wy - 1.5, wx + 1.5, wy + 1.5};
                list.SetPickRegion(projection, frame, region);
            }
            std::vector<GLuint> buffer(1 << 16);
            glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
            glRenderMode(GL_SELECT);
            glInitNames();
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            gluPickMatrix(wx, wy, 3, 3, viewport);
            glMultMatrixd(projection);
            glMatrixMode(GL_MODELVIEW);
            list.Draw(0, 0, nullptr, -1, nullptr, -1);
            const GLint hits = glRenderMode(GL_RENDER);
            // Without this the region would still be set for later draws of the list, the unculled
            // pass included.
            list.ClearPickRegion();
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixd(projection);
            glMatrixMode(GL_MODELVIEW);
            std::set<CNodeObj*> nodes;
            // Collects the nodes of all names in a hit, unlike ReferenceSelection, which reads
            // only the second. Names that stand for no node are skipped.
            for (const THitRecord& hit :
                 TSelectBuffer::Parse(buffer.data(), static_cast<int>(buffer.size()), hits))
                for (const std::uint32_t name : hit.names)
                    if (CNodeObj* node = m_view->GetPickNode(name))
                        nodes.insert(node);
            return nodes;
        };
        const std::set<CNodeObj*> all = select(false);
        // Confirms that the case is set up as meant before the two passes are compared.
        EXPECT_EQ(all.count(c.expected), 1u);
        EXPECT_EQ(select(true), all);
        // Has to follow the culled pass, which is the last draw of the list and the one whose
        // count is wanted.
        EXPECT_GT(list.GetCulledCount(), 0) << "the far box is left out";
    }
}

TEST_F(C3DViewTest, AnEntryThatGainsALabelIsNoLongerCulledAfterTheUpdate)
{
    // The label is drawn above the box, outside it: the box no longer stands for the entry.
    CCompObj* middle = AddBox(TPoint3D(0.4, 0.4, 0.4), TPoint3D(0.2, 0.2, 0.2));
    CCompObj* corner = AddBox(TPoint3D(0.02, 0.02, 0.02), TPoint3D(0.04, 0.04, 0.04));
    Refresh();
    const CPoint at = ClientPointOf(TPoint3D(0.5, 0.5, 0.5));
    EXPECT_EQ(m_view->PickObject(at.x, at.y).node, middle);
    // The corner block is far from the pick and is counted here. The later count is compared with
    // this one.
    const int culled = m_view->GetDrawList().GetCulledCount();
    EXPECT_GT(culled, 0);
    corner->SetLabel(CString("corner"));
    // Only the tree hint is sent, without a Refresh, so this update alone must make the list
    // notice the label. The point stays valid, because neither the block nor the camera has moved.
    m_view->OnUpdate(nullptr, kHintTreeChanged, nullptr);
    EXPECT_EQ(m_view->PickObject(at.x, at.y).node, middle);
    EXPECT_LT(m_view->GetDrawList().GetCulledCount(), culled);
}

TEST_F(C3DViewTest, RubberBandDoneSelectsTheNodesOnce)
{
    CCompObj* a = AddBox(TPoint3D(0.4, 0.4, 0.4), TPoint3D(0.2, 0.2, 0.2));
    Refresh();
    const CPoint centre = ClientPointOf(TPoint3D(0.5, 0.5, 0.5));
    EXPECT_EQ(a->GetFlags() & NODE_SELECTED, 0u);
    // 120 by 120 pixels is cut into nine tiles, so the block can turn up several times in the
    // result.
    const CRect band(centre.x - 60, centre.y - 60, centre.x + 60, centre.y + 60);
    const std::vector<CNodeObj*> picked = m_view->PickObjectsInRect(band);
    EXPECT_NE(std::find(picked.begin(), picked.end(), a), picked.end());
    // Drops repeats but keeps the order in which nodes were first found. Each node is then passed
    // to the selection once.
    std::vector<CNodeObj*> unique;
    for (CNodeObj* node : picked)
        if (std::find(unique.begin(), unique.end(), node) == unique.end())
            unique.push_back(node);
    m_doc->GetSelection().SelectNodes(unique);
    EXPECT_NE(a->GetFlags() & NODE_SELECTED, 0u);
    EXPECT_EQ(m_doc->GetPackageRoot()->GetFlags() & NODE_SELECTED, 0u);
}

TEST_F(C3DViewTest, PictureHintSetsThePictureCameraAndStatesRoundTrip)
{
    AddBox(TPoint3D(0.4, 0.4, 0.4), TPoint3D(0.2, 0.2, 0.2));
    Refresh();
    CViewUndoState home;
    m_view->SaveViewState(home);
    EXPECT_EQ(home.m_nViewKind, CProjView::kPerspectiveKind);

    m_view->OnUpdate(nullptr, kHintPicture, nullptr);
    // Compared with fixed numbers: the hint sets a camera of its own and does not adjust the
    // current one.
    EXPECT_DOUBLE_EQ(m_view->GetZoomScale(), 0.72419643402098);
    EXPECT_EQ(m_view->GetZoomMatrixFlag(), 1);
    EXPECT_DOUBLE_EQ(m_view->GetWindowBox(1)[0], -1.0405633496465);
    EXPECT_NEAR(m_view->GetScrollX(), 0.0500021000042, 1e-9);

    // A 2-D view's state changes nothing; the 3-D state brings the camera back.
    CViewUndoState side;
    // Kind 0 is not the perspective kind, so the factor of 5 must be ignored. It is far enough
    // from the current value to show if it were applied.
    side.m_nViewKind = 0;
    side.m_dZoomFactor = 5;
    m_view->RestoreViewState(side);
    EXPECT_DOUBLE_EQ(m_view->GetZoomScale(), 0.72419643402098);
    m_view->RestoreViewState(home);
    CViewUndoState back;
    m_view->SaveViewState(back);
    // Saving again after the restore and comparing the two states shows that a state survives the
    // round trip.
    EXPECT_DOUBLE_EQ(back.m_dZoomFactor, home.m_dZoomFactor);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(back.m_rotation[i], home.m_rotation[i]);
    EXPECT_DOUBLE_EQ(back.m_scroll3D[0], home.m_scroll3D[0]);
}

TEST_F(C3DViewTest, ThePictureHasAWhiteBorderTheModelInsideAndDecodesFromItsFile)
{
    AddBox(TPoint3D(0.2, 0.2, 0.2), TPoint3D(0.6, 0.6, 0.6));
    Refresh();
    m_view->OnUpdate(nullptr, kHintPicture, nullptr);
    TDibImage picture;
    ASSERT_TRUE(m_view->RenderPicture(picture));
    // Rendered twice, because drawing a picture must not leave anything behind that changes the
    // next one.
    TDibImage again;
    ASSERT_TRUE(m_view->RenderPicture(again));
    EXPECT_TRUE(SamePixels(again, picture));
    ASSERT_EQ(picture.width, C3DView::kPictureSize);
    ASSERT_EQ(picture.height, C3DView::kPictureSize);
    // The image stores blue, green, red, so the bytes are swapped to form a COLORREF.
    auto rgb = [&](const TDibImage& image, int x, int y) {
        const std::uint8_t* p = image.PixelFromTop(x, y);
        return RGB(p[2], p[1], p[0]);
    };
    int background = 0, model = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            // The border is 10 pixels wide. The inside runs from 10 to 239 in both directions, 230
            // * 230 = 52,900 pixels.
            const bool border = x < 10 || y < 10 || x >= 240 || y >= 240;
            const COLORREF c = rgb(picture, x, y);
            if (border)
                ASSERT_EQ(c, RGB(255, 255, 255)) << x << "," << y;
            else if (c == kBackground)
                ++background;
            else
                ++model;
        }
    // No frame line: the inner edge shows what the camera sees, not black.
    for (int i = 10; i < 240; ++i)
        EXPECT_NE(rgb(picture, 10, i), RGB(0, 0, 0));
    // Some background must remain around the model, which shows that the camera does not cut it
    // off on all sides.
    EXPECT_GT(background, 0);
    EXPECT_GT(model, 1000);

    TempFolder folder;
    const std::string path = folder / "picture.pcx";
    // The file is written from the same camera as the picture in memory, so after decoding both
    // must agree pixel for pixel.
    ASSERT_TRUE(m_view->SavePicture(path.c_str()));
    // Binary mode, so that no byte of the picture is translated as a line ending.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TDibImage decoded;
    ASSERT_TRUE(DecodePcx(bytes, decoded));
    EXPECT_TRUE(SamePixels(decoded, picture));
}

TEST_F(C3DViewTest, TheProjectPictureUsesThePictureCameraAndGivesTheViewItsCameraBack)
{
    AddBox(TPoint3D(0.2, 0.2, 0.2), TPoint3D(0.6, 0.6, 0.6));
    Refresh();
    CViewUndoState before;
    // The view still has its ordinary camera here. No picture hint has been sent, so WritePicture
    // has to bring in the picture camera on its own.
    m_view->SaveViewState(before);
    TempFolder folder;
    const std::string path = folder / "thumb.pcx";
    ASSERT_TRUE(m_view->WritePicture(path.c_str()));
    CViewUndoState after;
    m_view->SaveViewState(after);
    // Checked before the hint below, which changes the view's camera for good.
    EXPECT_DOUBLE_EQ(after.m_dZoomFactor, before.m_dZoomFactor);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(after.m_rotation[i], before.m_rotation[i]);
    // What was written is the picture camera's view.
    m_view->OnUpdate(nullptr, kHintPicture, nullptr);
    TDibImage expected;
    ASSERT_TRUE(m_view->RenderPicture(expected));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TDibImage decoded;
    ASSERT_TRUE(DecodePcx(bytes, decoded));
    EXPECT_TRUE(SamePixels(decoded, expected));
}

TEST_F(C3DViewTest, ShowGridCellsIsTheViewsCommand)
{
    ASSERT_TRUE(m_doc->SetDocumentMode(kModeGrid));
    const bool shown = m_doc->IsShowGridCells();
    // A result of true means the command was taken. Sending it twice flips the setting and flips
    // it back, whatever it was at first.
    EXPECT_TRUE(m_view->OnCmdMsg(32941, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(m_doc->IsShowGridCells(), !shown);
    EXPECT_TRUE(m_view->OnCmdMsg(32941, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(m_doc->IsShowGridCells(), shown);
}

TEST_F(C3DViewTest, RenderToDCOfALargeTargetDrawsAtMostTheCap)
{
    AddBox(TPoint3D(0.2, 0.2, 0.2), TPoint3D(0.6, 0.6, 0.6));
    Refresh();
    // No window stands behind this DC; the target's size and pixel pitch are passed in the call.
    CDC dc;
    // A 4000 x 3000 pixel target of 0.1 mm pixels.
    m_view->RenderToDC(dc, CRect(0, 0, 4000, 3000), 0.1, 0.1);
    EXPECT_GT(m_view->GetLastOffscreenPixels(), 0);
    // Three bytes per pixel. At full size the target would need 36,000,000 bytes, so the drawing
    // has to be reduced.
    EXPECT_LE(m_view->GetLastOffscreenPixels() * 3, C3DView::kMaxOffscreenBytes);
    // The window's own camera and viewports are back.
    CRect client;
    m_view->GetClientRect(&client);
    // The off-screen drawing uses a viewport of its own. If it were left in place, later picks
    // would be projected wrongly.
    EXPECT_EQ(m_view->GetFrameViewport()[2], client.Width());
}

// Writes pictures of awkward sizes and values, decodes them with the reader above and expects the
// same pixels back.
TEST(PcxFileTest, RunsLoneBytesAndOddWidths)
{
    struct TCase
    {
        int width;
        int height;
        // A constant fill makes long runs: 130 equal bytes need at least three, such as 63 + 63 +
        // 4. The gradient changes from pixel to pixel and gives lone bytes.
        std::uint8_t fill; // 0: a gradient
    };
    // 0xC0 and above need a count byte even alone; runs stop at 63; odd widths pad to even.
    const TCase cases[] = {{1, 1, 7}, {3, 2, 0xC5}, {130, 3, 9}, {65, 4, 0}, {250, 250, 255}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.width);
        TDibImage image;
        image.Allocate(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                for (int k = 0; k < 3; ++k)
                    image.PixelFromTop(x, y)[k] =
                        c.fill ? c.fill : static_cast<std::uint8_t>(x * 7 + y * 13 + k * 50);
        const std::string file = WritePcx24(image);
        // Guards the two header bytes read next.
        ASSERT_GE(file.size(), 128u);
        // The line length is rounded up to even: width 65 gives 66, while 130 stays 130.
        EXPECT_EQ(static_cast<unsigned char>(file[66]) | static_cast<unsigned char>(file[67]) << 8,
                  (c.width + 1) & ~1);
        TDibImage decoded;
        ASSERT_TRUE(DecodePcx(file, decoded));
        EXPECT_TRUE(SamePixels(decoded, image));
    }
    // An image without pixels yields no file at all, not a bare header.
    EXPECT_TRUE(WritePcx24(TDibImage()).empty());
}

// ---- The editing modes, clicked on the document ------------------------------------------------

namespace
{
/// The profile lists of the recently used paintings, kept in memory.
class CMemoryPaintingHost : public IMruPaintingHost
{
public:
    // Returned by reference, so the list of paintings edits these vectors in place and nothing
    // reaches a real profile.
    std::vector<CString>& GetPaintingTextures() override { return textures; }
    std::vector<int>& GetPaintingColors() override { return colors; }
    // No texture is ever found, so these tests work without a texture library.
    CTexture* FindLibraryTexture(const CString&) override { return nullptr; }
    void UpdateAll(std::uint64_t) override {}
    bool AddUpdateListener(IUpdateListener*) override { return true; }
    bool RemoveUpdateListener(IUpdateListener*) override { return true; }
    std::vector<CString> textures;
    std::vector<int> colors;
};

/// The application's side of the views as far as the paint modes need it.
class CPaintingViewHost : public IProjViewHost
{
public:
    // Keeps a reference only, so the paintings have to outlive this host.
    explicit CPaintingViewHost(CMruPainting& paintings) : m_paintings(paintings) {}
    CMruPainting* GetMruPainting() const override { return &m_paintings; }

private:
    CMruPainting& m_paintings;
};
} // namespace

class C3DViewModesTest : public C3DViewFixture
{
protected:
    void SetUp() override
    {
        // Comes first, because the block needs the document and the projection needs the view.
        C3DViewFixture::SetUp();
        m_block = AddBox(TPoint3D(0.3, 0.3, 0.3), TPoint3D(0.4, 0.4, 0.4));
        // A look with separate faces. Look() casts to this type and dereferences the result, so a
        // plain look here would break the tests that use it.
        ObjRefHolder<CVisualPropsFaced> look(new CVisualPropsFaced);
        look->SetColor(RGB(10, 10, 10));
        m_block->SetVisualProps(look.Get());
        Refresh();
        // The middle of the block's side at z = 0.7. The block spans 0.3 to 0.7 in each direction.
        m_centre = ClientPointOf(TPoint3D(0.5, 0.5, 0.7));
    }
    void TearDown() override
    {
        // The held keys are part of the host's state, so they are released before the base fixture
        // removes the host.
        m_host.SetMouseKeyFlags(0);
        C3DViewFixture::TearDown();
    }
    // Sets the mode and turns on work by single faces. A test that wants whole objects has to
    // switch that off after this call.
    void SetMode(int mode)
    {
        m_doc->GetViewModeState().SetMode(mode);
        m_doc->GetViewModeState().SetApplyToFace(1);
    }
    /// The pointer over the point, then the idle pass's hover pick.
    void HoverAt(CPoint point)
    {
        CPoint screen = point;
        m_view->ClientToScreen(&screen);
        // The pointer is placed before the idle pass, whose pick reads it from the host.
        m_host.SetCursorScreenPos(screen);
        m_view->HoverEntry(point);
        m_view->OnIdle();
    }
    CVisualPropsFaced& Look() { return *dynamic_cast<CVisualPropsFaced*>(m_block->GetVisualProps()); }

    // The order of these members matters: the paintings refer to their host, the view host to the
    // paintings and the registration to the view host. Destruction runs the other way.
    CMemoryPaintingHost m_paintingHost;
    CMruPainting m_paintings{m_paintingHost};
    CPaintingViewHost m_viewHost{m_paintings};
    TScopedRegistration<IProjViewHost> m_viewHostRegistration{m_viewHost};
    CCompObj* m_block = nullptr;
    CPoint m_centre;
};

TEST_F(C3DViewModesTest, CtrlClickTogglesAndAPlainClickSelects)
{
    SetMode(CViewModeState::kSelect);
    // Selecting must not create undo steps. The index is compared after all four clicks.
    const int undo = m_doc->GetUndo().GetIndex();
    m_host.SetMouseKeyFlags(MK_CONTROL);
    m_view->SelectAtPoint(m_centre);
    EXPECT_NE(m_block->GetFlags() & NODE_SELECTED, 0u);
    // The second Ctrl click on the same spot takes the block out of the selection again.
    m_view->SelectAtPoint(m_centre);
    EXPECT_EQ(m_block->GetFlags() & NODE_SELECTED, 0u);
    m_host.SetMouseKeyFlags(0);
    m_view->SelectAtPoint(m_centre);
    EXPECT_EQ(m_doc->GetCurrentObject(), m_block);
    // Nothing lies under this corner, and a plain click there clears the current object.
    m_view->SelectAtPoint(CPoint(1, 1));
    EXPECT_EQ(m_doc->GetCurrentObject(), nullptr);
    EXPECT_EQ(m_doc->GetUndo().GetIndex(), undo);
}

TEST_F(C3DViewModesTest, AnEnclosureSideWithThePatternSelectsTheEnclosure)
{
    ObjRefHolder<CCompObj> vent = CreateComponent(8, 0);
    // A flat part of no depth, spanning 0.35 to 0.65 in the plane z = 0.95, so its middle can be
    // clicked.
    vent->SetSize(TPoint3D(0.3, 0.3, 0));
    vent->GetTransform().SetTranslation(TPoint3D(0.35, 0.35, 0.95));
    Interior().AddChild(vent.Get());
    Refresh();
    const CPoint at = ClientPointOf(TPoint3D(0.5, 0.5, 0.95));
    SetMode(CViewModeState::kSelect);
    struct TCase
    {
        std::uint32_t flags;
        bool enclosure;
    };
    // The pattern 0x55e0 alone leads to the enclosure. One more bit, 0x200, or a single bit of the
    // pattern, 0x20, leaves the part itself selected.
    const TCase cases[] = {{0x55e0, true}, {0x55e0 | 0x200, false}, {0x20, false}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.flags);
        vent->SetFlags(c.flags);
        // The pick returns the part in all three cases, so the switch to the enclosure is made
        // while selecting.
        ASSERT_EQ(m_view->PickObject(at.x, at.y).node, vent.Get());
        m_view->SelectAtPoint(at);
        EXPECT_EQ(m_doc->GetCurrentObject(),
                  c.enclosure ? static_cast<CNodeObj*>(m_doc->GetPackageRoot()) : vent.Get());
    }
}

TEST_F(C3DViewModesTest, ALockedCurrentObjectStartsNoMove)
{
    SetMode(CViewModeState::kSelect);
    m_view->SelectAtPoint(m_centre);
    ASSERT_EQ(m_doc->GetCurrentObject(), m_block);
    m_block->SetFlags(m_block->GetFlags() | NODE_POS_LOCKED);
    EXPECT_FALSE(m_view->BeginMoveObject(MK_LBUTTON, m_centre));
    // Object, point and button stay the same, so the refusal above can come only from the lock.
    m_block->SetFlags(m_block->GetFlags() & ~NODE_POS_LOCKED);
    ASSERT_TRUE(m_view->BeginMoveObject(MK_LBUTTON, m_centre));
    m_view->EndMoveObject(0);
    EXPECT_FALSE(m_doc->IsManipulating());
}

TEST_F(C3DViewModesTest, TheRaisedFloorKeepsHeightsWhileMoving)
{
    auto* room = dynamic_cast<CRoomSettings*>(m_doc->GetRoomSettings());
    ASSERT_TRUE(room);
    // The block is moved once per setting, and the second round starts where the first one ended.
    for (const int raised : {0, 1})
    {
        SCOPED_TRACE(raised);
        room->RaisedFloor = raised;
        SetMode(CViewModeState::kSelect);
        m_view->SelectAtPoint(m_centre);
        const TPoint3D before = m_block->GetTransform().GetTranslation();
        ASSERT_TRUE(m_view->BeginMoveObject(MK_LBUTTON, m_centre));
        // The pointer moves both sideways and up, so without the raised floor the height changes
        // as well.
        m_view->MoveObject(MK_LBUTTON, CPoint(m_centre.x + 20, m_centre.y - 30));
        m_view->EndMoveObject(1);
        const TPoint3D after = m_block->GetTransform().GetTranslation();
        EXPECT_NE(after.x, before.x);
        if (raised)
        {
            // Compared with the height before the move: x may change, z must not.
            EXPECT_DOUBLE_EQ(after.z, before.z);
        }
        else
        {
            EXPECT_NE(after.z, before.z);
        }
        Refresh();
        // The block has moved, so the next click needs a new point. Adding (0.2, 0.2, 0.4) to its
        // position gives the middle of its upper z side again, after Refresh has drawn the new
        // place.
        m_centre = ClientPointOf(after + TPoint3D(0.2, 0.2, 0.4));
    }
}

TEST_F(C3DViewModesTest, PaintingTheSixthFaceAlikeMergesTheLook)
{
    SetMode(CViewModeState::kPaint);
    m_paintings.AddColor(RGB(0, 200, 0));
    // Five faces differ first: the faces are painted separately.
    Look().SetFaceColor(0, 0, RGB(0, 200, 0));
    // A face number splits into axis and side: face 3 is 3 / 2 = 1 and 3 % 2 = 1, the upper side
    // of y.
    for (int face = 1; face < 6; ++face)
        Look().SetFaceColor(face / 2, face % 2, RGB(0, 200, 0));
    // Makes face 3 the only one that differs, so painting it leaves all six alike.
    Look().SetFaceColor(1, 1, RGB(9, 9, 9));
    ASSERT_TRUE(Look().AsPerFace());
    const int undo = m_doc->GetUndo().GetIndex();
    HoverAt(m_centre);
    ASSERT_EQ(m_view->GetHoverObject(), m_block);
    m_view->SetHover(m_block, 3); // the face of y's upper side, the odd one
    m_view->PaintAtHover(m_centre);
    EXPECT_FALSE(Look().AsPerFace());
    EXPECT_EQ(Look().GetColor(), RGB(0, 200, 0));
    EXPECT_NE(m_block->GetFlags() & NODE_CUSTOM_LOOK, 0u);
    // Painting the face and merging the look together make one undo step.
    EXPECT_EQ(m_doc->GetUndo().GetIndex(), undo + 1);
}

TEST_F(C3DViewModesTest, PickingAColourSwitchesToPaint)
{
    SetMode(CViewModeState::kPickPaint);
    Look().SetColor(RGB(1, 2, 3));
    HoverAt(m_centre);
    ASSERT_EQ(m_view->GetHoverObject(), m_block);
    m_view->PickPaintAtHover(m_centre);
    // Index 0 may be read only if the list has an entry, and the picked colour has to be found
    // there.
    ASSERT_GT(m_paintings.GetCount(), 0);
    EXPECT_FALSE(m_paintings.IsTexture(0));
    EXPECT_EQ(m_paintings.GetColor(0), RGB(1, 2, 3));
    EXPECT_EQ(m_doc->GetViewModeState().GetMode(), CViewModeState::kPaint);
}

TEST_F(C3DViewModesTest, FourTextureTurnsReturnToTheStart)
{
    // One texture object without a picture, shared by both faces. Only its turning is of interest
    // here.
    TObjRef<CTexture> texture{new CTexture};
    Look().SetFaceTexture(0, 0, texture.Get(), 1);
    Look().SetFaceTexture(2, 1, texture.Get(), 2);
    // SetMode also turns on work by single faces, so switching that off has to come after it.
    SetMode(4);
    // Whole objects: no face is hovered, so every textured face turns.
    m_doc->GetViewModeState().SetApplyToFace(0);
    const int undo = m_doc->GetUndo().GetIndex();
    std::vector<int> modes;
    for (int turn = 0; turn < 4; ++turn)
    {
        // Each edit's hint clears the hover; the pointer's next hover pick finds it again.
        HoverAt(m_centre);
        ASSERT_EQ(m_view->GetHoverObject(), m_block);
        ASSERT_EQ(m_view->GetHoverFace(), -1);
        m_view->RotateTextureAtHover(m_centre);
        modes.push_back(Look().GetFaceTextureMode(0, 0));
    }
    // The turn counts modulo 4: from 1 it goes to 2, 3, 0 and back to 1.
    EXPECT_EQ(modes, (std::vector<int>{2, 3, 0, 1}));
    // The other textured face turns along from its own start: 2, 3, 0, 1, 2.
    EXPECT_EQ(Look().GetFaceTextureMode(2, 1), 2);
    EXPECT_FALSE(Look().IsFaceTextured(1, 0));
    // Each turn is an undo step of its own.
    EXPECT_EQ(m_doc->GetUndo().GetIndex(), undo + 4);
}

TEST_F(C3DViewModesTest, MateClicksSetTheAnchorAddAndRemoveMates)
{
    CCompObj* other = AddBox(TPoint3D(0.05, 0.05, 0.05), TPoint3D(0.1, 0.1, 0.1));
    Refresh();
    SetMode(CViewModeState::kMate);
    CMateAnchor& anchor = *m_doc->GetMateAnchor();
    struct TStep
    {
        CNodeObj* node;
        int face;
        CNodeObj* anchorNode;
        int mates;
    };
    // The steps build on each other, and each row gives the state after its click. Clicking a
    // mated face again removes the mate, and clicking the anchor's own face clears the anchor.
    const TStep steps[] = {
        {m_block, 5, m_block, 0}, // the anchor
        {other, 4, m_block, 1},   // a mate
        {other, 4, m_block, 0},   // the mate removed
        {m_block, 5, nullptr, 0}, // the anchor cleared
        {nullptr, 5, nullptr, 0}, // no node: nothing
    };
    for (const TStep& step : steps)
    {
        SCOPED_TRACE(step.face);
        // The hover is set by hand, so faces the camera does not show can be clicked too.
        m_view->SetHover(step.node, step.face);
        m_view->MateAtHover(m_centre);
        EXPECT_EQ(anchor.GetNode(), step.anchorNode);
        EXPECT_EQ(anchor.GetMateCount(), step.mates);
    }
    m_view->SetHover(m_block, 5);
    m_view->MateAtHover(m_centre);
    // Face 5 splits into axis 5 / 2 = 2 and side 5 % 2 = 1.
    EXPECT_EQ(anchor.GetAxis(), 2);
    EXPECT_EQ(anchor.GetSide(), 1);
}

TEST_F(C3DViewModesTest, WithTheMeasureOpenTheViewDrawsItsLineAndPicksVertices)
{
    CRecordingTools tools;
    const TScopedRegistration<IEditToolDialogs> registration(tools);
    CRefPoints& points = *m_doc->GetRefPoints();
    // A segment over the background, clear of the block.
    points.m_measureStart = TPoint3D(0.05, 0.1, 0.9);
    points.m_measureEnd = TPoint3D(0.95, 0.1, 0.9);
    const auto lineCount = [&]
    {
        // Redrawn for each count, so that the pixels and the matrices used to find the points
        // belong to the same frame.
        Refresh();
        const int* viewport = m_view->GetFrameViewport();
        int black = 0;
        // Samples the segment at 0.3, 0.4, 0.5, 0.6 and 0.7 of its length, away from both ends.
        for (int step = 3; step <= 7; ++step)
        {
            const double t = step / 10.0;
            const CPoint p = ClientPointOf(points.m_measureStart * (1 - t) + points.m_measureEnd * t);
            std::uint8_t rgb[3 * 5 * 5] = {};
            glReadPixels(p.x - 2, viewport[3] - p.y - 2, 5, 5, GL_RGB, GL_UNSIGNED_BYTE, rgb);
            for (int i = 0; i < 25; ++i)
                black += rgb[3 * i] == 0 && rgb[3 * i + 1] == 0 && rgb[3 * i + 2] == 0;
        }
        return black;
    };
    // The baseline without the tool: neither the background nor anything else near the segment is
    // pure black.
    EXPECT_EQ(lineCount(), 0);
    m_doc->GetWindows().OpenTool(EEditTool::measure);
    ASSERT_TRUE(m_doc->GetWindows().IsMeasureActive());
    EXPECT_GT(lineCount(), 5);

    // The pointer over a corner of the block shows its vertices; a click there hands the
    // document that vertex for the Measure window.
    SetMode(CViewModeState::kSelect);
    const CPoint corner = ClientPointOf(TPoint3D(0.7, 0.7, 0.7));
    HoverAt(corner);
    HoverAt(corner);
    m_view->SelectAtPoint(corner);
    // Must hold before back() is read, which is undefined for an empty list.
    ASSERT_FALSE(tools.measure.vertices.empty());
    EXPECT_EQ(tools.measure.vertices.back().first, m_block);
    EXPECT_GE(tools.measure.vertices.back().second, 0);

    m_doc->GetWindows().CloseTool(EEditTool::measure);
    EXPECT_FALSE(m_doc->GetWindows().IsMeasureActive());
    // Closing the tool has to remove the line again, although the two measure points are still
    // set.
    EXPECT_EQ(lineCount(), 0);
}
