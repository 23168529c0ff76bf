// The 2-D view in the grid tree with the solver grid cells shown: the draw list paints the
// solver elements that the document's element drawing holds, in place of the components, in
// every side; the transparent-only pass paints none; hidden cells bring the components back.
// It lives beside the element drawing because the 2-D library does not link it.
#include "tests/platform/paint/PaintTestCanvas.h"
#include "tests/views/model2d/C2DViewTestSupport.h"

#include "views/model3d/CSolvElem3DDrawContainer.h"

#include "grid/CGridAndElements.h"

#include "model/props/PropsKindTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace view2d_test;

namespace
{
class C2DViewGridCellsTest : public C2DViewFixture
{
protected:
    /// The draw list's paint in the view's mapping, as the grid tree's passes ask for it.
    std::unique_ptr<PaintTestCanvas> Paint(bool transparentOnly)
    {
        CDrawContext2D ctx = m_view->GetContext();
        auto canvas = std::make_unique<PaintTestCanvas>(kSize, kSize);
        ctx.hdc = &canvas->dc();
        m_view->GetDrawList().Draw(ctx, true, true, transparentOnly);
        return canvas;
    }
    /// The device rectangle of the box's projection, shrunk by `inset` pixels on each side.
    CRect Inside(const TPoint3D& min, const TPoint3D& max, int inset) const
    {
        const CPoint a = Pixel(min);
        const CPoint b = Pixel(max);
        CRect rect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                   std::max(a.y, b.y));
        rect.DeflateRect(inset, inset);
        return rect;
    }
};
} // namespace

TEST_F(C2DViewGridCellsTest, GridTreePaintsTheSolverElementsInPlaceOfTheComponents)
{
    const TPoint3D low(0.2, 0.3, 0.25);
    const TPoint3D high(0.8, 0.7, 0.75);
    AddBox(low, high - low);
    // A monitor probe is a component the solver gets no element for: the components' picture
    // shows it, the elements' picture does not.
    ObjRefHolder<CCompObj> probe = CreateComponent(PROPS_MPO, 9);
    ASSERT_NE(probe.Get(), nullptr);
    const TPoint3D probeAt(0.1, 0.1, 0.1);
    probe->GetTransform().SetTranslation(probeAt);
    Interior().AddChild(probe.Get());
    const int views[] = {0, 1, 2, 3, 4, 5};
    for (const int viewKind : views)
    {
        SCOPED_TRACE(viewKind);
        MakeView(viewKind);
        HideWalls();
        ASSERT_TRUE(m_doc->SetDocumentMode(kModeGrid));
        auto* grids = dynamic_cast<CGridAndElements*>(m_doc->GetGridsPart());
        ASSERT_NE(grids, nullptr);
        ASSERT_NE(grids->GetSolvElems(true), nullptr);
        auto* drawing = dynamic_cast<CSolvElem3DDrawContainer*>(m_doc->GetSolverElementDrawing());
        ASSERT_NE(drawing, nullptr);
        m_view->OnUpdate(nullptr, kHintModeChanged, nullptr);
        const CRect box = Inside(low, high, 0);
        const CRect inside = Inside(low, high, 2);
        const CPoint probePixel = Pixel(probeAt);
        const auto boxShown = [&](const PaintTestCanvas& canvas)
        {
            // Filled inside, background just outside on every side: the box at its place.
            const COLORREF fill = canvas.At(inside.CenterPoint().x, inside.CenterPoint().y);
            EXPECT_NE(fill, canvas.background());
            EXPECT_EQ(canvas.Count(fill, inside), inside.Width() * inside.Height());
            const CPoint outside[] = {{box.left - 3, box.CenterPoint().y},
                                      {box.right + 3, box.CenterPoint().y},
                                      {box.CenterPoint().x, box.top - 3},
                                      {box.CenterPoint().x, box.bottom + 3}};
            for (const CPoint& p : outside)
                EXPECT_EQ(canvas.At(p.x, p.y), canvas.background()) << p.x << "," << p.y;
        };

        // Cells hidden: the components, the probe among them.
        m_doc->SetShowGridCells(false);
        {
            const auto canvas = Paint(false);
            boxShown(*canvas);
            EXPECT_NE(canvas->At(probePixel.x, probePixel.y), canvas->background());
        }
        // Cells shown: the elements, which have none for the probe.
        m_doc->SetShowGridCells(true);
        ASSERT_FALSE(drawing->GetRecords().empty());
        {
            const auto canvas = Paint(false);
            boxShown(*canvas);
            EXPECT_EQ(canvas->At(probePixel.x, probePixel.y), canvas->background());
        }
        // The grid tree's second pass leaves the elements to the first.
        const auto second = Paint(true);
        EXPECT_EQ(second->Count(second->background()), kSize * kSize);
    }
}
