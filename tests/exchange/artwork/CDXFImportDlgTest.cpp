// The artwork import dialog on the headless host: opening DXF drawings and Gerber files (and
// files that give nothing), the layer list and the preview's status, the thickness label,
// Import and Exit with its refusals and results, and the preview's picture with the
// orientation gadget.
#include "exchange/artwork/dialog/CDXFImportDlg.h"

#include "tests/platform/SourceFolder.h"
#include "tests/platform/TempFolder.h"

#include "ui/ResourceBitmaps.h"

#include "foundation/CUnitsTable.h"
#include "foundation/CommandIds.h"

#include "platform/CStringTable.h"
#include "platform/paint/CDC.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Taken from this source file's own folder, so the drawings are found whatever directory the tests
// are started from.
const std::filesystem::path kDialogFixtures = SourceFolderOf(__FILE__) / "dxf";

/// Two flashes of a 2 mm square, 1 mm apart: one polygon set of 3 x 2 mm.
const char* const kGerber = "%FSLAX34Y34*%\n%MOMM*%\n%ADD10R,2X2*%\nD10*\nX0Y0D03*\n"
                            "X10000Y0D03*\nM02*\n";

// Holds what a dialog needs around it: the installed host, the units table and the remembered
// path, both handed over by pointer, and a temporary folder of small input files. A test builds
// its dialog on the stack and drives it through Run. The results are then read from the dialog
// object after the modal run has ended.
class CDXFImportDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
        m_units.SetDefaults();
        // Display lengths in micrometres would not exist: take cm, unit 1.
        ASSERT_TRUE(m_units.GetQuantity(CDXFImportDlg::kLengthQuantity)->SetSelectedIndex(1));
        WriteTextFile(m_folder / "board.gbr", kGerber);
        // A header and an end mark with no drawing between them: well formed, but it yields no
        // layer.
        WriteTextFile(m_folder / "empty.gbr", "%FSLAX34Y34*%\n%MOMM*%\nM02*\n");
        WriteTextFile(m_folder / "notes.txt", "these are no drawings\n");
        // The length 16 counts 3 control bytes, the 12 characters of " binary junk" and the
        // literal's closing zero, so the file also ends in a NUL byte.
        WriteTextFile(m_folder / "broken.dxf", std::string("\x01\x02\x03 binary junk", 16));
    }
    // Runs after a failed assertion too, so the next test does not meet a host that is still
    // installed.
    void TearDown() override { m_host.Uninstall(); }

    /// Runs the dialog modally with `script` inside; answers its result.
    int Run(CDXFImportDlg& dialog, std::function<void(CDXFImportDlg&)> script)
    {
        // The cast is unchecked and holds because the dialog run here is a CDXFImportDlg. The
        // handler refers to the local script, so it is good only until Run returns. An ASSERT that
        // fails inside a script leaves just the script, not the test.
        m_host.OnModal([&](CDialog& d) { script(static_cast<CDXFImportDlg&>(d)); });
        return static_cast<int>(dialog.DoModal());
    }
    static bool ImportEnabled(CDXFImportDlg& d)
    {
        CWnd* button = d.GetDlgItem(ID_TBDXF_IMPORT);
        return button && button->IsWindowEnabled();
    }
    // Reads the combo's own style bit. IsWindowVisible would also depend on whether the parent
    // windows are visible.
    static bool UnitsShown(CDXFImportDlg& d)
    {
        CWnd* combo = d.GetDlgItem(ID_TBDXF_COMBO);
        return combo && (combo->GetStyle() & WS_VISIBLE) != 0;
    }

    CHeadlessHost m_host;
    CUnitsTable m_units;
    TempFolder m_folder;
    CString m_artworkPath;
};
} // namespace

TEST_F(CDXFImportDlgTest, OpeningADrawingListsItsLayersAndPreviewsTheFirst)
{
    CDXFImportDlg dialog(&m_units, &m_artworkPath);
    const CString drawing((kDialogFixtures / "artwork_r2000.dxf").string().c_str());
    Run(dialog,
        [&](CDXFImportDlg& d)
        {
            EXPECT_FALSE(ImportEnabled(d));
            EXPECT_EQ(d.GetStatusText(), "Not Selected");
            d.OpenFile(drawing);
            ASSERT_EQ(d.GetLayerList().GetCount(), 6);
            EXPECT_EQ(d.GetLayerList().GetItem(2)->name, "TOP");
            // Colours are COLORREF values with red in the low byte, so 0x0000FF is pure red.
            EXPECT_EQ(d.GetLayerList().GetItem(2)->colour, 0x0000FFu);
            // The title shows the file name without its folder, although the dialog was given the
            // full path.
            EXPECT_EQ(d.GetWindowText(),
                      "Import Layer from Gerber or DXF file [artwork_r2000.dxf]");
            EXPECT_TRUE(UnitsShown(d));
            // Layer "0" holds nothing: no preview, and Import and Exit is offered.
            EXPECT_TRUE(d.GetView().IsEmpty());
            EXPECT_TRUE(ImportEnabled(d));

            // Layer 2 has entities, unlike layer 0, so the preview must fill from the selection
            // alone, without reopening the file.
            ASSERT_TRUE(CHeadlessHost::Select(d, CDXFImportDlg::IDC_LAYERS, 2));
            EXPECT_FALSE(d.GetView().IsEmpty());
            EXPECT_EQ(d.GetView().GetEntityCount(), 4);
            // The widened box keeps the centre lines' box inside it.
            const TBox2D& box = d.GetView().GetViewBox();
            EXPECT_LE(box.min.x, 0);
            EXPECT_GE(box.max.x, 30);
            // Find returning 0 means the status starts with this text; the bounds after it are
            // left unchecked.
            EXPECT_TRUE(d.GetStatusText().Find("Entities: 4, Bounds: {") == 0) << d.GetStatusText();
            d.EndDialog(IDCANCEL);
        });
    // The path is remembered from opening the file, even though the dialog was cancelled.
    EXPECT_EQ(m_artworkPath, drawing);
}

TEST_F(CDXFImportDlgTest, AGerberFileIsOneLayerInMillimetres)
{
    CDXFImportDlg dialog(&m_units, &m_artworkPath);
    EXPECT_EQ(Run(dialog,
                  [&](CDXFImportDlg& d)
                  {
                      d.OpenFile(CString((m_folder / "board.gbr").c_str()));
                      ASSERT_EQ(d.GetLayerList().GetCount(), 1);
                      EXPECT_EQ(d.GetLayerList().GetItem(0)->name, "Layer 0");
                      EXPECT_EQ(d.GetLayerList().GetItem(0)->colour, 0x505050u);
                      EXPECT_FALSE(UnitsShown(d));
                      // The squares span x from -1 to 1 and from 0 to 2, so they overlap and merge
                      // into a single entity.
                      EXPECT_EQ(d.GetView().GetEntityCount(), 1);
                      CHeadlessHost::Click(d, ID_TBDXF_IMPORT);
                  }),
              IDOK);
    // Unit 0 belongs to the file. It stays apart from the display unit, which SetUp put at 1.
    EXPECT_EQ(dialog.GetUnitIndex(), 0);
    ASSERT_EQ(dialog.GetSelectedCount(), 1);
    // The merged outline is 3 x 2 = 6 square millimetres; two unmerged squares would add up to 8.
    EXPECT_NEAR(dialog.GetSelectedLayer(0)->polygons[0].area, 6.0, 1e-9);
    // An index past the selection gives null, so callers may probe beyond the count.
    EXPECT_EQ(dialog.GetSelectedLayer(1), nullptr);
    EXPECT_EQ(dialog.GetMaterialIndex(), 0);
    // The thickness comes back in metres whatever the display unit: the untouched default is 34
    // micrometres.
    EXPECT_DOUBLE_EQ(dialog.GetThickness(), 3.4e-5);
    EXPECT_EQ(dialog.GetOrientation(), 1);
}

TEST_F(CDXFImportDlgTest, FilesThatGiveNothingLeaveTheListEmptyAndNameThemselves)
{
    // The two missing names are not written by SetUp, so they test a failed open on both the DXF
    // and the Gerber path. The others exist but hold nothing usable.
    for (const char* name : {"missing.dxf", "broken.dxf", "empty.gbr", "notes.txt", "missing.gbr"})
    {
        SCOPED_TRACE(name);
        CDXFImportDlg dialog(&m_units, &m_artworkPath);
        const CString path((m_folder / name).c_str());
        Run(dialog,
            [&](CDXFImportDlg& d)
            {
                // A good file goes first, so the empty list, disabled button and blank preview
                // below prove that the failed open cleared the earlier layer.
                d.OpenFile(CString((m_folder / "board.gbr").c_str()));
                d.OpenFile(path);
                EXPECT_EQ(d.GetLayerList().GetCount(), 0);
                EXPECT_FALSE(ImportEnabled(d));
                EXPECT_TRUE(d.GetView().IsEmpty());
                EXPECT_NE(d.GetStatusText().Find(path), -1) << d.GetStatusText();
                d.EndDialog(IDCANCEL);
            });
    }
}

TEST_F(CDXFImportDlgTest, TheExtensionAloneTellsADrawingFromAGerberFile)
{
    // Letter case is ignored and only the last extension of the file name counts: "dir.dxf/f" has
    // it on a folder and "g.dxf.gbr" ends in another one.
    const std::pair<const char*, bool> cases[] = {
        {"a.dxf", true},  {"B.DXF", true},  {"c.Dxf", true},      {"d.gbr", false},
        {"e.gtl", false}, {"noext", false}, {"dir.dxf/f", false}, {"g.dxf.gbr", false},
    };
    for (const auto& [path, dxf] : cases)
        EXPECT_EQ(CDXFImportDlg::IsDxfPath(CString(path)), dxf) << path;
}

TEST_F(CDXFImportDlgTest, ImportAndExitRefusesWhatItCannotImport)
{
    CDXFImportDlg dialog(&m_units, &m_artworkPath);
    Run(dialog,
        [&](CDXFImportDlg& d)
        {
            d.OpenFile(CString((kDialogFixtures / "artwork_r12.dxf").string().c_str()));
            // Opening the file has already made a layer current, so the zero thickness is the sole
            // reason for this refusal.
            CHeadlessHost::Type(d, CDXFImportDlg::IDC_THICKNESS, "0");
            d.OnImportAndExit();
            ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
            EXPECT_EQ(m_host.GetMessageBoxes()[0].text, "Please enter a number greater than 0");
            // No current layer.
            CHeadlessHost::Type(d, CDXFImportDlg::IDC_THICKNESS, "0.005");
            // Index -1 with FALSE deselects the whole list. The thickness is valid again by now,
            // so the message must be about the layer.
            d.GetLayerList().SetSel(-1, FALSE);
            d.OnImportAndExit();
            ASSERT_EQ(m_host.GetMessageBoxes().size(), 2u);
            EXPECT_EQ(m_host.GetMessageBoxes()[1].text, "Please select Layer first");
            // Two layers, the second material, inverted.
            d.GetLayerList().SetSel(2, TRUE);
            d.GetLayerList().SetSel(3, TRUE);
            ASSERT_TRUE(CHeadlessHost::Select(d, CDXFImportDlg::IDC_MATERIAL, 1));
            CHeadlessHost::Click(d, CDXFImportDlg::IDC_INVERTED);
            // A DXF drawing in inches; the thickness stays in the display unit (cm).
            ASSERT_TRUE(CHeadlessHost::Select(d, ID_TBDXF_COMBO, 4));
            EXPECT_EQ(d.GetDlgItemText(CDXFImportDlg::IDC_THICKNESS_LABEL),
                      "Layer &Thickness (cm)");
            d.OnImportAndExit();
        });
    ASSERT_EQ(dialog.GetSelectedCount(), 2);
    EXPECT_EQ(dialog.GetSelectedLayer(0)->name, "TOP");
    EXPECT_EQ(dialog.GetSelectedLayer(1)->name, "BOTTOM");
    EXPECT_EQ(dialog.GetMaterialIndex(), 1);
    EXPECT_TRUE(dialog.IsInverted());
    EXPECT_EQ(dialog.GetUnitIndex(), 4);
    // 0.005 cm is 5e-5 m. Had the drawing's inches been applied to the thickness, it would be
    // 1.27e-4 m.
    EXPECT_DOUBLE_EQ(dialog.GetThickness(), 5e-5);
}

TEST_F(CDXFImportDlgTest, TheGadgetTurnsFourTimesRoundAndANewLayerStartsAtOne)
{
    CDXFImportDlg dialog(&m_units, &m_artworkPath);
    Run(dialog,
        [&](CDXFImportDlg& d)
        {
            d.OpenFile(CString((kDialogFixtures / "artwork_r12.dxf").string().c_str()));
            CRect client;
            d.GetView().GetClientRect(&client);
            // The gadget's place follows from the client height alone, so TurnAt must be given the
            // same height for this point to hit.
            const CPoint inside = CDXFImportView::GadgetInnerRect(client.Height()).CenterPoint();
            std::vector<int> seen;
            for (int i = 0; i < 4; ++i)
            {
                EXPECT_TRUE(d.GetView().TurnAt(inside, client.Height()));
                seen.push_back(d.GetOrientation());
            }
            // Starting from 1, the turns give 2, 3, 0 and 1, wrapping after 3.
            EXPECT_EQ(seen, (std::vector<int>{2, 3, 0, 1}));
            EXPECT_FALSE(d.GetView().TurnAt(CPoint(client.Width() / 2, 5), client.Height()));
            // Leaves the orientation at 2, so the 1 expected after choosing another layer can only
            // come from a reset.
            d.GetView().TurnAt(inside, client.Height());
            ASSERT_TRUE(CHeadlessHost::Select(d, CDXFImportDlg::IDC_LAYERS, 3));
            EXPECT_EQ(d.GetOrientation(), 1);
            d.EndDialog(IDCANCEL);
        });
}

// ---- The preview's picture ----------------------------------------------------------------

namespace
{
/// Strips of solid colours: axes image k in kAxes[k], letter k in kLetter[k].
constexpr COLORREF kAxes[4] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 200, 0)};
constexpr COLORREF kLetter[3] = {RGB(0, 200, 200), RGB(100, 0, 100), RGB(50, 50, 50)};

// Lays the images side by side in one bitmap, image f starting at x = f * width; four axes images
// of 24 pixels make a strip 96 wide. It returns void because ASSERT_TRUE needs that, and a failure
// leaves only this helper.
void AddSolidStrip(UINT id, const COLORREF* colours, int count, int width, int height)
{
    CBitmap strip;
    ASSERT_TRUE(strip.CreateCompatibleBitmap(nullptr, count * width, height));
    for (int f = 0; f < count; ++f)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                strip.SetPixelColor(f * width + x, y, colours[f]);
    AddResourceBitmap(id, strip);
}
} // namespace

TEST(CDXFImportViewTest, APreviewShowsTheLayerInItsColourInsideTheFrame)
{
    TDXFLayer layer;
    TDXFLine line;
    line.x1 = 0;
    line.y1 = 5;
    line.x2 = 10;
    line.y2 = 5;
    line.width = 2;
    line.endFlags = 3;
    layer.lines.Add(line);
    // These are bare pointers, so the layer is declared before the view and outlives it.
    Array<const IDXFEntity*> entities;
    TBox2D box;
    ASSERT_TRUE(layer.CollectEntities(entities, box));
    CDXFImportView view;
    int orientation = 1;
    view.SetOrientationStore(&orientation);
    // A 140 x 120 client: drawing area (30, 10) - (130, 110) showing (0, 0) - (10, 10).
    view.Show(std::move(entities), TBox2D({0, 0}, {10, 10}), RGB(0, 128, 0));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap picture;
    picture.CreateCompatibleBitmap(nullptr, 140, 120);
    dc.SelectObject(&picture);
    // Rendering takes a size and any device context, so the picture can be checked in a memory
    // bitmap without creating a window.
    view.Render(dc, 140, 120);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 0)); // the frame
    EXPECT_EQ(dc.GetPixel(139, 60), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(80, 60), RGB(0, 128, 0)); // the trace, 10 pixels a unit
    // The trace is 2 units wide around y = 5, which covers pixel rows 50 to 70: row 52 is inside
    // it and row 45 outside.
    EXPECT_EQ(dc.GetPixel(80, 52), RGB(0, 128, 0));
    EXPECT_EQ(dc.GetPixel(80, 45), RGB(255, 255, 255));
    // Column 25 lies left of the drawing area, which begins at 30, so the trace must not reach it.
    EXPECT_EQ(dc.GetPixel(25, 60), RGB(255, 255, 255));

    view.Clear();
    // Draws over the same bitmap, so white here shows that Render repaints the background and not
    // just the entities.
    view.Render(dc, 140, 120);
    EXPECT_EQ(dc.GetPixel(80, 60), RGB(255, 255, 255));
}

TEST(CDXFImportViewTest, TheGadgetShowsTheAxesAndLettersOfEachOrientation)
{
    AddSolidStrip(CDXFImportView::kAxesBitmap, kAxes, 4, 24, 24);
    AddSolidStrip(CDXFImportView::kLettersBitmap, kLetter, 3, 6, 8);
    // The image each orientation shows, and which letter lies on the horizontal arrow.
    struct Case
    {
        int orientation;
        int image;
        int horizontalLetter;
    };
    // The image number is not the orientation: orientation 1 shows image 2, the blue one. The
    // letter on the horizontal arrow alternates between 0 and 1, and the vertical arrow takes the
    // other.
    const Case cases[] = {{0, 0, 0}, {1, 2, 1}, {2, 3, 0}, {3, 1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.orientation);
        CDXFImportView view;
        int orientation = c.orientation;
        view.SetOrientationStore(&orientation);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap picture;
        picture.CreateCompatibleBitmap(nullptr, 140, 120);
        dc.SelectObject(&picture);
        view.Render(dc, 140, 120);
        const CRect inner = CDXFImportView::GadgetInnerRect(120);
        // A corner of the inner rectangle away from both letters shows the axes image.
        const bool right = c.orientation == 0 || c.orientation == 3;
        const bool up = c.orientation == 0 || c.orientation == 1;
        const CPoint axes(right ? inner.left + 1 : inner.right - 2,
                          up ? inner.bottom - 2 : inner.top + 1);
        EXPECT_EQ(dc.GetPixel(axes.x, axes.y), kAxes[c.image]);
        const CPoint centre = inner.CenterPoint();
        // The letters are 6 x 8 pixels and sit at the arrow tips, so the samples lie a few pixels
        // inside the matching edge and 4 past the centre line.
        const int horizontalX = right ? inner.right - 3 : inner.left + 2;
        EXPECT_EQ(dc.GetPixel(horizontalX, centre.y + 4), kLetter[c.horizontalLetter]);
        const int verticalY = up ? inner.top + 3 : inner.bottom - 6;
        EXPECT_EQ(dc.GetPixel(centre.x + 4, verticalY), kLetter[1 - c.horizontalLetter]);
    }
    // Resource bitmaps are registered outside the test, so empty ones replace the strips to keep
    // them from later tests. The checks above are EXPECTs, so a mismatch still reaches this point.
    AddResourceBitmap(CDXFImportView::kAxesBitmap, CBitmap());
    AddResourceBitmap(CDXFImportView::kLettersBitmap, CBitmap());
}
