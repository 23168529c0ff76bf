// The model check run on small models of our own in a document: the records each check
// makes (codes, categories, paths, values), none on a clean model, the counts on the status
// line, the question before a run and the re-runs that follow the model's change notices.
#include "check/CModelError.h"
#include "check/CModelErrorSettings.h"
#include "check/CPreprocGrid.h"
#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"
#include "check/IModelCheckHost.h"

#include "tests/check/SessionLogRecorder.h"
#include "tests/grid/GridTreeTestSupport.h"
#include "tests/objects/parametric/ImportTestMeshes.h"

#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CRackLayout.h"
#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/CHeatSinkPinsObj.h"
#include "objects/parametric/CImportObj.h"
#include "objects/parametric/CImportObjLayout.h"
#include "objects/parametric/CImportedBodies.h"
#include "objects/parametric/CRadialHeatSinkObj.h"
#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbLayer.h"
#include "objects/pcb/CNewPcbObj.h"
#include "objects/pcb/CPcbBoardAccess.h"
#include "solver/run/CRunPreparation.h"

#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CObjectGrid.h"

#include "document/CGlobalSettings.h"
#include "document/CProjectSettings.h"
#include "document/CSorvikDoc.h"
#include "document/CSolverSettings.h"
#include "document/IModelCheckWindow.h"
#include "model/props/CDependentPropObjImpl.h"
#include "model/props/CProps_FANx.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_PVR.h"
#include "model/props/CProps_SBL.h"
#include "model/props/FilterMediaTable.h"
#include "model/props/IDependentProp.h"
#include "model/props/PropsKindTable.h"
#include "model/props/SolidPropsCommon.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CPieceLinearFunc.h"
#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/TObjRef.h"
#include "foundation/UpdateHints.h"

#include "platform/IUiService.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/IWindowHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/// The status line and the preference as the application would answer them.
class CRecordingCheckHost : public IModelCheckHost
{
public:
    // Keeps the counts of the latest call, so a test reads the figures of the run it has just
    // made; an earlier run's counts are overwritten. What it was given is stored as it came, with
    // no check against the records.
    bool ShowModelCheckCount(int c, int w) override
    {
        conflicts = c;
        warnings = w;
        ++shown;
        return true;
    }
    void InvalidateStatusLine() override { ++invalidated; }
    bool IsLargeModelRendering() const override { return largeModels; }

    // Both counts start at -1, a value no run can report. A test that expects 0 therefore also
    // proves that the status line was told, since a call that never came would leave -1 behind.
    int conflicts = -1;
    int warnings = -1;
    int shown = 0;
    int invalidated = 0;
    // Read afresh at each question, so a test can flip it between two runs of the same document.
    bool largeModels = false;
};

/// Message boxes answered by script; every text is kept.
class CScriptedBoxes : public IUiService
{
public:
    // Keeps the text before answering and returns the scripted answer whatever buttons the caller
    // asked for; caption and flags are dropped. A test sets the answer before the call that raises
    // the box, and clears the texts itself when it wants to count from zero again.
    int MessageBox(const CString& text, const CString&, unsigned int) override
    {
        texts.emplace_back(text.GetString());
        return answer;
    }
    std::vector<std::string> texts;
    // A test that scripts nothing declines the questions it meets.
    int answer = IDNO;
};

// Counts openings and refreshes without drawing anything. The counters only grow, so a test either
// compares totals or takes the value beforehand and checks the difference.
class CCountingWindow : public IModelCheckWindow
{
public:
    void Open(CSorvikDoc&) override { ++opened; }
    void Refresh(CSorvikDoc&) override { ++refreshed; }
    void ShowCategoryPage(CSorvikDoc&, int, const CString&) override {}
    int opened = 0;
    int refreshed = 0;
};

class ModelCheckRunTest : public testing::Test
{
protected:
    // The body runs after the members are built, so the document is initialised with the host, the
    // factories, the message boxes and the window already registered. If the cast fails, m_errors
    // stays null; the first test asserts that it is not.
    ModelCheckRunTest()
    {
        m_doc.InitNewDocument();
        m_errors = dynamic_cast<CModelErrorSettings*>(m_doc.GetModelErrors());
        CGlobalSettings& settings = *m_doc.GetGlobalSettingsObject();
        // A fixed length scale of 1.0 keeps tolerances and thresholds the same whatever parts a
        // test adds. The close spacing test depends on it when it treats its threshold as a plain
        // length in metres.
        settings.bAutoLengthScale = 0;
        settings.fLengthScale = 1.0;
    }

    // Usable only after InitNewDocument, because the package root and the interior are
    // dereferenced without a check.
    CInteriorObj& Interior() { return *m_doc.GetPackageRoot()->GetInterior(); }

    // The position is the block's lowest corner, not its centre: at 0.1 with size 0.4 it spans 0.1
    // to 0.5. The order of calls matters to the tests, since of two overlapping blocks the one
    // added later takes precedence.
    CCompObj* AddBlock(const char* name, const TPoint3D& at, const TPoint3D& size,
                       int kind = PROPS_SBL)
    {
        CCompObj* block = AddBoxComponent(Interior(), kind, at, size);
        block->SetName(name);
        return block;
    }

    // The fan is a rectangle of 0.1 by 0.1 without depth, so its face is 0.01 and the velocity is
    // a hundred times the flow rate: 0.01 gives 1, 0.6 gives 60.
    CCompObj* AddFan(const char* name, double flowRate)
    {
        ObjRefHolder<CCompObj> fan = CreateComponent(PROPS_FAN, GEOM_RECT);
        fan->SetName(name);
        fan->GetGeometry()->SetSize({0.1, 0.1, 0.0});
        fan->SetTransform(CTransform({0.45, 0.45, 0.5}, {}));
        // The cast to a reference throws when the properties are of another class, so a wrong kind
        // ends the test at this line instead of passing on a null pointer.
        dynamic_cast<CProps_FANx&>(*fan->GetProps()).Values().m_flowDp.SetIndependentValue(flowRate);
        Interior().AddChild(fan.Get());
        // The local holder lets go of the fan on return. The plain pointer handed out stays valid
        // because the fan is by now a child of the interior, so the caller must not use it after
        // RemoveChild unless it holds a reference of its own.
        return fan.Get();
    }

    /// The model check as the document runs it, on the model as it is now.
    CPreprocModelData& Run()
    {
        // Tests edit properties and sizes without a change notice. Renewing the id before the data
        // is asked for makes the check see those edits; asking first could hand back data that
        // belongs to the earlier state.
        m_doc.GetPackageRoot()->RenewObjectId();
        auto* data = dynamic_cast<CPreprocModelData*>(m_doc.GetPreprocModelData());
        // A non-fatal expectation, because the fatal ASSERT forms of GoogleTest can only be used
        // in functions that return void.
        EXPECT_NE(data, nullptr);
        data->RunModelCheck();
        return *data;
    }

    // Takes the records of the categories in the mask and keeps those of class T, in the order the
    // settings list them; records of another class in the same category are left out. The pointers
    // belong to the error settings, and since a new run starts from no records, the list must be
    // fetched again after each Run.
    template <class T> std::vector<const T*> Records(int mask) const
    {
        std::vector<CModelError*> all;
        m_errors->GetErrors(mask, all);
        std::vector<const T*> out;
        for (const CModelError* error : all)
            if (const auto* record = dynamic_cast<const T*>(error))
                out.push_back(record);
        return out;
    }

    // One entry for each record, duplicates included, so that counting a code also shows whether
    // it was reported twice. Codes alone do not tell which object was meant; tests that care read
    // the records themselves.
    std::vector<int> PropsCodes() const
    {
        std::vector<int> codes;
        for (const CCompPropsConflict* record : Records<CCompPropsConflict>(MODEL_ERROR_PROPS_CONFLICT))
            codes.push_back(record->m_nCode);
        return codes;
    }

    /// The name of the unit the document shows the quantity in.
    std::string UnitOf(const char* quantity) const
    {
        // Expected texts are put together with the document's own unit name, so they do not depend
        // on which unit is selected for a quantity. The search compares the full quantity name and
        // takes the first match.
        const CUnitsTable& units = m_doc.GetUnitsTable();
        for (int q = 0; q < units.GetQuantityCount(); ++q)
            if (units.GetQuantity(q)->GetName() == quantity)
                return units.GetQuantity(q)->GetSelectedUnit()->GetName().GetString();
        // An unknown quantity marks the test as failed but lets it go on with an empty unit, so
        // the text comparison that follows usually fails as well.
        ADD_FAILURE() << "no quantity " << quantity;
        return {};
    }

    // Returns copies of the texts, which stay usable after another run, unlike the pointers from
    // Records. The list holds the miscellaneous warnings of every origin, so tests look for their
    // own text in it and do not compare the whole list.
    std::vector<std::string> MiscTexts() const
    {
        std::vector<std::string> texts;
        for (const CPropsMiscWarning* record : Records<CPropsMiscWarning>(MODEL_ERROR_MISC))
            texts.emplace_back(record->m_strText.GetString());
        return texts;
    }

    // Members are built from top to bottom and destroyed in reverse. Each service stands before
    // its registration, and the document comes after them, so it is created with the services in
    // place and destroyed before they are withdrawn. Keep that order when adding a member.
    CHeadlessHost m_host;
    /// Calls made for later wait in the host's queue until the test runs them.
    TScopedRegistration<IWindowHost> m_hostRegistration{m_host};
    CGridFactoryScope m_grids;
    CPreprocModelDataFactory m_preprocFactory;
    TScopedRegistration<const IPreprocModelDataFactory> m_preproc{m_preprocFactory};
    CRecordingCheckHost m_checkHost;
    TScopedRegistration<IModelCheckHost> m_checkHostRegistration{m_checkHost};
    CScriptedBoxes m_boxes;
    TScopedRegistration<IUiService> m_boxesRegistration{m_boxes};
    CCountingWindow m_window;
    TScopedRegistration<IModelCheckWindow> m_windowRegistration{m_window};
    // Collects the lines of the session log; the power balance test searches them for the note
    // about a comparison that was not made.
    CSessionLogRecorder m_log;
    CSorvikDoc m_doc;
    // Points at the error settings the document returned, and is null until the constructor body
    // has run. Not to be deleted by a test.
    CModelErrorSettings* m_errors = nullptr;
};

// A later solid block takes precedence over an earlier one (it is cut out of the earlier
// one's region), so two solid blocks may overlap; a block reaching out of a submodel may not.
TEST_F(ModelCheckRunTest, ABlockAcrossASubmodelIsOneConflictNamingTheLaterFirst)
{
    // Later lines dereference m_errors freely, so a failed cast in the constructor is reported
    // here first.
    ASSERT_NE(m_errors, nullptr);
    // The earlier block spans 0.1 to 0.5 on every axis and the later one 0.3 to 0.7. They share
    // the cube from 0.3 to 0.5, and the later one sticks out on three sides, which is what makes
    // the conflict.
    AddBlock("Earlier", {0.1, 0.1, 0.1}, {0.4, 0.4, 0.4}, PROPS_SMO);
    AddBlock("Later", {0.3, 0.3, 0.3}, {0.4, 0.4, 0.4});
    CPreprocModelData& data = Run();

    const auto conflicts = Records<CComponentConflict>(MODEL_ERROR_COMPONENTS);
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_NE(std::string(conflicts[0]->m_strFirstPath.GetString()).find("Later"), std::string::npos);
    EXPECT_NE(std::string(conflicts[0]->m_strSecondPath.GetString()).find("Earlier"),
              std::string::npos);
    EXPECT_EQ(conflicts[0]->m_strFirstKind, "Solid Block");
    EXPECT_EQ(conflicts[0]->m_nFirstGeom, GEOM_BOX);
    // The same single conflict has to show in two places: the count kept by the check's data and
    // the number passed on to the status line.
    EXPECT_EQ(data.CountConflicts(), 1);
    EXPECT_EQ(m_checkHost.conflicts, 1);
    // At least one repaint of the status line is required; how many requests a run makes is left
    // open.
    EXPECT_GE(m_checkHost.invalidated, 1);

    // The pair again, without clearing: the record is not doubled and not counted.
    EXPECT_EQ(data.CheckComponentConflicts(*m_errors), 0);
    EXPECT_EQ(m_errors->CountErrors(MODEL_ERROR_COMPONENTS), 1);
    // A second full run starts from no records.
    Run();
    EXPECT_EQ(m_errors->CountErrors(MODEL_ERROR_CONFLICT), 1);
}

// The three blocks touch or contain each other without breaking a rule: A and B share the face x =
// 0.3, and Inside, from 0.25 to 0.26, lies wholly within A as a later solid block.
TEST_F(ModelCheckRunTest, ACleanModelHasNoConflictsAndFarPairsAreNotTested)
{
    AddBlock("A", {0.2, 0.2, 0.2}, {0.1, 0.1, 0.1});
    AddBlock("B", {0.3, 0.2, 0.2}, {0.1, 0.1, 0.1});
    AddBlock("Inside", {0.25, 0.25, 0.25}, {0.01, 0.01, 0.01});
    CPreprocModelData& data = Run();
    EXPECT_EQ(m_errors->CountErrors(MODEL_ERROR_CONFLICT), 0);
    // The recorder starts at -1, so 0 here means the count was reported and not merely left alone.
    EXPECT_EQ(m_checkHost.conflicts, 0);
    // A block far from everything adds no pair to the pair tests.
    const long long pairs = data.GetPairsTested();
    // Far begins at 0.8 on each axis, while the nearest block, B, ends at 0.4 along x and 0.3
    // along y and z, so not even their bounds meet.
    AddBlock("Far", {0.8, 0.8, 0.8}, {0.05, 0.05, 0.05});
    Run();
    // The reference from the first run is read again after the second. This relies on the document
    // keeping the same data object, and takes the figure as the pairs of one run, not a total over
    // several.
    EXPECT_EQ(data.GetPairsTested(), pairs);
    EXPECT_EQ(m_errors->CountErrors(MODEL_ERROR_CONFLICT), 0);
}

TEST_F(ModelCheckRunTest, ObjectsOutsideTheEnclosureByMoreThanTheTolerance)
{
    // The tolerance the check is expected to use, 8e-7. The cases are written as multiples of it
    // so that they lie clearly on one side or the other.
    const double tol = 0.8 * 1e-6;
    struct TCase
    {
        const char* name;
        double outside;
        int records;
    };
    // The block starts at x = 0.5 and is 0.5 + outside long, so it ends at 1 + outside, with the
    // wall at 1. Three tolerances put it 2.4e-6 beyond the wall and give a record; half a
    // tolerance is 4e-7 and is let pass; -0.1 ends it at 0.9.
    for (const TCase& c : {TCase{"well out", 3 * tol, 1}, TCase{"within the tolerance", 0.5 * tol, 0},
                           TCase{"inside", -0.1, 0}})
    {
        SCOPED_TRACE(c.name);
        CCompObj* block = AddBlock("Block", {0.5, 0.5, 0.5}, {0.5 + c.outside, 0.2, 0.2});
        Run();
        // A block through the wall also meets the wall patch: only the enclosure's records.
        std::vector<const CComponentConflict*> records;
        for (const CComponentConflict* record : Records<CComponentConflict>(MODEL_ERROR_COMPONENTS))
            if (record->m_strFirstPath == "/Enclosure")
                records.push_back(record);
        ASSERT_EQ(static_cast<int>(records.size()), c.records);
        if (!records.empty())
        {
            EXPECT_EQ(records[0]->m_strFirstKind, "Enclosure");
            // The enclosure takes the first place in the record. It has no geometry code to give,
            // so the field holds -1 where a component would have a value such as GEOM_BOX.
            EXPECT_EQ(records[0]->m_nFirstGeom, -1);
            EXPECT_EQ(records[0]->GetDescription(), "Object is outside of Enclosure");
        }
        // Each case starts from an interior without the previous block; otherwise the records of
        // two cases would add up.
        Interior().RemoveChild(block);
    }
}

// Works through the fan check's outcomes one fan at a time: a warning, a conflict or nothing. The
// threshold and the maximum apply to flow rate divided by face area, so the cases vary the flow
// and leave the face alone.
TEST_F(ModelCheckRunTest, FanVelocityAgainstTheThresholdAndTheMaximum)
{
    // A 0.1 m x 0.1 m fan: the face is 0.01 m2, so 0.6 m3/s blow at 60 m/s.
    struct TCase
    {
        const char* name;
        double flow;
        bool failed;
        int conflicts;
        int warnings;
        double velocity;
    };
    // 12 m3/s give 1200 m/s, above the maximum of 1000, and that yields the conflict in place of
    // the warning, not both. 0.1 m3/s give 10 m/s and pass. A fan that does not blow is warned
    // about with velocity 0, and a failed fan gives no record even at 12 m3/s. The velocity column
    // is read only where a warning is expected.
    const TCase cases[] = {
        {"above the threshold", 0.6, false, 0, 1, 60.0},
        {"above the maximum", 12.0, false, 1, 0, 0.0},
        {"still", 0.0, false, 0, 1, 0.0},
        {"below the threshold", 0.1, false, 0, 0, 0.0},
        {"failed", 12.0, true, 0, 0, 0.0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCompObj* fan = AddFan("Fan", c.flow);
        // Set after the fan is in the tree; the change counts because Run renews the id before it
        // checks.
        dynamic_cast<CProps_FANx&>(*fan->GetProps()).Values().m_bFailed = c.failed ? 1 : 0;
        Run();
        const auto conflicts = Records<CCompPropsConflict>(MODEL_ERROR_PROPS_CONFLICT);
        const auto warnings = Records<CPropsFanVWarning>(MODEL_ERROR_FAN_VELOCITY);
        // The count must be right before element 0 is read below, hence the fatal form.
        ASSERT_EQ(static_cast<int>(conflicts.size()), c.conflicts);
        ASSERT_EQ(static_cast<int>(warnings.size()), c.warnings);
        if (c.conflicts)
        {
            EXPECT_EQ(conflicts[0]->m_nCode, 21);
            const std::string unit = UnitOf("Velocity");
            // The whole text is compared, down to the space before the first comma. The velocity
            // appears as 1200, converted and formatted for the unit the document shows.
            EXPECT_EQ(conflicts[0]->m_strText, "Velocity of the Fan 'Fan' , 1200 " + unit +
                                                   ", is bigger than velocity maximum, 1000 " +
                                                   unit + ".");
        }
        if (c.warnings)
        {
            EXPECT_NEAR(warnings[0]->m_velocity, c.velocity, 1e-9);
        }
        Interior().RemoveChild(fan);
    }
}

TEST_F(ModelCheckRunTest, TurbulenceAwayFromItsDefaultIsShownInItsUnit)
{
    // The reference reaches into the fan's properties and stays valid because AddFan has put the
    // fan into the interior, where it remains to the end of the test.
    CProps_FANx::TValues& fan =
        dynamic_cast<CProps_FANx&>(*AddFan("Fan", 0.01)->GetProps()).Values();
    CGlobalSettings& settings = *m_doc.GetGlobalSettingsObject();
    // The turbulence warning is expected under this combination of settings, so the three are set
    // here and not left to the new document's defaults.
    settings.bEnableFlow = 1;
    settings.nFlowMode = 1;
    settings.nTurbModel = 3;
    // Twice the default of 0.0005 that the expected text names.
    fan.m_dTurbViscosity = 0.001;
    Run();
    const std::string unit = UnitOf("Viscosity Kinematic");
    const std::vector<std::string> texts = MiscTexts();
    // Counts the exact text and expects one, leaving room for other miscellaneous warnings about
    // the same model.
    EXPECT_EQ(std::ranges::count(texts, "Turbulence Level on /Interior/Fan has non default value "
                                        "0.001 " + unit + ", default is 0.0005 " + unit),
              1);
}

// Both limits belong to the warned range: 1000 and 0.001 are reported, while 999 and 0.0011, just
// inside the limits, are not.
TEST_F(ModelCheckRunTest, ConductivityWarningsAtTheirLimits)
{
    struct TCase
    {
        double conductivity;
        int warnings;
    };
    for (const TCase& c : {TCase{1000.0, 1}, TCase{999.0, 0}, TCase{0.001, 1}, TCase{0.0011, 0}})
    {
        SCOPED_TRACE(c.conductivity);
        CCompObj* block = AddBlock("Block", {0.1, 0.1, 0.1}, {0.2, 0.2, 0.2});
        // All three directions get the same value, and the block is still expected to give one
        // record, not one for each direction.
        dynamic_cast<CProps_SBL&>(*block->GetProps()).SetConductivity(c.conductivity, c.conductivity, c.conductivity);
        Run();
        EXPECT_EQ(m_errors->CountErrors(MODEL_ERROR_CONDUCTIVITY), c.warnings);
        Interior().RemoveChild(block);
    }
}

TEST_F(ModelCheckRunTest, GlobalSettingsGiveTheirMiscellaneousWarnings)
{
    // The warnings in question are about fans, so the model needs one; its flow rate plays no part
    // in the texts looked for.
    AddFan("Fan", 0.01);
    CGlobalSettings& settings = *m_doc.GetGlobalSettingsObject();
    settings.bEnableFlow = 0;
    Run();
    auto texts = MiscTexts();
    EXPECT_NE(std::ranges::find(texts, "Model contains Fans and Flow disabled"), texts.end());
    EXPECT_EQ(std::ranges::find(texts, "Model contains Fans and Vacuum as a Fluid Type"), texts.end());
    // Flow stays disabled, so the second run has cause for both warnings and their order can be
    // compared.
    settings.nMediumType = 3;
    Run();
    // The list is replaced before the two searches below, whose iterators point into it; assigning
    // to it again would invalidate them.
    texts = MiscTexts();
    const auto noFlow = std::ranges::find(texts, "Model contains Fans and Flow disabled");
    const auto vacuum = std::ranges::find(texts, "Model contains Fans and Vacuum as a Fluid Type");
    ASSERT_NE(vacuum, texts.end());
    // Compares positions in the same list. If the flow warning were absent its iterator would be
    // the end, which does not come before the vacuum warning, so the line also fails on a missing
    // text.
    EXPECT_LT(noFlow, vacuum) << "the vacuum warning follows";
    for (const CPropsMiscWarning* record : Records<CPropsMiscWarning>(MODEL_ERROR_MISC))
    {
        if (record->m_strText == "Model contains Fans and Vacuum as a Fluid Type")
        {
            // A warning about the global settings has no object in the tree to point to; its path
            // field holds the marker instead.
            EXPECT_EQ(record->m_strPath, kGlobalSettingsMarker);
        }
    }
}

TEST_F(ModelCheckRunTest, ThinObjectsAreWarnedAboutByAxisAndShape)
{
    struct TCase
    {
        const char* name;
        int kind;
        int geom;
        TPoint3D size;
        const char* axis;
    };
    // The limit in the text is 100 nm, and the first two blocks are below it, with 0 along z and
    // 50 nm along x. The flat heat source box and the rectangle also have no z extent but are not
    // reported. A null axis stands for no warning.
    const TCase cases[] = {
        {"block without thickness", PROPS_SBL, GEOM_BOX, {0.1, 0.1, 0.0}, "z"},
        {"block 50 nm wide", PROPS_SBL, GEOM_BOX, {5e-8, 0.1, 0.1}, "x"},
        {"flat heat source box", PROPS_HS3, GEOM_BOX, {0.1, 0.1, 0.0}, nullptr},
        {"rectangle", PROPS_PLT, GEOM_RECT, {0.1, 0.1, 0.0}, nullptr},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The local holder keeps the part alive beyond RemoveChild at the end of the case, so the
        // pointer passed there is good.
        ObjRefHolder<CCompObj> part = CreateComponent(c.kind, c.geom);
        part->SetName("Part");
        part->GetGeometry()->SetSize(c.size);
        part->SetTransform(CTransform({0.2, 0.2, 0.2}, {}));
        Interior().AddChild(part.Get());
        Run();
        int found = 0;
        // Picks out the thickness warnings by two fragments, the size of an axis and the limit,
        // since the list may hold other warnings as well.
        for (const std::string& text : MiscTexts())
            if (text.find("-size") != std::string::npos && text.find("(100 nm)") != std::string::npos)
            {
                ++found;
                // For a case without an axis the search is for "?-size", which no axis name
                // produces, so an unexpected warning fails with its text shown in addition to the
                // wrong count.
                EXPECT_NE(text.find(std::string(c.axis ? c.axis : "?") + "-size"), std::string::npos)
                    << text;
            }
        EXPECT_EQ(found, c.axis ? 1 : 0);
        // Below the minimum allowed object size as well: a conflict of its own.
        const auto codes = PropsCodes();
        // Code 8 is the separate size conflict. The thin blocks get both the warning and the
        // conflict; the flat heat source and the rectangle get neither.
        EXPECT_EQ(std::ranges::count(codes, 8), c.axis ? 1 : 0);
        Interior().RemoveChild(part.Get());
    }
}

TEST_F(ModelCheckRunTest, SolarRadiationWithoutADirectionIsOneConflict)
{
    CGlobalSettings& settings = *m_doc.GetGlobalSettingsObject();
    settings.bEnableHeatTransfer = 1;
    settings.bSolarEnabled = 1;
    // With the three components at zero, recomputing the solar vector leaves it at zero as well.
    // The recomputation has to follow the assignment, since the solar vector is stored apart from
    // these fields.
    settings.fGVector0 = settings.fGVector1 = settings.fGVector2 = 0.0;
    settings.UpdateSolarVector();
    TPoint3D sun;
    settings.GetSolarVector(sun);
    // Makes sure of the starting condition, so that a later failure points at the check and not at
    // the settings.
    ASSERT_TRUE(sun.IsZero());
    AddBlock("Block", {0.1, 0.1, 0.1}, {0.2, 0.2, 0.2});
    Run();
    // One conflict for the model as a whole; the block is there so that the check has an object to
    // work on, not to be named.
    EXPECT_EQ(std::ranges::count(PropsCodes(), 5), 1);
}

TEST_F(ModelCheckRunTest, CategorySwitchesFilterTheRunWarnings)
{
    // At 60 m/s the fan gives a velocity warning, and a conductivity of 2000 puts the block beyond
    // the limit of 1000. That makes two warnings in two different categories to switch off one
    // after the other.
    AddFan("Fan", 0.6);
    AddBlock("Block", {0.1, 0.1, 0.1}, {0.2, 0.2, 0.2});
    dynamic_cast<CProps_SBL&>(*Interior().FindChildByName("Block")->AsCompObj()->GetProps())
        .SetConductivity(2000.0, 2000.0, 2000.0);
    Run();
    // The model may give further warnings, so the test notes the total and checks the differences.
    const int all = m_errors->CountRunWarnings();
    ASSERT_GE(all, 2);
    // The switch acts on the counting: the total drops by one at once, without another run, and
    // the record itself stays.
    m_errors->SetCheckState(MODEL_ERROR_FAN_VELOCITY, 0);
    EXPECT_EQ(m_errors->CountRunWarnings(), all - 1);
    m_errors->SetCheckState(MODEL_ERROR_CONDUCTIVITY, 0);
    EXPECT_EQ(m_errors->CountRunWarnings(), all - 2);
    // The check itself still runs every category.
    Run();
    // Counted by category and with the switch still off, the fan's record is there again after the
    // new run.
    EXPECT_EQ(m_errors->CountErrors(MODEL_ERROR_FAN_VELOCITY), 1);
}

// Leads the check before a run through its outcomes: conflicts refuse the run, warnings lead to a
// question, and warnings switched off let it pass. A result of 1 means the run may go on and 0
// that it may not. The second argument is 1 for a silent check, which shows no box and no window.
TEST_F(ModelCheckRunTest, TheRunStopsOnConflictsAndAsksAboutWarnings)
{
    AddBlock("Earlier", {0.1, 0.1, 0.1}, {0.4, 0.4, 0.4}, PROPS_SMO);
    CCompObj* later = AddBlock("Later", {0.3, 0.3, 0.3}, {0.4, 0.4, 0.4});
    // CheckModelBeforeRun is called directly here and not through Run, so the test has to renew
    // the id itself after adding or removing parts.
    m_doc.GetPackageRoot()->RenewObjectId();
    EXPECT_EQ(CRunPreparation::CheckModelBeforeRun(m_doc, 0), 0);
    EXPECT_EQ(m_doc.GetRunState().GetRunCheckResult(), kRunCheckConflicts);
    ASSERT_EQ(m_boxes.texts.size(), 1u);
    EXPECT_EQ(m_boxes.texts[0], "This model contains conflicts.");
    // With conflicts the window opens without a question: the scripted answer is still No at this
    // point.
    EXPECT_EQ(m_window.opened, 1);
    // Silent: the same refusal, nothing shown.
    EXPECT_EQ(CRunPreparation::CheckModelBeforeRun(m_doc, 1), 0);
    EXPECT_EQ(m_boxes.texts.size(), 1u);

    // Warnings only: the question, and the window on Yes.
    Interior().RemoveChild(later);
    // With the later block gone the conflict disappears, and the fan at 60 m/s supplies a warning
    // in its place.
    AddFan("Fan", 0.6);
    m_doc.GetPackageRoot()->RenewObjectId();
    m_boxes.texts.clear();
    m_boxes.answer = IDNO;
    // Answering No to viewing the warnings means carrying on with the run, hence 1.
    EXPECT_EQ(CRunPreparation::CheckModelBeforeRun(m_doc, 0), 1);
    ASSERT_EQ(m_boxes.texts.size(), 1u);
    EXPECT_EQ(m_boxes.texts[0], "The case you are trying to run contains warnings.\nDo you wish to view them?");
    m_boxes.answer = IDYES;
    // Yes stops the run in favour of the window. The window count reaches 2, one opening from the
    // conflicts earlier and one from this answer.
    EXPECT_EQ(CRunPreparation::CheckModelBeforeRun(m_doc, 0), 0);
    EXPECT_EQ(m_window.opened, 2);
    // A silent check cannot ask, so warnings alone already refuse the run; the recorded result
    // tells the caller that warnings and not conflicts were the reason.
    EXPECT_EQ(CRunPreparation::CheckModelBeforeRun(m_doc, 1), 0);
    EXPECT_EQ(m_doc.GetRunState().GetRunCheckResult(), kRunCheckWarnings);
    // Switched off, the warnings are not asked about.
    for (const int category : {MODEL_ERROR_FAN_VELOCITY, MODEL_ERROR_CONDUCTIVITY, MODEL_ERROR_MISC,
                               MODEL_ERROR_CLOSE_SPACING})
        m_errors->SetCheckState(category, 0);
    // The answer is still Yes here. Had the question been asked the call would return 0, so the
    // result 1 and the empty list of texts both show that it was left out.
    m_boxes.texts.clear();
    EXPECT_EQ(CRunPreparation::CheckModelBeforeRun(m_doc, 0), 1);
    EXPECT_TRUE(m_boxes.texts.empty());
}

TEST_F(ModelCheckRunTest, ChangeNoticesRunTheCheckAgain)
{
    AddBlock("Earlier", {0.1, 0.1, 0.1}, {0.4, 0.4, 0.4}, PROPS_SMO);
    CCompObj* later = AddBlock("Later", {0.3, 0.3, 0.3}, {0.4, 0.4, 0.4});
    // Adding parts may already have refreshed the window, so the later figures are taken relative
    // to this one.
    const int refreshed = m_window.refreshed;
    // Neither Run nor RenewObjectId is called in this test: the notice alone must bring the check
    // up to date and refresh the window once.
    m_doc.NotifyUpdate(nullptr, kHintTreeChanged, nullptr);
    EXPECT_EQ(m_errors->CountErrors(MODEL_ERROR_CONFLICT), 1);
    EXPECT_EQ(m_window.refreshed, refreshed + 1);
    Interior().RemoveChild(later);
    m_doc.NotifyUpdate(nullptr, kHintTreeChanged, nullptr);
    EXPECT_EQ(m_errors->CountErrors(MODEL_ERROR_CONFLICT), 0);
    // A notice outside the check's hints changes nothing.
    AddBlock("Again", {0.3, 0.3, 0.3}, {0.4, 0.4, 0.4});
    // The block just added overlaps Earlier and would be a conflict, so a count that stays at 0
    // shows that no check was made for this notice.
    m_doc.NotifyUpdate(nullptr, kHintViewOptions, nullptr);
    EXPECT_EQ(m_errors->CountErrors(MODEL_ERROR_CONFLICT), 0);
    // Without automatic update the window is left alone.
    m_errors->bAutoUpdate = 0;
    // The geometry notice still runs the check, which now finds the conflict with the block added
    // above. Only the window's refresh depends on the automatic update, so the total stays at the
    // two refreshes from the tree notices.
    m_doc.NotifyUpdate(nullptr, kHintGeometryChanged, nullptr);
    EXPECT_EQ(m_errors->CountErrors(MODEL_ERROR_CONFLICT), 1);
    EXPECT_EQ(m_window.refreshed, refreshed + 2);
}

TEST_F(ModelCheckRunTest, PowerBalanceIsSkippedWithoutCurrentElements)
{
    CCompObj* source = AddBlock("Source", {0.1, 0.1, 0.1}, {0.2, 0.2, 0.2}, PROPS_HS3);
    // Counts over the whole log since the test began, not per run. The first run must leave 0, and
    // the second may bring it to 1.
    const auto logged = [this]
    {
        return std::ranges::count_if(m_log.lines, [](const std::string& line)
                                     { return line.find("was not compared") != std::string::npos; });
    };
    // Without power there is no balance to leave unchecked: nothing is logged.
    Run();
    EXPECT_EQ(logged(), 0);
    TObjRef<IDependentProp> power;
    // The holder is filled by the call, and the power is set through it next, so a source without
    // a power property has to end the test here.
    ASSERT_TRUE(source->GetProps()->GetHeatPowerProp(power));
    power->SetIndependentValue(5.0);
    Run();
    // No elements were generated: no comparison, no code 17, and the log says so.
    EXPECT_EQ(std::ranges::count(PropsCodes(), 17), 0);
    EXPECT_EQ(logged(), 1);
}

TEST_F(ModelCheckRunTest, TotalsTakeTheShapesVolumeOnlyWhileTheRegionIsWhole)
{
    // The later block takes the upper half of the earlier one: one smaller piece is left.
    CCompObj* earlier = AddBlock("Earlier", {0.0, 0.0, 0.0}, {0.2, 0.2, 0.2});
    AddBlock("Later", {0.0, 0.0, 0.1}, {0.2, 0.2, 0.1});
    CPreprocModelData& data = Run();
    TPreprocTotals totals;
    data.GetTotals(totals, nullptr, false);
    // The overlap counts once: half of the earlier block, 0.004, and the later block, 0.004, make
    // 0.008. Adding the full volumes of both shapes would give 0.012.
    EXPECT_NEAR(totals.totalVolume, 0.2 * 0.2 * 0.2, 1e-12);
    data.GetTotals(totals, earlier, false);
    // Asked for the earlier block alone, the total is the 0.004 that is left of it, not the 0.008
    // of its shape.
    EXPECT_NEAR(totals.totalVolume, 0.2 * 0.2 * 0.1, 1e-12);
}

TEST_F(ModelCheckRunTest, CoordinatesMergeWithinTheToleranceAndLinesCloserThanTheThreshold)
{
    struct TCase
    {
        std::vector<double> list;
        double value;
        std::vector<double> expected;
    };
    const double tol = 0.1;
    // With a tolerance of 0.1, new values are put in their sorted place at the end, the start or
    // the middle. 2.05 and 0.95 lie within 0.05 of a listed value and are dropped; the listed
    // value stays as it was and is not moved or averaged.
    const TCase cases[] = {
        {{}, 1.0, {1.0}},
        {{1.0, 2.0}, 3.0, {1.0, 2.0, 3.0}},
        {{1.0, 2.0}, 0.5, {0.5, 1.0, 2.0}},
        {{1.0, 2.0}, 1.5, {1.0, 1.5, 2.0}},
        {{1.0, 2.0}, 2.05, {1.0, 2.0}},
        {{1.0, 2.0}, 0.95, {1.0, 2.0}},
    };
    for (const TCase& c : cases)
    {
        // The insertion changes the list in place, so each case works on a copy of its constant
        // input.
        std::vector<double> list = c.list;
        InsertSortedCoordinate(list, c.value, tol);
        EXPECT_EQ(list, c.expected) << c.value;
    }

    // Faces 0.5 um apart are one coordinate. With a threshold of 2^-10 of the 1 m length
    // scale, faces 0.5 mm apart are closely spaced and faces exactly 2^-10 m apart are not.
    const double threshold = 0.0009765625;
    m_doc.GetProjectSettings()->fCloseSpacingThreshold = threshold;
    // Along x, A spans 0.1 to 0.3, B 0.3000005 to 0.4000005, C 0.4005 to 0.45, and D starts at
    // 0.5. A and B meet in one coordinate, and B and C leave a gap of 0.0004995, below the
    // threshold. Along y and z the blocks have the same faces, so those axes add no close pair.
    AddBlock("A", {0.1, 0.1, 0.1}, {0.2, 0.2, 0.2});
    AddBlock("B", {0.3000005, 0.1, 0.1}, {0.1, 0.2, 0.2});
    AddBlock("C", {0.4005, 0.1, 0.1}, {0.0495, 0.2, 0.2});
    // The width equals the threshold, and since both 0.5 and 2^-10 are powers of two their sum is
    // exact in a double. The case therefore tests equality itself, without rounding deciding it.
    AddBlock("D", {0.5, 0.1, 0.1}, {threshold, 0.2, 0.2});
    CPreprocModelData& data = Run();
    std::vector<double> x;
    data.GetAxisCoordinates(0, x, nullptr);
    // A's far face and B's near face both lie in this window, so a count of 1 shows that they were
    // merged.
    EXPECT_EQ(std::ranges::count_if(x, [](double c) { return c > 0.29 && c < 0.31; }), 1);
    std::vector<std::pair<double, double>> pairs;
    // Index 1 is expected to be the package zone; the assertion confirms it before the zone is
    // used for the search.
    const CPreprocGrid& package = *data.GetZones()[1];
    ASSERT_TRUE(package.IsPackageZone());
    data.FindCloselySpacedLines(0, pairs, package);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_NEAR(pairs[0].first, 0.4000005, 1e-9);
    EXPECT_NEAR(pairs[0].second, 0.4005, 1e-9);
    const auto closeRecords = Records<CCloseSpcWarning>(MODEL_ERROR_CLOSE_SPACING);
    // The run's own records must agree with the direct search: one warning, along x, for the gap
    // between B and C.
    ASSERT_EQ(closeRecords.size(), 1u);
    EXPECT_EQ(closeRecords[0]->m_nAxis, 0);
    EXPECT_EQ(closeRecords[0]->m_nGenerated, 0);
}
} // namespace

namespace
{
TEST_F(ModelCheckRunTest, GridZonesRefuseObjectsCutByTheirFacesAndIncompatibleNeighbours)
{
    // The zone spans 0.2 to 0.6 on each axis; the cases place their parts against these faces.
    AddGridZone(Interior(), "Zone", {0.2, 0.2, 0.2}, {0.4, 0.4, 0.4});
    struct TCase
    {
        const char* name;
        int kind;
        int geom;
        TPoint3D at;
        TPoint3D size;
        bool refused;
        bool asBox;
    };
    // Along x, the first porous volume ends at 0.6, on the zone's face, and is refused. From 0.1
    // to 0.4 it crosses the face at 0.2 without a face of its own near one and passes, unless it
    // is checked as its box. A box from 0.3 to 0.4 is inside and one from 0.05 to 0.15 apart, and
    // both pass. A cylinder from 0.1 to 0.3 is cut and refused, whereas a solid block may cross.
    const TCase cases[] = {
        {"porous volume with a face on the zone's face",
         PROPS_PVR,
         GEOM_BOX,
         {0.1, 0.3, 0.3},
         {0.5, 0.1, 0.1},
         true,
         false},
        {"porous volume across the zone, no face near one",
         PROPS_PVR,
         GEOM_BOX,
         {0.1, 0.3, 0.3},
         {0.3, 0.1, 0.1},
         false,
         false},
        {"porous volume checked as its box, across the zone",
         PROPS_PVR,
         GEOM_BOX,
         {0.1, 0.3, 0.3},
         {0.3, 0.1, 0.1},
         true,
         true},
        {"porous volume checked as its box, inside the zone",
         PROPS_PVR,
         GEOM_BOX,
         {0.3, 0.3, 0.3},
         {0.1, 0.1, 0.1},
         false,
         true},
        {"porous volume checked as its box, apart from the zone",
         PROPS_PVR,
         GEOM_BOX,
         {0.05, 0.05, 0.05},
         {0.1, 0.1, 0.1},
         false,
         true},
        {"cylinder partly inside",
         PROPS_SBL,
         GEOM_CYLINDER,
         {0.1, 0.3, 0.3},
         {0.2, 0.2, 0.1},
         true,
         false},
        {"cylinder wholly inside",
         PROPS_SBL,
         GEOM_CYLINDER,
         {0.3, 0.3, 0.3},
         {0.1, 0.1, 0.1},
         false,
         false},
        {"solid block across", PROPS_SBL, GEOM_BOX, {0.1, 0.3, 0.3}, {0.3, 0.1, 0.1}, false, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ObjRefHolder<CCompObj> part = CreateComponent(c.kind, c.geom);
        part->SetName("Part");
        part->GetGeometry()->SetSize(c.size);
        part->SetTransform(CTransform(c.at, {}));
        // The flag exists only in the porous volume's properties, so the cast is made just for the
        // cases that ask for it; on another kind it would throw.
        if (c.asBox)
            dynamic_cast<CProps_PVR&>(*part->GetProps()).Values().checkAsBox = 1;
        Interior().AddChild(part.Get());
        Run();
        int refused = 0;
        // A part may also be in conflict with something else. Only records with the grid zone
        // first and the part second count as a refusal.
        for (const CComponentConflict* record : Records<CComponentConflict>(MODEL_ERROR_COMPONENTS))
            if (record->m_strFirstKind == "Grid Zone" &&
                std::string(record->m_strSecondPath.GetString()).find("Part") != std::string::npos)
                ++refused;
        EXPECT_EQ(refused, c.refused ? 1 : 0);
        Interior().RemoveChild(part.Get());
    }
}

TEST_F(ModelCheckRunTest, APorousVolumeCheckedAsItsBoxConflictsWhereverItsBoxOverlaps)
{
    // A heat source inside a porous volume passes the kind table; the volume's box does not,
    // except against the kinds that are always let through.
    struct TCase
    {
        const char* name;
        int laterKind;
        bool asBox;
        int conflicts;
    };
    const TCase cases[] = {
        {"checked by its kind", PROPS_HS3, false, 0},
        {"checked as its box", PROPS_HS3, true, 1},
        {"a gauge inside the box", PROPS_GAU, true, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The volume spans 0.2 to 0.5 and the inner part 0.3 to 0.4, so the part lies wholly
        // inside in each case; kind and flag alone decide the outcome.
        CCompObj* volume = AddBlock("Volume", {0.2, 0.2, 0.2}, {0.3, 0.3, 0.3}, PROPS_PVR);
        dynamic_cast<CProps_PVR&>(*volume->GetProps()).Values().checkAsBox = c.asBox ? 1 : 0;
        CCompObj* inside = AddBlock("Inside", {0.3, 0.3, 0.3}, {0.1, 0.1, 0.1}, c.laterKind);
        Run();
        int conflicts = 0;
        // Accepts the volume on either side of the record, so the test does not depend on which of
        // the pair is named first.
        for (const CComponentConflict* record : Records<CComponentConflict>(MODEL_ERROR_COMPONENTS))
            if (record->m_strFirstPath == "/Interior/Volume" ||
                record->m_strSecondPath == "/Interior/Volume")
                ++conflicts;
        EXPECT_EQ(conflicts, c.conflicts);
        Interior().RemoveChild(inside);
        Interior().RemoveChild(volume);
    }
}

TEST_F(ModelCheckRunTest, AZoneThatJoinsComponentsIsNotRecommended)
{
    CGroupObj& zone = AddGridZone(Interior(), "Zone", {0.2, 0.2, 0.2}, {0.4, 0.4, 0.4});
    // The exact text with the zone's name in it, since the warning carries no path by which the
    // zone could be found.
    const std::string joined = "Not recommended - Do Not Join Components box is unchecked for "
                               "grid 'Zone'.";
    // Reads the records at the moment of the call, so the same lambda serves both runs. It checks
    // along the way that each such warning has an empty path.
    const auto findings = [&]
    {
        std::vector<std::string> texts;
        for (const CPropsMiscWarning* record : Records<CPropsMiscWarning>(MODEL_ERROR_MISC))
            if (std::string(record->m_strText.GetString()).starts_with("Not recommended"))
            {
                texts.emplace_back(record->m_strText.GetString());
                EXPECT_EQ(record->m_strPath, "");
            }
        return texts;
    };
    Run();
    EXPECT_EQ(findings(), std::vector<std::string>()) << "the default keeps channels";
    // A new zone has this setting on and gives no warning; turning it off in the zone's own grid
    // settings is the only change between the two runs.
    dynamic_cast<CObjectGrid&>(*zone.GetObjectGrid()).GetSettings().PreserveChannels = 0;
    Run();
    EXPECT_EQ(findings(), std::vector<std::string>{joined});
}

TEST_F(ModelCheckRunTest, NestedZonesAreCompatibleUnlessBothAreHeatTransferZones)
{
    for (const int kind : {GRID_ZONE, GRID_ZONE_HTC})
    {
        SCOPED_TRACE(kind);
        // Each kind gets a new document beside the fixture's, so the object count and the zone
        // indexes below are the same in both rounds.
        CSorvikDoc doc;
        doc.InitNewDocument();
        CInteriorObj& interior = *doc.GetPackageRoot()->GetInterior();
        CGroupObj& outer = AddGridZone(interior, "Outer", {0.1, 0.1, 0.1}, {0.6, 0.6, 0.6});
        CGroupObj& inner = AddGridZone(outer, "Inner", {0.1, 0.1, 0.1}, {0.2, 0.2, 0.2});
        // Both zones always get the same kind, so the test covers two plain zones and two heat
        // transfer zones, not a mixed pair.
        for (CGroupObj* group : {&outer, &inner})
            dynamic_cast<CObjectGrid&>(*group->GetObjectGrid()).GetSettings().GrdType = kind;
        auto* data = dynamic_cast<CPreprocModelData*>(doc.GetPreprocModelData());
        ASSERT_NE(data, nullptr);
        // Fixes the number of objects first, because the indexes used next depend on it: 1 for the
        // package zone, 2 for the outer zone and 3 for the inner one.
        ASSERT_EQ(data->GetObjectCount(false), 4);
        const CPreprocGrid& a = *data->GetZones()[2];
        const CPreprocGrid& b = *data->GetZones()[3];
        // Two plain zones are compatible, two heat transfer zones are not; the comparison on the
        // right turns the kind into the expected answer.
        EXPECT_EQ(a.IsCompatibleWith(b, data->GetTolerance()), kind == GRID_ZONE);
        EXPECT_TRUE(a.IsCompatibleWith(*data->GetZones()[1], data->GetTolerance()))
            << "the package zone is compatible with every zone";
    }
}

TEST_F(ModelCheckRunTest, LargeModelRenderingLeavesTheOutlinesOut)
{
    AddBlock("A", {0.1, 0.1, 0.1}, {0.2, 0.2, 0.2});
    // B spans 0.2 to 0.4 and overlaps A from 0.2 to 0.3, so the objects looked at include a region
    // that has been cut.
    AddBlock("B", {0.2, 0.2, 0.2}, {0.2, 0.2, 0.2});
    for (const bool large : {false, true})
    {
        m_checkHost.largeModels = large;
        CPreprocModelData& data = Run();
        // One line covers both directions: with the option on, each object's outline must be
        // empty, and with it off each must have edges.
        for (const auto& object : data.GetObjects())
            EXPECT_EQ(object->m_region.GetOutlineEdges().GetCount() == 0, large);
    }
}
} // namespace

namespace
{
// Follows the question about zonal grids from a notice to the answer. A notice only queues it, two
// notices queue it once, and running the host's pending calls raises the box. The second part
// calls the test directly, silent and not, and then with a zone kind that raises no question.
TEST_F(ModelCheckRunTest, ZonalGridsWithFastRadiationAreAskedAboutAfterTheNotice)
{
    CGlobalSettings& settings = *m_doc.GetGlobalSettingsObject();
    settings.bEnableRadiation = 1;
    // 0 is the fast model that the message names; answering OK changes it to 1.
    settings.nRadiationModel = 0;
    CGroupObj& zone = AddGridZone(Interior(), "Zone", {0.2, 0.2, 0.2}, {0.4, 0.4, 0.4});
    // Making the zone's grid is a notice of its own: its question is answered first.
    m_boxes.answer = IDOK;
    m_host.RunPending();
    m_boxes.texts.clear();
    // The first question has been answered with OK, which changes the model, so it is set back to
    // 0 to give the two notices a reason to ask again.
    settings.nRadiationModel = 0;

    m_doc.NotifyUpdate(nullptr, kHintTreeChanged, nullptr);
    m_doc.NotifyUpdate(nullptr, kHintGeometryChanged, nullptr);
    EXPECT_TRUE(m_boxes.texts.empty()) << "not while the notice goes round";
    m_host.RunPending();
    ASSERT_EQ(m_boxes.texts.size(), 1u) << "once for both notices";
    // A search backwards from position 0 can match only at the start, so this compares the
    // beginning of the text and leaves the rest open.
    EXPECT_EQ(m_boxes.texts[0].rfind("Zonal grid cannot be used with Fast radiation model.", 0), 0u);
    EXPECT_EQ(settings.nRadiationModel, 1);

    // Only heat-transfer-coefficient zones: no question; silent, the test fails quietly.
    settings.nRadiationModel = 0;
    auto* data = dynamic_cast<CPreprocModelData*>(m_doc.GetPreprocModelData());
    ASSERT_NE(data, nullptr);
    // With a plain zone and the fast model the silent test returns 0: it reports the problem
    // through its result, without a box.
    EXPECT_EQ(data->TestZonalGridRadiation(true), 0);
    dynamic_cast<CObjectGrid&>(*zone.GetObjectGrid()).GetSettings().GrdType = GRID_ZONE_HTC;
    // The kind was changed directly, so the id is renewed and the data fetched again; the pointer
    // from before is not used for the new state.
    m_doc.GetPackageRoot()->RenewObjectId();
    data = dynamic_cast<CPreprocModelData*>(m_doc.GetPreprocModelData());
    m_boxes.texts.clear();
    // Called as not silent, so an empty list of texts shows that there was nothing to ask, not
    // that asking was suppressed.
    EXPECT_EQ(data->TestZonalGridRadiation(false), 1);
    EXPECT_TRUE(m_boxes.texts.empty());
    EXPECT_EQ(data->TestZonalGridRadiation(true), 1);
}
} // namespace

namespace
{
TEST_F(ModelCheckRunTest, BlocksWithoutEmissivityUnderAdvancedRadiation)
{
    CGlobalSettings& settings = *m_doc.GetGlobalSettingsObject();
    settings.bEnableHeatTransfer = 1;
    settings.bEnableRadiation = 1;
    settings.nRadiationModel = 1;
    struct TCase
    {
        const char* name;
        int type;
        double conductivity;
        int emissivityEnabled;
        int code;
    };
    // Code 0 stands for no conflict. A fixed temperature block without emissivity gives 26 and a
    // conducting one with conductivity 0 gives 27. With conductivity 1 the missing emissivity does
    // not matter, and with emissivity enabled the fixed temperature block passes too.
    const TCase cases[] = {
        {"fixed temperature", SOLID_FIXED_TEMPERATURE, 1.0, 0, 26},
        {"not conducting", SOLID_CONDUCTING, 0.0, 0, 27},
        {"conducting", SOLID_CONDUCTING, 1.0, 0, 0},
        {"fixed temperature with emissivity", SOLID_FIXED_TEMPERATURE, 1.0, 1, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCompObj* block = AddBlock("Block", {0.1, 0.1, 0.1}, {0.2, 0.2, 0.2});
        auto& props = dynamic_cast<CProps_SBL&>(*block->GetProps());
        props.SetType(c.type);
        props.SetConductivity(c.conductivity, c.conductivity, c.conductivity);
        props.SetEmissivityEnabled(c.emissivityEnabled);
        Run();
        const auto codes = PropsCodes();
        // The two codes are added up, so a block reported under both, or twice under one, fails
        // here even if the expected code is present.
        EXPECT_EQ(std::ranges::count(codes, 26) + std::ranges::count(codes, 27), c.code ? 1 : 0);
        if (c.code)
        {
            EXPECT_EQ(std::ranges::count(codes, c.code), 1);
        }
        Interior().RemoveChild(block);
    }
}
TEST_F(ModelCheckRunTest, LibraryFiltersKeepTheirMediumsThicknessAlongTheFlow)
{
    // Row 9 is a one-inch medium; the flow runs along y.
    const double inch = FilterMediaTable[9].thickness;
    struct TCase
    {
        const char* name;
        int type;
        double thickness;
        bool conflict;
    };
    // A difference of 1e-12 already counts as a conflict, so the thickness is held far more
    // closely than the 8e-7 tolerance used for positions. A filter described by coefficients may
    // have any thickness.
    const TCase cases[] = {
        {"the medium's own thickness", CProps_PVR::TYPE_LIBRARY_FILTER, inch, false},
        {"resized by a picometre", CProps_PVR::TYPE_LIBRARY_FILTER, inch + 1e-12, true},
        {"coefficients of any thickness", CProps_PVR::TYPE_COEFFICIENTS, 0.05, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCompObj* filter = AddBlock("Filter", {0.1, 0.1, 0.1}, {0.2, c.thickness, 0.2}, PROPS_PVR);
        auto& values = dynamic_cast<CProps_PVR&>(*filter->GetProps()).Values();
        // Medium and flow axis are set in the coefficients case as well, which shows that the type
        // decides whether the thickness is compared. Axis 1 is y, the dimension that takes the
        // case's thickness above.
        values.type = c.type;
        values.libFilter = 9;
        values.libFlowAxis = 1;
        Run();
        EXPECT_EQ(std::ranges::count(PropsCodes(), 3), c.conflict ? 1 : 0);
        Interior().RemoveChild(filter);
    }
}

// Covers two kinds of dependence the run may be unable to follow: power over time in a steady run,
// code 24, and power over the temperature of an object no longer in the model, code 10. Both use
// the same small table as their function.
TEST_F(ModelCheckRunTest, HeatSourcesWhosePowerTheRunCannotFollow)
{
    Array<CPieceLinearFunc::TPoint> points;
    points.Add({0, 1});
    points.Add({10, 2});
    const ObjRefHolder<CPieceLinearFunc> table(new CPieceLinearFunc(std::move(points)));

    // A block's power over time: a steady run cannot follow it, a transient one can.
    CCompObj* block = AddBlock("Block", {0.1, 0.1, 0.1}, {0.2, 0.2, 0.2});
    // A solid block has heat source properties of its own inside its block properties; the call
    // fills the holder with them, and the mode and the table are set through it.
    ObjRefHolder<CProps_HSx> carried;
    ASSERT_TRUE(block->GetProps()->GetHeatSourceProps(carried));
    carried->SetMode(HEAT_SOURCE_TIME);
    carried->GetTimePower().SetDependenceFunc(table.Get());
    // Without a dependence in place the check would have nothing to report, so this is confirmed
    // before the run.
    ASSERT_TRUE(carried->GetTimePower().IsDependent());
    Run();
    EXPECT_EQ(std::ranges::count(PropsCodes(), 24), 1);
    const auto records = Records<CCompPropsConflict>(MODEL_ERROR_PROPS_CONFLICT);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(std::string(records.front()->m_strName.GetString()), "Block");
    // The only change before the next run: the solver goes from steady to transient, and the
    // time-dependent power becomes acceptable.
    m_doc.GetSolverSettings()->nTemporalMode = 1;
    Run();
    EXPECT_EQ(std::ranges::count(PropsCodes(), 24), 0);
    // Back to steady and without the block, so the second half meets no remains of the first.
    m_doc.GetSolverSettings()->nTemporalMode = 0;
    Interior().RemoveChild(block);

    // A 3-D source's power over the temperature of a probe: fine while the probe is in the
    // model; a conflict and a warning once it is gone.
    CCompObj* probe = AddBlock("Probe", {0.6, 0.6, 0.6}, {0.01, 0.01, 0.01}, PROPS_MPO);
    CCompObj* source = AddBlock("Source", {0.3, 0.3, 0.3}, {0.1, 0.1, 0.1}, PROPS_HS3);
    auto& hs = dynamic_cast<CProps_HSx&>(*source->GetProps());
    hs.SetMode(HEAT_SOURCE_TEMPERATURE);
    CDependentPropObjImpl& power = hs.GetTemperaturePower();
    power.SetDependenceFunc(table.Get());
    // In this mode the argument comes from a bound object, set in the next line as node 0,
    // together with a constant.
    power.SetArgumentMode(CDependentPropObjImpl::kNodeAndConstant);
    power.SetBoundNode(0, probe);
    Run();
    EXPECT_EQ(std::ranges::count(PropsCodes(), 10), 0);
    for (const std::string& text : MiscTexts())
        EXPECT_EQ(text.find("Constant Power"), std::string::npos) << text;
    // The holder keeps the removed probe alive, so the source's node still refers to an existing
    // object. The check has to notice that the object is no longer in the model, not that it has
    // been destroyed.
    const ObjRefHolder<CCompObj> keep(probe);
    Interior().RemoveChild(probe);
    Run();
    EXPECT_EQ(std::ranges::count(PropsCodes(), 10), 1);
    const std::vector<std::string> texts = MiscTexts();
    EXPECT_EQ(std::ranges::count(texts,
                                 "Constant Power will be used for Heat Source: /Interior/Source"),
              1);
}
} // namespace

namespace
{
/// The checks of objects whose kinds the check itself does not see: imported bodies, heat
/// sinks, boards and racks, with their libraries' answers registered as the program does.
class ModelCheckObjectsTest : public ModelCheckRunTest
{
protected:
    /// An imported body of two separate boxes, 0.1 m apart along its own x: its approximation
    /// has planes inside its bounds.
    CImportObj* AddImportedBody(const char* name, const CTransform& placement)
    {
        using namespace importmesh;
        // The boxes cover 0 to 0.1 and 0.2 to 0.3 along the body's x and are joined into one
        // triangle list. The gap between them gives the single body faces that are not on its
        // bounds.
        Triangles triangles = Box({0.0, 0.0, 0.0}, {0.1, 0.1, 0.1});
        const Triangles second = Box({0.2, 0.0, 0.0}, {0.3, 0.1, 0.1});
        triangles.insert(triangles.end(), second.begin(), second.end());
        ObjRefHolder<CImportObj> object(new CImportObj);
        object->SetName(name);
        TImportedBody body;
        body.triangles = triangles;
        // Gives the approximation a set step of 0.05 on each axis, with the automatic choice
        // turned off.
        for (int k = 0; k < 3; ++k)
        {
            body.autoSteps[k] = 0;
            body.steps[k] = 0.05;
        }
        object->SetBody(&body, TPoint3D(), 0, false);
        object->SetTransform(placement);
        Interior().AddChild(object.Get());
        return object.Get();
    }

    // Members of the derived fixture: they are built after the base's document and destroyed
    // before it. The registrations are in force for the whole test body, where the objects that
    // need them are added.
    CImportedBodies m_bodies;
    TScopedRegistration<IImportedBodies> m_bodiesRegistration{m_bodies};
    CPcbBoardAccess m_boards;
    TScopedRegistration<IPcbBoardAccess> m_boardsRegistration{m_boards};
};

TEST_F(ModelCheckObjectsTest, AnImportedBodysInternalPlanesAreCoordinatesWhereverItIsPlaced)
{
    // The body's own x along global x, and turned so that its own x runs down global y.
    TAxesOrientation turned;
    // The entries are indexed by global axis and hold the body's axis and a sign. Entry 1 makes
    // global y the body's x reversed, so a plane at u in the body lies at 0.75 - u; entry 0 makes
    // global x the body's y.
    turned.entry[0] = {1, 1};
    turned.entry[1] = {0, -1};
    struct TCase
    {
        const char* name;
        CTransform placement;
        int axis;
        std::vector<double> expected;
    };
    // The body's faces are at 0, 0.1, 0.2 and 0.3. Placed at 0.25 along x they become 0.25 to
    // 0.55; turned, they count down from 0.75 to 0.45, listed here in rising order.
    const TCase cases[] = {
        {"along x", CTransform({0.25, 0.25, 0.25}, {}), 0, {0.25, 0.35, 0.45, 0.55}},
        {"turned", CTransform({0.25, 0.75, 0.25}, turned), 1, {0.45, 0.55, 0.65, 0.75}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CImportObj* body = AddImportedBody("Body", c.placement);
        const CImportObjLayout& layout = *body->GetImportLayout();
        ASSERT_GE(layout.GridLines[0].size(), 4u) << "the body has planes between its boxes";
        CPreprocModelData& data = Run();
        const double tol = data.GetTolerance();
        // Compares within the check's own tolerance, since placing a plane involves rounding and
        // coordinates may have been merged. The parameter c hides the loop's case inside the
        // lambda.
        const auto listed = [&](const std::vector<double>& list, double c)
        { return std::ranges::any_of(list, [&](double x) { return std::fabs(x - c) <= tol; }); };

        std::vector<double> axis;
        // The same planes have to appear in three lists: the axis coordinates, those of the
        // package zone and the anchors.
        data.GetAxisCoordinates(c.axis, axis, nullptr);
        std::vector<double> zone;
        data.GetZoneCoordinates(c.axis, zone, *data.GetZones()[1], nullptr, false);
        std::vector<double> anchors;
        data.GetAnchorCoordinates(c.axis, anchors);
        for (const double expected : c.expected)
        {
            EXPECT_TRUE(listed(axis, expected)) << expected;
            EXPECT_TRUE(listed(zone, expected)) << expected;
            EXPECT_TRUE(listed(anchors, expected)) << expected;
        }
        // Every plane of the approximation, not only the faces of the two boxes.
        for (const double u : layout.GridLines[0])
        {
            // Carries a plane from the body's own x to the global axis by the two placements of
            // the table.
            const double expected = c.axis == 0 ? 0.25 + u : 0.75 - u;
            EXPECT_TRUE(listed(axis, expected)) << expected;
        }
        Interior().RemoveChild(body);
    }
}

TEST_F(ModelCheckObjectsTest, ImportedBodiesMustConductAlikeAlongEveryAxis)
{
    // The machine epsilon of a double, 2^-52.
    const double eps = 2.220446049250313e-16;
    struct TCase
    {
        const char* name;
        int type;
        double k[3];
        int records;
    };
    // Differences along y and along z are both found. A z value larger by eps passes and one
    // larger by 4 * eps is reported; between 0.5 and 1 doubles lie eps / 2 apart, so both
    // differences are exact. At a fixed temperature the conductivities are not compared.
    const TCase cases[] = {
        {"isotropic", SOLID_CONDUCTING, {10.0, 10.0, 10.0}, 0},
        {"y differs", SOLID_CONDUCTING, {10.0, 20.0, 10.0}, 1},
        {"z differs", SOLID_CONDUCTING, {10.0, 10.0, 20.0}, 1},
        {"z off by the tolerance", SOLID_CONDUCTING, {0.5, 0.5, 0.5 + eps}, 0},
        {"z off by twice the tolerance", SOLID_CONDUCTING, {0.5, 0.5, 0.5 + 4 * eps}, 1},
        {"fixed temperature", SOLID_FIXED_TEMPERATURE, {10.0, 20.0, 30.0}, 0},
    };
    CImportObj* body = AddImportedBody("Body", CTransform({0.25, 0.25, 0.25}, {}));
    // The conductivity of an imported body is kept in the properties of its layout. One body
    // serves all the cases, and these properties are changed in place before each run.
    auto* block = dynamic_cast<CProps_SBL*>(body->GetImportLayout()->Props.Get());
    ASSERT_NE(block, nullptr);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        block->SetType(c.type);
        block->SetConductivity(c.k[0], c.k[1], c.k[2]);
        Run();
        std::vector<const CCompPropsConflict*> found;
        for (const CCompPropsConflict* record : Records<CCompPropsConflict>(MODEL_ERROR_PROPS_CONFLICT))
            if (record->m_nCode == 28)
                found.push_back(record);
        ASSERT_EQ(static_cast<int>(found.size()), c.records);
        if (!found.empty())
        {
            EXPECT_EQ(found[0]->m_strName, "Body");
            EXPECT_NE(std::string(found[0]->m_strPath.GetString()).find("Body"), std::string::npos);
            // At least one, because the status line counts the conflicts of the whole model and
            // not just this code.
            EXPECT_GE(m_checkHost.conflicts, 1);
        }
    }
}

TEST_F(ModelCheckObjectsTest, CompactPinFinSinksNeedTheFlow)
{
    struct TCase
    {
        const char* name;
        bool pinFins;
        bool compact;
        bool flow;
        int records;
    };
    // A record needs all three conditions: pin fins, the compact model and no flow. Each of the
    // other rows takes away one of them or more.
    const TCase cases[] = {
        {"compact pin fins, no flow", true, true, false, 1},
        {"compact pin fins with flow", true, true, true, 0},
        {"pin fins of their own, no flow", true, false, false, 0},
        {"plate fins, no flow", false, false, false, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ObjRefHolder<CHeatSinkPinsObj> sink(new CHeatSinkPinsObj);
        sink->SetName("Sink");
        sink->SetPinFins(c.pinFins);
        sink->SetDefaults(nullptr);
        // The compact model is switched on after the defaults, so they cannot undo it, and before
        // Regenerate, so that the parts are made from the finished layout.
        dynamic_cast<CHeatSinkPinsLayout&>(*sink->GetLayout()).CompactModel = c.compact ? 1 : 0;
        sink->Regenerate();
        ASSERT_GT(sink->GetChildCount(), 1) << "several parts, one record";
        Interior().AddChild(sink.Get());
        m_doc.GetGlobalSettingsObject()->bEnableFlow = c.flow ? 1 : 0;
        Run();
        std::vector<std::string> named;
        for (const CCompPropsConflict* record : Records<CCompPropsConflict>(MODEL_ERROR_PROPS_CONFLICT))
            if (record->m_nCode == 4)
                named.emplace_back(record->m_strPath.GetString());
        // Builds a list of as many copies of the sink's path as records are expected, one or none.
        // The conflict is thus reported once and under the sink, not under its parts.
        EXPECT_EQ(named, std::vector<std::string>(static_cast<std::size_t>(c.records), "/Interior/Sink"));
        Interior().RemoveChild(sink.Get());
    }
    // A radial sink has no compact model.
    ObjRefHolder<CRadialHeatSinkObj> radial(new CRadialHeatSinkObj);
    radial->SetDefaults(nullptr);
    Interior().AddChild(radial.Get());
    // Flow is still disabled from the last case, so the condition that gave the compact pin fins
    // their conflict holds here too.
    Run();
    EXPECT_EQ(std::ranges::count(PropsCodes(), 4), 0);
}

TEST_F(ModelCheckObjectsTest, BoardsThickerThanWideWarnElseTheirLayersMustFit)
{
    struct TCase
    {
        const char* name;
        TPoint3D boardSize;
        double layerThickness;
        int layersCode;
        int notFlatWarnings;
    };
    // A board is not flat when either dx or dy, 0.001 in the last two rows, is less than its
    // thickness of 0.0016. That finding comes first: the last row has layers that do not fit
    // either, yet gives the warning and no code 1.
    const TCase cases[] = {
        {"flat board, thin layers", {0.1, 0.1, 0.0016}, 3.4e-5, 0, 0},
        {"flat board, layers too thick", {0.1, 0.1, 0.0016}, 0.001, 1, 0},
        {"board thicker than wide", {0.001, 0.1, 0.0016}, 3.4e-5, 0, 1},
        {"not flat and layers too thick: the warning only", {0.1, 0.001, 0.0016}, 0.001, 0, 1},
    };
    const std::string notFlat = "The board thickness (dz) is greater than its width/length";
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
        pcb->SetName("PCB");
        pcb->GetBoardGroup()->SetSize(c.boardSize);
        for (int i = 0; i < pcb->GetLayerCount(); ++i)
            pcb->GetLayer(i)->m_dThickness = c.layerThickness;
        // A second part below the board: still one finding for the board.
        AddBoxComponent(*pcb->GetBoardGroup(), PROPS_SBL, {0.0, 0.0, 0.0}, {0.001, 0.001, 0.0016});
        pcb->SetTransform(CTransform({0.2, 0.2, 0.2}, {}));
        Interior().AddChild(pcb.Get());
        Run();
        std::vector<std::string> boards;
        for (const CCompPropsConflict* record : Records<CCompPropsConflict>(MODEL_ERROR_PROPS_CONFLICT))
            if (record->m_nCode == 1)
                boards.emplace_back(record->m_strPath.GetString() + std::string(" ") +
                                    record->m_strName.GetString());
        // Path and name are joined by a space, so the expected entry reads as the path
        // /Interior/PCB followed by the name PCB.
        EXPECT_EQ(boards, std::vector<std::string>(static_cast<std::size_t>(c.layersCode),
                                                   "/Interior/PCB PCB"));
        int warnings = 0;
        for (const CPropsMiscWarning* record : Records<CPropsMiscWarning>(MODEL_ERROR_MISC))
            if (std::string(record->m_strText.GetString()).starts_with(notFlat))
            {
                ++warnings;
                EXPECT_EQ(record->m_strPath, "/Interior/PCB");
            }
        EXPECT_EQ(warnings, c.notFlatWarnings);
        Interior().RemoveChild(pcb.Get());
    }
}

TEST_F(ModelCheckObjectsTest, TimePowerOnABoardIsReportedUnderItsBoardGroup)
{
    Array<CPieceLinearFunc::TPoint> points;
    points.Add({0, 1});
    points.Add({10, 2});
    const ObjRefHolder<CPieceLinearFunc> table(new CPieceLinearFunc(std::move(points)));
    ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
    pcb->SetName("PCB");
    pcb->GetBoardGroup()->SetName("Board");
    pcb->SetTransform(CTransform({0.2, 0.2, 0.2}, {}));
    CCompObj* chip =
        AddBoxComponent(*pcb->GetBoardGroup(), PROPS_SBL, {0.0, 0.0, 0.0}, {0.01, 0.01, 0.0016});
    chip->SetName("Chip");
    ObjRefHolder<CProps_HSx> carried;
    ASSERT_TRUE(chip->GetProps()->GetHeatSourceProps(carried));
    // Time power is a conflict here because the solver's mode is left as the new document has it,
    // which the heat source test above shows to be steady.
    carried->SetMode(HEAT_SOURCE_TIME);
    carried->GetTimePower().SetDependenceFunc(table.Get());
    Interior().AddChild(pcb.Get());
    Run();
    std::vector<std::string> named;
    for (const CCompPropsConflict* record : Records<CCompPropsConflict>(MODEL_ERROR_PROPS_CONFLICT))
        if (record->m_nCode == 24)
            named.emplace_back(record->m_strPath.GetString() + std::string(" ") +
                               record->m_strName.GetString());
    // The record names the board group in both path and name; the chip that carries the power does
    // not appear in it.
    EXPECT_EQ(named, std::vector<std::string>{"/Interior/PCB/Board Board"});
}

TEST_F(ModelCheckObjectsTest, RackServersAboveTheirLoadsOnceForEveryLayout)
{
    const auto server = [](int type, double heat, double flow)
    {
        RackServer entry;
        entry.Type = type;
        entry.Height = 0.1;
        entry.HeatLoad = heat;
        entry.FlowRate = flow;
        return entry;
    };
    struct TCase
    {
        const char* name;
        RackServer entry;
        const char* text;
    };
    // The limits stand in the texts in the document's units. The loop uses the name Rack for each
    // rack, so one pair of texts serves all the cases.
    const std::string heatText =
        "Server heat load of rack '/Interior/Rack' is more than 20000 " + UnitOf("Power");
    const std::string flowText = "Server flow rate of rack '/Interior/Rack' is more than 1.5 " +
                                 UnitOf("Volumetric Flow Rate");
    // These point into the two strings above, which must stay alive and unchanged until the last
    // comparison of the test.
    const char* heat = heatText.c_str();
    const char* flow = flowText.c_str();
    // The limits themselves are allowed: 20000 and 1.5 pass, 20000.5 and 1.51 do not. An entry
    // above both is reported for its heat only. An entry for the whole rack is held to the heat
    // limit like a server, while open slots and blanking panels are passed over whatever loads
    // they hold.
    const TCase cases[] = {
        {"server at its loads", server(RackServer::TYPE_SERVER, 20000.0, 1.5), nullptr},
        {"server too hot", server(RackServer::TYPE_SERVER, 20000.5, 0.1), heat},
        {"server too much air", server(RackServer::TYPE_SERVER, 100.0, 1.51), flow},
        {"both: the heat only", server(RackServer::TYPE_SERVER, 30000.0, 2.0), heat},
        {"whole rack too hot", server(RackServer::TYPE_WHOLE_RACK, 30000.0, 0.1), heat},
        {"open slot is no server", server(RackServer::TYPE_OPEN, 30000.0, 2.0), nullptr},
        {"blanking panel is no server", server(RackServer::TYPE_BLANKING_PANEL, 30000.0, 2.0),
         nullptr},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ObjRefHolder<CRack> rack(new CRack);
        rack->SetName("Rack");
        // Removes the servers a new layout comes with, so the case's entry is the only one the
        // check can report. The parts are then made again from the changed layout.
        rack->GetRackLayout()->Servers.RemoveAll();
        rack->GetRackLayout()->Servers.Add(c.entry);
        rack->Regenerate();
        ASSERT_GT(rack->GetChildCount(), 1);
        Interior().AddChild(rack.Get());
        Run();
        std::vector<std::string> racks;
        for (const std::string& text : MiscTexts())
            if (text.starts_with("Server "))
                racks.push_back(text);
        EXPECT_EQ(racks, c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{});
        Interior().RemoveChild(rack.Get());
    }

    // Two racks on one layout: the layout is visited once, under the first rack's path.
    ObjRefHolder<CRack> first(new CRack);
    first->SetName("Rack");
    first->GetRackLayout()->Servers.RemoveAll();
    first->GetRackLayout()->Servers.Add(server(RackServer::TYPE_SERVER, 30000.0, 0.1));
    // One server is over the heat limit and the other over the flow limit, so a single visit of
    // the layout gives two different warnings.
    first->GetRackLayout()->Servers.Add(server(RackServer::TYPE_SERVER, 100.0, 3.0));
    first->Regenerate();
    ObjRefHolder<CRack> second(new CRack);
    second->SetName("Other");
    // The second rack takes over the first one's layout object, so both racks stand for the same
    // two servers.
    second->SetLayout(first->GetLayout());
    second->Regenerate();
    second->SetTransform(CTransform({0.5, 0.0, 0.0}, {}));
    // The order of adding matters: the rack added first is the one whose path the warnings carry.
    Interior().AddChild(first.Get());
    Interior().AddChild(second.Get());
    Run();
    std::vector<std::string> racks;
    for (const std::string& text : MiscTexts())
        if (text.starts_with("Server "))
            racks.push_back(text);
    // Two texts, heat before flow as the servers are listed, and both naming Rack. A visit for
    // each rack would give four, two of them naming Other.
    EXPECT_EQ(racks, (std::vector<std::string>{heat, flow}));
}
} // namespace
