// The global settings sheet on the headless host, opened through the document's command: the
// fields of all four pages with their refusals, OK and Cancel over the pages that were shown,
// the live sun and its undoing, vacuum and the Flow page, the reset of the initial
// temperatures as one undoable edit, and unit changes while the sheet is open.
#include "dialogs/editing/CGlobalSettingsDlg.h"

#include "dialogs/editing/CGSEnvPage.h"
#include "dialogs/editing/CGSFlowPage.h"
#include "dialogs/editing/CGSHeatPage.h"
#include "dialogs/editing/CGSMediumPage.h"
#include "dialogs/editing/CSettingsCommands.h"
#include "dialogs/editing/GlobalSettingsIds.h"

#include "tests/dialogs/properties/DialogTestSupport.h"
#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/window/CProbeCmdUI.h"

#include "document/CDocUndo.h"
#include "document/CGlobalSettings.h"
#include "document/DocumentParts.h"
#include "document/IGlobalSettingsSheet.h"
#include "foundation/TObjRef.h"
#include "foundation/TQuantityDef.h"
#include "model/props/CModelProps.h"
#include "model/props/IScalarProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"
#include "platform/window/FrameworkCommandIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using namespace gs;

namespace
{
// These values index the pages of the sheet. The same number goes into a page request, GetPage()
// and SetActivePage(), so they must follow the order in which the sheet holds its pages.
constexpr int kEnv = 0;
constexpr int kFluid = 1;
constexpr int kFlow = 2;
constexpr int kHeat = 3;

/// The preprocessed model as the test sets it: its size and its grid regions.
struct TFakeModel
{
    // In metres: with a size of 1.0 the patch limit is 1 when the length unit is m and 1000 when
    // it is mm.
    double size = 1.0;
    // Counts the model's own grid plus one for each local grid, so 1 stands for a model without
    // local grids.
    int regions = 1;
    int htcZones = 0;
};

class CFakePreprocData : public IPreprocModelData
{
public:
    // Keeps a reference and no copy, so a test that changes the factory's model is seen by data
    // objects already created. The model must therefore outlive this object.
    explicit CFakePreprocData(const TFakeModel& model) : m_model(model) {}
    void Rebuild(CNodeObj*) override {}
    void Update() override {}
    int CountConflicts() override { return 0; }
    double GetModelScale() const override { return m_model.size; }
    int GetObjectCount(bool htcOnly) const override
    {
        return htcOnly ? m_model.htcZones : m_model.regions;
    }

private:
    const TFakeModel& m_model;
};

class CFakePreprocFactory : public IPreprocModelDataFactory
{
public:
    std::unique_ptr<IPreprocModelData> Create(CSorvikDoc*) const override
    {
        // Hands out a view of the factory's own `model`; the factory has to live as long as the
        // data it created.
        return std::make_unique<CFakePreprocData>(model);
    }
    TFakeModel model;
};

// Builds a document whose settings sheet is opened by the real command, with a fake preprocessed
// model behind it. Each test changes `settings` or `preproc.model` first, opens the sheet, works
// its controls through the headless host and then compares the settings, the messages and the undo
// records.
class CGlobalSettingsDlgTest : public CDialogTest
{
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        // The last page outlives a sheet, as the next one starts where the previous one closed.
        // Without this reset a test that opens without a page request would depend on the tests
        // run before it.
        CGlobalSettingsDlg::SetLastPage(0);
        for (int q : {kUnitLength, kUnitPressure, kUnitTemperature, kUnitAngle})
            m_savedUnits.push_back(m_units->GetQuantity(q)->GetSelectedIndex());
        // The document has to use the same table that SelectUnit() changes, or the fields would
        // not follow the units a test selects.
        doc.SetUnitsTable(m_units);
        doc.InitNewDocument();
        doc.GetPackageRoot()->SetSize(TPoint3D(1.0, 1.0, 1.0));
        CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
        // The tree holds one block at each of three depths: Top directly in the interior, Middle
        // in Outer, and Deep in Inner inside Outer. The reset of the initial temperatures has to
        // reach all three, which a walk over the direct children alone would not do.
        CGroupObj* outer = Add(interior, new CGroupObj, "Outer");
        CGroupObj* inner = Add(outer, new CGroupObj, "Inner");
        for (auto [parent, name] : {std::pair<CGroupObj*, const char*>{interior, "Top"},
                                   {outer, "Middle"},
                                   {inner, "Deep"}})
        {
            // This holder ends with the loop pass, while the block is still looked up by name
            // later, so the tree has to hold its own reference.
            ObjRefHolder<CCompObj> block = CreateComponent(0, GEOM_BOX);
            block->SetName(name);
            block->SetSize(TPoint3D(0.1, 0.1, 0.1));
            parent->AddChild(block.Get());
        }
        settings = doc.GetGlobalSettingsObject();
        // Building the tree may have marked the document as modified. Clearing the flag here lets
        // a later IsModified() tell what the sheet did.
        doc.SetModifiedFlag(FALSE);
    }
    void TearDown() override
    {
        // A failed ASSERT can leave a test with its sheet still open, so the sheet is closed
        // before the units change and the base class tears down.
        doc.GetWindows().CloseGlobalSettings();
        RestoreUnits();
        CDialogTest::TearDown();
    }
    // Walks the quantities in the same order as SetUp() saved them, because the saved indices are
    // matched by position alone. A quantity added to one list must be added to the other. It can
    // be called repeatedly, since the saved indices stay as they are.
    void RestoreUnits()
    {
        int i = 0;
        for (int q : {kUnitLength, kUnitPressure, kUnitTemperature, kUnitAngle})
            (void)m_units->GetQuantity(q)->SetSelectedIndex(m_savedUnits[i++]);
    }

    // Returns the node in its own type, so that the new group can serve as the parent of the next
    // call.
    template <class T> static T* Add(CGroupObj* parent, T* node, const char* name)
    {
        node->SetName(name);
        parent->AddChild(node);
        return node;
    }

    /// Opens the sheet through the command, on a requested page.
    CGlobalSettingsDlg* Open(int page = -1)
    {
        // The request waits in the document's windows until the command takes it and sets it back
        // to -1. With -1 a new sheet opens on the last page used.
        doc.GetWindows().SetSettingsPageRequest(page);
        // ASSERT cannot be used in a function that returns a value, so callers check the returned
        // pointer themselves.
        EXPECT_TRUE(doc.OnCmdMsg(32868, CN_COMMAND, nullptr, nullptr));
        return Sheet();
    }
    // Asks the document each time and stores nothing, so a null result is how the tests see that
    // the sheet has closed. The cast relies on the registered opener creating this type of sheet.
    CGlobalSettingsDlg* Sheet() const
    {
        return static_cast<CGlobalSettingsDlg*>(doc.GetWindows().GetGlobalSettingsDlg());
    }
    // Dereferences the sheet, so it may be called only while one is open. It also reaches pages
    // that have not been shown yet.
    CGSPageBase& Page(int index) const { return *static_cast<CGSPageBase*>(Sheet()->GetPage(index)); }
    // A failing ASSERT leaves this helper and not the test that called it; the test goes on with
    // the page that was active.
    void Show(int page) { ASSERT_TRUE(Sheet()->SetActivePage(page)); }
    void Press(int button) { CHeadlessHost::Click(*Sheet(), button); }
    // Looks the unit up by its name, so the cases do not depend on the order of the units in the
    // table. An unknown name fails the test instead of leaving the old unit selected unnoticed.
    void SelectUnit(int quantity, const char* name)
    {
        TQuantityDef* q = m_units->GetQuantity(quantity);
        for (int i = 0; i < q->GetUnitCount(); ++i)
            if (q->GetUnit(i)->GetName() == name)
            {
                ASSERT_TRUE(q->SetSelectedIndex(i));
                return;
            }
        FAIL() << name;
    }
    // Gives -1.0 when the node, its component or its temperature property is missing. No
    // temperature in kelvin can be negative, so the value cannot be taken for a real one.
    double InitialTemperature(const char* name) const
    {
        CNodeObj* node = Find(doc.GetPackageRoot(), name);
        TObjRef<IScalarProp> t;
        if (!node || !node->AsCompObj() || !node->AsCompObj()->GetProps()->GetTemperatureProp(t) ||
            !t)
            return -1.0;
        return t->Get();
    }
    // Searches depth first and returns the first node of that name, so names in the test tree
    // should be unique. A node that is no group ends its branch, because the loop condition tests
    // `group` first.
    static CNodeObj* Find(CNodeObj* root, const char* name)
    {
        if (!root)
            return nullptr;
        if (root->GetName() == name)
            return root;
        auto* group = dynamic_cast<CGroupObj*>(root);
        for (int i = 0; group && i < group->GetChildCount(); ++i)
            if (CNodeObj* found = Find(group->GetChild(i), name))
                return found;
        return nullptr;
    }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so each host exists before its registration and outlives it, and `doc` comes after
    // all of them so that it goes while its services are still registered.
    CFakePreprocFactory preproc;
    TScopedRegistration<const IPreprocModelDataFactory> preprocRegistration{preproc};
    CFakeDocumentHost docHost;
    TScopedRegistration<IDocumentHost> docRegistration{docHost};
    CFolderUndoHost undoHost;
    TScopedRegistration<const IUndoHost> undoRegistration{undoHost};
    CGlobalSettingsOpener opener;
    TScopedRegistration<IGlobalSettingsSheet> sheetRegistration{opener};
    CSettingsCommands commands;
    CDocCommandSetScope commandsScope{EDocFeature::settings, commands};
    CQuietDoc doc;
    // Points into the document and owns nothing. Fetch it again after an undo.
    CGlobalSettings* settings = nullptr;
    std::vector<int> m_savedUnits;
};

/// Paints one item of the radiation list as the toolkit would ask for it, and counts the
/// pixels in the grey-text and in the window-text colour.
std::pair<int, int> PaintRadiationItem(CWnd& page, int index)
{
    // Declared before the device context so that it is destroyed after it: a bitmap should not be
    // deleted while it is still selected into one.
    CBitmap bitmap;
    CDC dc;
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 120, 20));
    dc.SelectObject(&bitmap);
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = IDC_RADIATION;
    item.itemID = static_cast<UINT>(index);
    item.pDC = &dc;
    item.rcItem = CRect(0, 0, 120, 20);
    // An owner-drawn control has its items painted by its parent, so the message goes to the page
    // and the control is named by its identifier.
    page.SendMessage(WM_DRAWITEM, IDC_RADIATION, reinterpret_cast<LPARAM>(&item));
    int grey = 0;
    int black = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 120; ++x)
        {
            const COLORREF pixel = dc.GetPixel(x, y);
            // The comparison adds 1 for an exact match, so a pixel blended with the background
            // counts for neither colour.
            grey += pixel == GetSysColor(COLOR_GRAYTEXT);
            black += pixel == GetSysColor(COLOR_WINDOWTEXT);
        }
    return {grey, black};
}

// The wording tells whether the limit itself is allowed: a pressure of 0 is refused with "greater
// than 0", an angle of 91 with "less than or equal to 90". LimitMessage() puts the limit in place
// of %g.
const char* const kGreaterOrEqual = "Please enter a number greater than or equal to %g.";
const char* const kGreater = "Please enter a number greater than %g.";
const char* const kLessOrEqual = "Please enter a number less than or equal to %g.";
const char* const kLess = "Please enter a number less than %g.";
} // namespace

TEST_F(CGlobalSettingsDlgTest, RefusedFieldsKeepTheSheetWithTheLimitInDisplayUnits)
{
    struct TCase
    {
        const char* name;
        int page;
        /// Clicks and selections on the page before the text is typed.
        std::function<void(CWnd&)> prepare;
        int id;
        const char* text;
        /// The expected message: a format with its limit, or a text as it stands.
        const char* format;
        // Given in the unit the field shows, not in the stored one. It is not used when `format`
        // has no %g.
        double limit;
        // Selected before the sheet opens; an empty list keeps the units the test started with.
        std::vector<std::pair<int, const char*>> units;
    };
    auto turbulent = [](int model)
    {
        // Captures the model by value, because the returned function runs long after turbulent()
        // has returned.
        return [model](CWnd& p)
        {
            CHeadlessHost::Click(p, IDC_TURBULENT);
            CHeadlessHost::Select(p, IDC_MODEL, model);
        };
    };
    // Shift+Ctrl+H goes to the window with the focus, so a control of the page takes the focus
    // first. The flags are cleared afterwards, or the clicks and keys that follow would still
    // carry both modifiers.
    auto expert = [this](CWnd& p)
    {
        EXPECT_TRUE(CHeadlessHost::Focus(p, IDC_NO_FLOW));
        m_host.SetMouseKeyFlags(MK_SHIFT | MK_CONTROL);
        m_host.KeyDown('H');
        m_host.SetMouseKeyFlags(0);
    };
    auto solar = [](CWnd& p) { CHeadlessHost::Click(p, IDC_SOLAR); };
    auto nothing = [](CWnd&) {};
    // The paired rows enter the same limit in two units. Absolute zero is 0 in K and -273.15 in C;
    // the model size of 1 m limits the interior patch to 1000 in mm and to 1 in m; the highest
    // elevation is 90 in degrees and pi/2 in radians.
    const TCase cases[] = {
        {"temperature below 0 K", kEnv, nothing, IDC_TEMPERATURE, "-1", kGreaterOrEqual, 0, {}},
        {"temperature in C", kEnv, nothing, IDC_TEMPERATURE, "-300", kGreaterOrEqual, -273.15,
         {{kUnitTemperature, "C"}}},
        {"temperature not an expression", kEnv, nothing, IDC_TEMPERATURE, "1+", 
         "Please enter a valid expression", 0, {}},
        {"pressure 0", kEnv, nothing, IDC_PRESSURE, "0", kGreater, 0, {}},
        {"gravity not an expression", kEnv, nothing, IDC_GY, "g", "Please enter a valid expression",
         0, {}},
        {"molar mass 0", kFluid, nothing, IDC_MOLAR_MASS, "0", kGreater, 0, {}},
        {"humidity above 100", kFluid, nothing, IDC_HUMIDITY, "101", kLessOrEqual, 100, {}},
        {"collision diameter not a number", kFluid, nothing, IDC_COLLISION_DIAMETER, "x",
         "Please enter a number.", 0, {}},
        {"differential level 1", kFlow, turbulent(CGSFlowPage::kDifferential), IDC_LEVEL, "1",
         kLess, 1, {}},
        {"differential level below 0", kFlow, turbulent(CGSFlowPage::kDifferential), IDC_LEVEL,
         "-0.5", kGreaterOrEqual, 0, {}},
        {"kinematic level below 0", kFlow, turbulent(CGSFlowPage::kEddyViscosity), IDC_LEVEL,
         "-1", kGreaterOrEqual, 0, {}},
        {"constant C below 0.1", kFlow, turbulent(CGSFlowPage::kAlgebraic), IDC_CONSTANT_C, "0.05",
         kGreaterOrEqual, 0.1, {}},
        {"constant C above 0.26", kFlow, turbulent(CGSFlowPage::kAlgebraic), IDC_CONSTANT_C, "0.3",
         kLessOrEqual, 0.26, {}},
        {"Prandtl number 0 with laminar flow", kFlow, expert, IDC_PRANDTL, "0", kGreater, 0, {}},
        {"interior patch beyond the model (mm)", kHeat, nothing, IDC_INTERIOR_PATCH, "2000",
         kLessOrEqual, 1000, {}},
        {"interior patch beyond the model (m)", kHeat, nothing, IDC_INTERIOR_PATCH, "2",
         kLessOrEqual, 1, {{kUnitLength, "m"}}},
        {"enclosure patch 0", kHeat, nothing, IDC_ENCLOSURE_PATCH, "0", kGreater, 0, {}},
        {"percentage above 100", kHeat, nothing, IDC_MIN_PERCENT, "101", kLessOrEqual, 100, {}},
        {"elevation above 90 deg", kHeat, solar, IDC_ELEVATION, "91", kLessOrEqual, 90, {}},
        {"elevation above pi/2 rad", kHeat, solar, IDC_ELEVATION, "2", kLessOrEqual,
         std::numbers::pi / 2, {{kUnitAngle, "rad"}}},
        {"azimuth below -180", kHeat, solar, IDC_AZIMUTH, "-181", kGreaterOrEqual, -180, {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const auto& [quantity, unit] : c.units)
            SelectUnit(quantity, unit);
        // The patch size fields are enabled for the advanced radiation model only, so it is
        // switched on for all cases, before the sheet reads the settings.
        settings->nRadiationModel = 1;
        settings->bEnableRadiation = 1;
        // Taken before the sheet opens, so that the comparison after Cancel also covers anything
        // the page changes while it is being prepared.
        const CGlobalSettings before(*settings);
        ASSERT_NE(Open(c.page), nullptr);
        CGSPageBase& page = Page(c.page);
        EXPECT_EQ(Sheet()->GetActivePage(), &page);
        c.prepare(page);
        // The gas fields are children of a panel inside the medium page, so a lookup by identifier
        // has to start at that panel.
        CWnd& target = c.page == kFluid ? static_cast<CWnd&>(Sheet()->GetMediumPage().GetGasPanel())
                                        : static_cast<CWnd&>(page);
        ASSERT_TRUE(CHeadlessHost::Type(target, c.id, c.text));
        // Drops whatever was reported while preparing and typing, so that the list below holds
        // just the messages caused by OK.
        m_host.ClearMessageBoxes();
        Press(IDOK);
        ASSERT_NE(Sheet(), nullptr) << "the sheet closed";
        const std::string expected =
            std::string(c.format).find("%g") != std::string::npos ? LimitMessage(c.format, c.limit)
                                                                   : c.format;
        EXPECT_EQ(Messages(), std::vector<std::string>{expected});
        // The focus goes to the refused field, so the user can correct it at once.
        EXPECT_EQ(CWnd::GetFocus(), target.GetDlgItem(c.id));
        // Cancel has to close the sheet although the field still holds text that OK refused.
        Press(IDCANCEL);
        EXPECT_EQ(Sheet(), nullptr);
        EXPECT_TRUE(settings->IsEqual(before));
        // Otherwise the units of this case would carry over into the next one, whose limits are
        // written for the default units.
        RestoreUnits();
    }
}

TEST_F(CGlobalSettingsDlgTest, OkStoresEveryShownPageOnceAndAPageNeverShownNothing)
{
    // Each row: the pages shown before OK (the last one active) and which fields then change.
    struct TCase
    {
        const char* name;
        std::vector<int> shown;
        // One flag for each page, telling whether its typed change is expected in the settings.
        // The environment flag is set in all rows, because the sheet opens on that page.
        bool env, fluid, flow, heat;
    };
    const TCase cases[] = {
        {"environment only", {kEnv}, true, false, false, false},
        {"flow, OK from the flow page", {kEnv, kFlow}, true, false, true, false},
        {"all, OK from the heat page", {kEnv, kFluid, kFlow, kHeat}, true, true, true, true},
        {"fluid then back to environment", {kFluid, kEnv}, true, true, false, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        *settings = CGlobalSettings(&doc);
        // The settings were just reset, so each row starts from the defaults and not from what the
        // previous OK stored.
        const CGlobalSettings before(*settings);
        ASSERT_NE(Open(kEnv), nullptr);
        // One change per page, typed while the page is shown.
        for (int page : c.shown)
        {
            Show(page);
            CGSPageBase& p = Page(page);
            if (page == kEnv)
                CHeadlessHost::Type(p, IDC_GX, "1.5");
            else if (page == kFluid)
                CHeadlessHost::Type(Sheet()->GetMediumPage().GetGasPanel(), IDC_MOLAR_MASS, "4");
            else if (page == kFlow)
                CHeadlessHost::Click(p, IDC_LAMINAR);
            else
            {
                // The sun has to be switched on before the flux can be typed.
                CHeadlessHost::Click(p, IDC_SOLAR);
                EXPECT_TRUE(CHeadlessHost::Type(p, IDC_FLUX, "500"));
            }
        }
        m_host.ClearMessageBoxes();
        Press(IDOK);
        EXPECT_EQ(Sheet(), nullptr);
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(settings->fGVector0, c.env ? 1.5 : before.fGVector0);
        EXPECT_EQ(settings->Gas_fMolecularMass, c.fluid ? 4.0 : before.Gas_fMolecularMass);
        // 0 is the mode that the laminar button stores.
        EXPECT_EQ(settings->nFlowMode, c.flow ? 0 : before.nFlowMode);
        EXPECT_EQ(settings->fSolarHeatFlux, c.heat ? 500.0 : before.fSolarHeatFlux);
        EXPECT_TRUE(doc.IsModified());
        // Closing by OK must end the object edit, or the document would go on treating the sheet
        // as open.
        EXPECT_FALSE(doc.IsObjectEditOpen());
    }
}

TEST_F(CGlobalSettingsDlgTest, CancelLeavesTheSettingsAndTakesTheLiveSunBack)
{
    settings->bSolarEnabled = 1;
    settings->SolarAlpha = 0.5;
    settings->SolarBeta = 0.25;
    // A north direction that is no axis: it must come back as it was, not as an axis.
    settings->fNVector0 = 0.6;
    // 0.6 and 0.8 make a vector of length 1 (0.36 + 0.64) that lies between two axes.
    settings->fNVector1 = 0.0;
    settings->fNVector2 = 0.8;
    settings->fAltitude = 0.0;
    settings->fPressure = 101325.0;
    // The sun vector is derived from the angles and the north direction, so it is recomputed after
    // they are set. A stale vector would make the comparison after Cancel meaningless.
    settings->UpdateSolarVector();
    const CGlobalSettings before(*settings);
    TPoint3D sunBefore;
    before.GetSolarVector(sunBefore);

    ASSERT_NE(Open(kEnv), nullptr);
    CGSPageBase& env = Page(kEnv);
    CHeadlessHost::Click(env, IDC_BY_ALTITUDE);
    CHeadlessHost::Type(env, IDC_ALTITUDE, "3000000");
    // Typing the altitude shows the pressure at once, but the settings wait for OK.
    EXPECT_NE(env.GetDlgItemText(IDC_PRESSURE), "101325");
    // Unlike the sun on the heat page, the environment fields are kept in the page until OK.
    EXPECT_EQ(settings->fAltitude, 0.0);
    EXPECT_EQ(settings->fPressure, 101325.0);
    Show(kHeat);
    CGSPageBase& heat = Page(kHeat);
    // -1 means that no entry is selected, since none of the listed axes matches this direction.
    EXPECT_EQ(heat.SendDlgItemMessage(IDC_NORTH, CB_GETCURSEL), -1);
    ASSERT_TRUE(CHeadlessHost::Slide(heat, IDC_ELEVATION_SLIDER, 60));
    EXPECT_EQ(heat.GetDlgItemText(IDC_ELEVATION), "60");
    // The slider writes to the settings at once: 60 degrees are pi/3 rad.
    EXPECT_NEAR(settings->SolarAlpha, std::numbers::pi / 3, 1e-12);
    ASSERT_TRUE(CHeadlessHost::Select(heat, IDC_NORTH, 2));
    EXPECT_EQ(settings->fNVector1, 1.0);
    TPoint3D sunLive;
    settings->GetSolarVector(sunLive);
    EXPECT_FALSE(sunLive == sunBefore);

    Press(IDCANCEL);
    EXPECT_EQ(Sheet(), nullptr);
    // The angles, the north direction and the vector derived from them must all come back; the
    // vector is compared separately below.
    EXPECT_TRUE(settings->IsEqual(before));
    TPoint3D sunAfter;
    settings->GetSolarVector(sunAfter);
    EXPECT_TRUE(sunAfter == sunBefore);
    // Cancel still counts as a change of the document.
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(CGlobalSettingsDlgTest, VacuumSwitchesTheFlowPageOff)
{
    settings->bEnableFlow = 1;
    // Turbulent flow, so that the model and level fields have a reason to be enabled before vacuum
    // is chosen.
    settings->nFlowMode = 1;
    ASSERT_NE(Open(kFluid), nullptr);
    CGSPageBase& fluid = Page(kFluid);
    // The Flow page has not been shown yet, still its controls must follow a click on the fluid
    // page.
    CGSPageBase& flow = Page(kFlow);
    CHeadlessHost::Click(fluid, IDC_VACUUM);
    for (int id : {IDC_NO_FLOW, IDC_LAMINAR, IDC_TURBULENT, IDC_MODEL, IDC_LEVEL})
        EXPECT_FALSE(flow.GetDlgItem(id)->IsWindowEnabled()) << id;
    CHeadlessHost::Click(fluid, IDC_GAS);
    EXPECT_TRUE(flow.GetDlgItem(IDC_TURBULENT)->IsWindowEnabled());
    CHeadlessHost::Click(fluid, IDC_VACUUM);
    // The Flow page shows turbulent flow, yet vacuum stores no flow.
    Show(kFlow);
    Press(IDOK);
    EXPECT_EQ(Sheet(), nullptr);
    EXPECT_EQ(settings->nMediumType, CGlobalSettings::kVacuum);
    // The page was shown, so OK does store it; the medium then overrules the flow chosen there.
    EXPECT_EQ(settings->bEnableFlow, 0);
}

TEST_F(CGlobalSettingsDlgTest, HiddenGasPanelStillValidatesForWater)
{
    ASSERT_NE(Open(kFluid), nullptr);
    CGSMediumPage& fluid = Sheet()->GetMediumPage();
    // The molar mass must be greater than 0. The bad value is typed while gas is chosen and stays
    // in the panel when water hides it.
    CHeadlessHost::Type(fluid.GetGasPanel(), IDC_MOLAR_MASS, "-2");
    CHeadlessHost::Click(fluid, IDC_WATER);
    EXPECT_FALSE(fluid.GetGasPanel().IsWindowVisible());
    Press(IDOK);
    EXPECT_NE(Sheet(), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{LimitMessage(kGreater, 0)});
}

TEST_F(CGlobalSettingsDlgTest, TurbulenceCodesWithoutAnEntryShowTheirFamilyAndSurviveOk)
{
    // Stored code, the list entry shown, the code after OK without and with a new choice.
    struct TCase
    {
        int stored;
        int shown;
        int kept;
    };
    // Codes 4 and 5 share one list entry. Writing back the code of the shown entry on OK would
    // therefore turn one of them into the other, so the stored code has to be kept until the user
    // picks an entry.
    for (const TCase& c : {TCase{2, CGSFlowPage::kEddyViscosity, 2},
                           TCase{4, CGSFlowPage::kSpalartAllmaras, 4},
                           TCase{5, CGSFlowPage::kSpalartAllmaras, 5}})
    {
        SCOPED_TRACE(c.stored);
        for (bool choose : {false, true})
        {
            // Set again for each pass, because the pass with a new choice leaves code 1 behind.
            settings->bEnableFlow = 1;
            settings->nFlowMode = 1;
            settings->nTurbModel = c.stored;
            ASSERT_NE(Open(kFlow), nullptr);
            CGSPageBase& flow = Page(kFlow);
            EXPECT_EQ(flow.SendDlgItemMessage(IDC_MODEL, CB_GETCURSEL), c.shown);
            if (choose)
                CHeadlessHost::Select(flow, IDC_MODEL, CGSFlowPage::kDifferential);
            Press(IDOK);
            ASSERT_EQ(Sheet(), nullptr);
            EXPECT_EQ(settings->nTurbModel, choose ? 1 : c.kept);
        }
    }
}

TEST_F(CGlobalSettingsDlgTest, OkIsOneUndoStepBackToTheSettingsAsTheSheetFoundThem)
{
    settings->bSolarEnabled = 1;
    // Whole degrees, so that the fields give back what they showed.
    settings->SolarAlpha = 30 * std::numbers::pi / 180;
    settings->UpdateSolarVector();
    // The first OK settles what the settings derive from the model (the length scale).
    ASSERT_NE(Open(kEnv), nullptr);
    Press(IDOK);
    const CGlobalSettings before(*settings);
    // Counted after that first OK, which may have added a record of its own.
    const int records = doc.GetUndo().GetRecordCount();

    // OK without a change leaves no step; Cancel none either.
    for (const int button : {IDOK, IDCANCEL})
    {
        ASSERT_NE(Open(kEnv), nullptr);
        Press(button);
        EXPECT_EQ(doc.GetUndo().GetRecordCount(), records) << button;
    }

    // A typed field and the sun moved live on another page: one step, and Undo is offered
    // as soon as the sheet is gone.
    ASSERT_NE(Open(kEnv), nullptr);
    CHeadlessHost::Type(Page(kEnv), IDC_GX, "1.5");
    Show(kHeat);
    // This changes the settings before OK is pressed, so the undo step has to start from the state
    // at opening and not from the state at OK.
    ASSERT_TRUE(CHeadlessHost::Slide(Page(kHeat), IDC_ELEVATION_SLIDER, 60));
    EXPECT_FALSE(ProbeCommand(doc, ID_EDIT_UNDO).m_enabled) << "no undo while the sheet edits";
    Press(IDOK);
    ASSERT_EQ(Sheet(), nullptr);
    EXPECT_EQ(settings->fGVector0, 1.5);
    // Moving the elevation slider must leave the azimuth exactly as it was, without a round trip
    // through its text field.
    EXPECT_EQ(settings->SolarBeta, before.SolarBeta);
    EXPECT_NEAR(settings->SolarAlpha, std::numbers::pi / 3, 1e-12);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    EXPECT_TRUE(ProbeCommand(doc, ID_EDIT_UNDO).m_enabled) << "Undo is offered at once";

    doc.GetUndo().OnEditUndo();
    // Fetched again rather than trusting that the document still holds the same object after the
    // undo.
    settings = doc.GetGlobalSettingsObject();
    EXPECT_TRUE(settings->IsEqual(before)) << "the sun as it was before the live change too";
}

TEST_F(CGlobalSettingsDlgTest, ResetQuestionSetsInitialTemperaturesInOneUndoableEdit)
{
    // Also the initial temperature of the three blocks, as the last loop of the test expects them
    // back at this value.
    const double old = settings->fTemperature;
    ASSERT_NE(Open(kEnv), nullptr);
    CGSPageBase& env = Page(kEnv);
    // A change of at most 0.001 K asks nothing.
    CHeadlessHost::Type(env, IDC_TEMPERATURE, FormatString("%.6f", old + 0.0005));
    m_host.ClearMessageBoxes();
    Show(kFluid);
    EXPECT_TRUE(Messages().empty());
    // No: asked again the next time the page is left.
    Show(kEnv);
    // Well above the threshold of 0.001 K, so leaving the page raises the question.
    CHeadlessHost::Type(env, IDC_TEMPERATURE, "350");
    m_host.AnswerMessageBox(IDNO);
    Show(kFluid);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_NE(InitialTemperature("Deep"), 350.0);
    Show(kEnv);
    // Cancel keeps the page.
    m_host.AnswerMessageBox(IDCANCEL);
    // The answer Cancel makes the page change itself fail, hence a direct call instead of Show(),
    // which expects success.
    EXPECT_FALSE(Sheet()->SetActivePage(kFluid));
    EXPECT_EQ(Sheet()->GetActivePage(), &env);
    m_host.AnswerMessageBox(IDYES);
    Show(kFluid);
    // One question each for No, Cancel and Yes, counted since the list was cleared above.
    EXPECT_EQ(Messages().size(), 3u);
    for (const char* name : {"Top", "Middle", "Deep"})
        EXPECT_EQ(InitialTemperature(name), 350.0) << name;
    // Yes stores the new temperature right away, without waiting for OK.
    EXPECT_EQ(settings->fTemperature, 350.0);
    // The baseline moved: leaving again asks nothing.
    Show(kEnv);
    Show(kFluid);
    EXPECT_EQ(Messages().size(), 3u);
    // Undo is not offered while the sheet is open, so it is closed first. A single undo then has
    // to bring back all three blocks.
    Press(IDCANCEL);
    doc.GetUndo().OnEditUndo();
    for (const char* name : {"Top", "Middle", "Deep"})
        EXPECT_EQ(InitialTemperature(name), old) << name;
}

TEST_F(CGlobalSettingsDlgTest, UnitChangeKeepsTypedValues)
{
    ASSERT_NE(Open(kEnv), nullptr);
    CGSPageBase& env = Page(kEnv);
    CHeadlessHost::Type(env, IDC_TEMPERATURE, "300");
    CHeadlessHost::Type(env, IDC_GX, "2");
    Show(kHeat);
    CGSPageBase& heat = Page(kHeat);
    CHeadlessHost::Click(heat, IDC_SOLAR);
    EXPECT_TRUE(CHeadlessHost::Type(heat, IDC_FLUX, "700"));
    // The three calls must stay in this order. The typed text has to be read while the old unit
    // still applies; after the switch "300" would count as 300 C. OnUnitsChanged() then writes the
    // values in the new unit, here 300 - 273.15 = 26.85.
    Sheet()->OnUnitsChanging();
    SelectTemperatureUnit(1);
    Sheet()->OnUnitsChanged();
    // The environment page is not the active one here, yet its fields are converted as well.
    EXPECT_EQ(env.GetDlgItemText(IDC_TEMPERATURE), "26.85");
    EXPECT_EQ(env.GetDlgItemText(IDC_GX), "2");
    EXPECT_EQ(heat.GetDlgItemText(IDC_FLUX), "700");
    Press(IDOK);
    // The value went from K to C and back, so the last bits may differ; the flux kept its unit and
    // is compared exactly.
    EXPECT_DOUBLE_EQ(settings->fTemperature, 300.0);
    EXPECT_EQ(settings->fSolarHeatFlux, 700.0);
}

TEST_F(CGlobalSettingsDlgTest, CommandActivatesTheOpenSheetOnTheRequestedPage)
{
    EXPECT_TRUE(ProbeCommand(doc, 32868).m_enabled);
    CGlobalSettingsDlg* first = Open();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(doc.IsObjectEditOpen());
    EXPECT_EQ(first->GetActiveIndex(), 0);
    // A second command brings the open sheet forward and changes its page; it must not create
    // another one.
    EXPECT_EQ(Open(kHeat), first);
    EXPECT_EQ(first->GetActiveIndex(), kHeat);
    // The request has been used up, so it cannot affect a later opening.
    EXPECT_EQ(doc.GetWindows().GetSettingsPageRequest(), -1);
    EXPECT_EQ(docHost.counts[32868], 2);
    Press(IDCANCEL);
    // The next sheet starts where the last one closed.
    CGlobalSettingsDlg* second = Open();
    ASSERT_NE(second, nullptr);
    // The page is remembered even though the first sheet was closed by Cancel.
    EXPECT_EQ(second->GetActiveIndex(), kHeat);
    // Closing the document closes the sheet and frees Properties again.
    doc.GetWindows().CloseGlobalSettings();
    EXPECT_EQ(Sheet(), nullptr);
    EXPECT_FALSE(doc.IsObjectEditOpen());
}

TEST_F(CGlobalSettingsDlgTest, ExpertKeyTogglesTheLengthScaleRow)
{
    ASSERT_NE(Open(kEnv), nullptr);
    CGSPageBase& env = Page(kEnv);
    EXPECT_FALSE(env.GetDlgItem(IDC_LENGTH_SCALE)->IsWindowVisible());
    // The first press shows the row and the second hides it again.
    for (bool shown : {true, false})
    {
        CHeadlessHost::Focus(env, IDC_TEMPERATURE);
        m_host.SetMouseKeyFlags(MK_SHIFT | MK_CONTROL);
        EXPECT_TRUE(m_host.KeyDown('H'));
        m_host.SetMouseKeyFlags(0);
        EXPECT_EQ(env.GetDlgItem(IDC_LENGTH_SCALE)->IsWindowVisible() != FALSE, shown);
    }
}

TEST_F(CGlobalSettingsDlgTest, FastRadiationIsRefusedWhereLocalGridsForbidIt)
{
    // Grid regions (the model's grid and one per local grid) and the heat-transfer-coefficient
    // zones among the local grids: "Fast" is offered unless there are local grids that are
    // not exactly all-but-one such zones.
    struct TCase
    {
        int regions;
        int htcZones;
        bool refused;
    };
    // One region is the model's own grid. {3, 1} has two local grids and one zone, which is all
    // but one, so "Fast" is allowed; {3, 0} has two and no zone and is refused. {4, 1} has three
    // local grids, needs two zones and has one.
    const TCase cases[] = {{1, 0, false}, {2, 0, false}, {3, 1, false},
                           {3, 0, true},  {4, 1, true},  {4, 2, false}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(FormatString("%d regions, %d zones", c.regions, c.htcZones).str());
        // Set before the sheet opens, so that the heat page finds these counts from the start.
        preproc.model.regions = c.regions;
        preproc.model.htcZones = c.htcZones;
        settings->bEnableHeatTransfer = 1;
        settings->bEnableRadiation = 1;
        settings->nRadiationModel = 1;
        ASSERT_NE(Open(kHeat), nullptr);
        CGSHeatPage& heat = Sheet()->GetHeatPage();
        EXPECT_EQ(heat.IsFastUnavailable(), c.refused);
        // The list paints "Fast" in grey text exactly when it is refused.
        const auto [grey, black] = PaintRadiationItem(heat, CGSHeatPage::kFast);
        EXPECT_EQ(grey > 0, c.refused);
        EXPECT_EQ(black > 0, !c.refused);
        CHeadlessHost::Select(heat, IDC_RADIATION, CGSHeatPage::kFast);
        // Read back from the list, because a refused choice falls back to the advanced entry.
        const int shown = static_cast<int>(heat.SendDlgItemMessage(IDC_RADIATION, CB_GETCURSEL));
        EXPECT_EQ(shown, c.refused ? CGSHeatPage::kAdvanced : CGSHeatPage::kFast);
        // The patch sizes belong to the advanced model only.
        EXPECT_EQ(heat.GetDlgItem(IDC_INTERIOR_PATCH)->IsWindowEnabled() != FALSE,
                  shown == CGSHeatPage::kAdvanced);
        Press(IDOK);
        ASSERT_EQ(Sheet(), nullptr);
        // The fast model is stored as 0 and the advanced one as 1; neither choice may switch the
        // radiation off.
        EXPECT_EQ(settings->nRadiationModel, c.refused ? 1 : 0);
        EXPECT_EQ(settings->bEnableRadiation, 1);
    }
}

TEST_F(CGlobalSettingsDlgTest, PatchSizesFollowTheModelSizeAndResetToTheDefaults)
{
    // The settings hold sizes relative to the model and the fields show lengths: with 2 m, 0.25
    // appears as 0.5, 0.5 as 1, and 0.05 as 0.1 or 5 percent.
    preproc.model.size = 2.0;
    SelectUnit(kUnitLength, "m");
    settings->bEnableRadiation = 1;
    settings->nRadiationModel = 1;
    settings->fIRelMaxPatchSize = 0.25;
    settings->fERelMaxPatchSize = 0.5;
    settings->fMinRadsrfRelSize = 0.05;
    ASSERT_NE(Open(kHeat), nullptr);
    CGSPageBase& heat = Page(kHeat);
    EXPECT_EQ(heat.GetDlgItemText(IDC_INTERIOR_PATCH), "0.5");
    EXPECT_EQ(heat.GetDlgItemText(IDC_ENCLOSURE_PATCH), "1");
    EXPECT_EQ(heat.GetDlgItemText(IDC_MIN_SIZE), "0.1");
    EXPECT_EQ(heat.GetDlgItemText(IDC_MIN_PERCENT), "5");
    // The two forms of the smallest component follow each other while one is typed in.
    CHeadlessHost::Focus(heat, IDC_MIN_SIZE);
    CHeadlessHost::Type(heat, IDC_MIN_SIZE, "0.5");
    // 0.5 m of 2 m is 25 percent; the other way round, 10 percent typed below gives 0.2 m.
    EXPECT_EQ(heat.GetDlgItemText(IDC_MIN_PERCENT), "25");
    CHeadlessHost::Focus(heat, IDC_MIN_PERCENT);
    CHeadlessHost::Type(heat, IDC_MIN_PERCENT, "10");
    EXPECT_EQ(heat.GetDlgItemText(IDC_MIN_SIZE), "0.2");
    CHeadlessHost::Click(heat, IDC_RESET);
    // The defaults are relative too: 0.1, 0.3 and 0.01 times 2 m give 0.2, 0.6 and 0.02, the last
    // being 1 percent.
    EXPECT_EQ(heat.GetDlgItemText(IDC_INTERIOR_PATCH), "0.2");
    EXPECT_EQ(heat.GetDlgItemText(IDC_ENCLOSURE_PATCH), "0.6");
    EXPECT_EQ(heat.GetDlgItemText(IDC_MIN_SIZE), "0.02");
    EXPECT_EQ(heat.GetDlgItemText(IDC_MIN_PERCENT), "1");
    CHeadlessHost::Type(heat, IDC_INTERIOR_PATCH, "0.4");
    Press(IDOK);
    ASSERT_EQ(Sheet(), nullptr);
    // The typed 0.4 m is divided by the 2 m of the model, while the other two keep the values from
    // the reset.
    EXPECT_DOUBLE_EQ(settings->fIRelMaxPatchSize, 0.2);
    EXPECT_DOUBLE_EQ(settings->fERelMaxPatchSize, 0.3);
    EXPECT_DOUBLE_EQ(settings->fMinRadsrfRelSize, 0.01);
}

TEST_F(CGlobalSettingsDlgTest, PressureKeepsFifteenDigitsAndFollowsTheAltitude)
{
    // Six digits before the point and nine after it: all fifteen must appear in the field.
    settings->fPressure = 101325.123456789;
    ASSERT_NE(Open(kEnv), nullptr);
    CGSPageBase& env = Page(kEnv);
    EXPECT_EQ(env.GetDlgItemText(IDC_PRESSURE), "101325.123456789");
    EXPECT_FALSE(env.GetDlgItem(IDC_ALTITUDE)->IsWindowEnabled());
    CHeadlessHost::Click(env, IDC_BY_ALTITUDE);
    EXPECT_TRUE(env.GetDlgItem(IDC_ALTITUDE)->IsWindowEnabled());
    EXPECT_FALSE(env.GetDlgItem(IDC_PRESSURE)->IsWindowEnabled());
    // 1000 m (the field is in mm): the standard atmosphere, shown with the global precision.
    CHeadlessHost::Type(env, IDC_ALTITUDE, "1e6");
    EXPECT_EQ(env.GetDlgItemText(IDC_PRESSURE), "89874.7");
    Press(IDOK);
    ASSERT_EQ(Sheet(), nullptr);
    EXPECT_EQ(settings->bSpecifyAltitude, 1);
    EXPECT_DOUBLE_EQ(settings->fAltitude, 1000.0);
    // What is stored is the rounded pressure that the field shows, not the unrounded result of the
    // altitude formula.
    EXPECT_DOUBLE_EQ(settings->fPressure, 89874.7);
}

namespace
{
// Stands for an opener that fails to create a sheet.
class CFailingSheet : public IGlobalSettingsSheet
{
public:
    CPropertySheet* OpenGlobalSettings(CSorvikDoc*, CWnd*, int) override { return nullptr; }
};
} // namespace

TEST_F(CGlobalSettingsDlgTest, SheetThatCannotOpenLeavesPropertiesWorking)
{
    CFailingSheet failing;
    // Takes the place of the fixture's opener until the test ends. `failing` is declared first so
    // that it outlives its registration.
    TScopedRegistration<IGlobalSettingsSheet> registration{failing};
    // The command still counts as handled, although no sheet appears.
    EXPECT_TRUE(doc.OnCmdMsg(32868, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(Sheet(), nullptr);
    // A failed opening must not leave the edit marked as open, which would keep Properties
    // blocked.
    EXPECT_FALSE(doc.IsObjectEditOpen());
}

TEST_F(CGlobalSettingsDlgTest, SliderCodesMoveTheAnglesAsTheTrackBarReports)
{
    // The code of the scroll message, the position it carries, the slider's own position:
    // a drag takes the carried position, the other moves up to SB_BOTTOM read the slider,
    // SB_THUMBPOSITION and the end of a move change nothing.
    struct TCase
    {
        const char* name;
        int slider;
        UINT code;
        UINT carried;
        int position;
        int edit;
        const char* shown;
    };
    // The elevation starts at 15, so "15" means that the code was ignored; the ignored rows use 20
    // so that a wrong reaction would show. In the drag row the carried 30 wins over the slider's
    // 10. The azimuth slider counts from 0 at -180 degrees, so 270 shows 90 and 0 shows -180.
    const TCase cases[] = {
        {"drag", IDC_ELEVATION_SLIDER, SB_THUMBTRACK, 30, 10, IDC_ELEVATION, "30"},
        {"line down reads the slider", IDC_ELEVATION_SLIDER, SB_LINEDOWN, 0, 10, IDC_ELEVATION,
         "10"},
        {"bottom", IDC_ELEVATION_SLIDER, SB_BOTTOM, 0, 90, IDC_ELEVATION, "90"},
        {"thumb position ignored", IDC_ELEVATION_SLIDER, SB_THUMBPOSITION, 20, 20, IDC_ELEVATION,
         "15"},
        {"end of move ignored", IDC_ELEVATION_SLIDER, SB_ENDSCROLL, 0, 20, IDC_ELEVATION, "15"},
        {"azimuth drag", IDC_AZIMUTH_SLIDER, SB_THUMBTRACK, 270, 0, IDC_AZIMUTH, "90"},
        {"azimuth at the start", IDC_AZIMUTH_SLIDER, SB_TOP, 0, 0, IDC_AZIMUTH, "-180"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        settings->bSolarEnabled = 1;
        // pi/12 rad are the 15 degrees checked below. Set again in each pass, so that no row
        // depends on the one before.
        settings->SolarAlpha = std::numbers::pi / 12;
        settings->SolarBeta = 0.0;
        ASSERT_NE(Open(kHeat), nullptr);
        CGSPageBase& heat = Page(kHeat);
        ASSERT_EQ(heat.GetDlgItemText(IDC_ELEVATION), "15");
        CWnd* slider = heat.GetDlgItem(c.slider);
        // Places the slider by itself; the scroll message is then sent by hand as a track bar
        // would do it, with the code in the low word, the position in the high word and the
        // slider's handle as the last parameter. That way the two positions can differ.
        slider->SendMessage(TBM_SETPOS, TRUE, c.position);
        heat.SendMessage(WM_HSCROLL, MAKEWPARAM(c.code, c.carried),
                         reinterpret_cast<LPARAM>(slider->GetSafeHwnd()));
        if (c.edit == IDC_ELEVATION)
            EXPECT_EQ(heat.GetDlgItemText(IDC_ELEVATION), c.shown);
        else
            EXPECT_EQ(heat.GetDlgItemText(IDC_AZIMUTH), c.shown);
        Press(IDCANCEL);
    }
}
