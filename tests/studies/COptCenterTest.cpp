// The optimiser study: its stored form against hand-built bytes for every schema, the row
// edits' positions and templates, the case map's questions, the objective of a case and the
// rows that leave with a deleted node.
#include "studies/COptCenter.h"

#include "model/IModelDocument.h"
#include "model/tree/CNodeObj.h"

#include "tests/document/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace
{
using namespace settings_bytes;

// A study with no best case stores and reports this value for its best objective and best penalty,
// so the expected bytes and the check after ClearAll share it.
constexpr double kLargest = std::numeric_limits<double>::max();

/// The tail of schema 6 after the two row lists, with the given values.
Bytes TailOfSix(int changed, int details)
{
    return Cat({Int(changed), Int(details), Int(0), Int(0), Int(-1), Dbl(kLargest),
                Dbl(kLargest), Int(0), Int(1), Dbl(0.01), Int(5), Dbl(0.01)});
}

// Gives a case with a single part for property 0 and no function or constraint parts. A null
// object is accepted, which lets the storing test build a case without a node. The caller owns the
// case until AddCase takes it over.
std::unique_ptr<COptCenterCase> CaseWith(CNodeObj* object, int status)
{
    auto item = std::make_unique<COptCenterCase>();
    auto part = std::make_unique<COptCenterCasePart>();
    part->object = object;
    part->property = 0;
    item->parts.push_back(std::move(part));
    item->status = status;
    return item;
}

TEST(COptCenterTest, NewStudyWritesSchemaSixWithItsDefaults)
{
    COptCenter study;
    // The two zeros are the empty lists of case definitions and objective functions. The tail
    // starts with changed = 1, so a study that was never edited already counts as changed.
    const Bytes expected = Cat({NewClass("COptCenter", 6), Int(0), Int(0), TailOfSix(1, 1)});
    EXPECT_EQ(StoreObject(&study), expected);
}

TEST(COptCenterTest, EveryFieldRoundTripsByteForByte)
{
    COptCenter study;
    // The study owns the inserted row and returns a plain pointer to it, so the row can be filled
    // in after insertion.
    study.InsertCaseDefinition(-1, nullptr)->SetProperty(4);
    study.InsertObjFunc(-1, nullptr)->function = 2;
    CConstraintInstance* constraint = study.InsertConstraint(-1, nullptr);
    constraint->function = 1;
    constraint->limit = 350.0;
    auto item = CaseWith(nullptr, COptCenterCase::kFinished);
    // The index counts from 0 and the name from 1: index 0 gives the "Case-1" expected in the
    // bytes below.
    item->SetDefaultName(0);
    study.AddCase(std::move(item));
    // From here on each setter moves a value away from the default seen in TailOfSix, for example
    // 5 cases per parameter to 7. A field that was dropped on reading would come back as its
    // default and make the second comparison fail.
    study.SetShowDetails(false);
    study.SetBest(0, -3.0, 0.0);
    study.SetStudyType(COptCenter::kOptimizationStudy);
    study.SetFixCloselySpaced(false);
    study.SetUnconvergedPrecision(0.05);
    study.SetCasesPerParameter(7);
    study.SetOptimizationPrecision(0.002);

    // The order is case definitions, objective functions, changed flag, details flag, cases,
    // constraints, best case with its objective and penalty, then the settings. Constraints follow
    // the cases although they are edited as rows like the first two lists. A class header stands
    // before the first object of each class.
    const Bytes expected = Cat(
        {NewClass("COptCenter", 6), Int(1), NewClass("COptCaseInstance", 0), Null(), Int(4),
         Null(), Int(1), NewClass("CObjFuncInstance", 1), Null(), Int(2), Int(0), Dbl(1.0),
         Int(1), Int(0), Int(1), NewClass("COptCenterCase", 3), Int(1),
         NewClass("COptCenterCasePart", 0), Null(), Int(0), Dbl(0.0), Int(0), Int(2),
         Text("Case-1"), Int(0), Dbl(kLargest), Dbl(0.0), Int(0), Int(1),
         NewClass("CConstraintInstance", 0), Null(), Int(1), Int(0), Dbl(350.0), Int(0),
         Dbl(-3.0), Dbl(0.0), Int(1), Int(0), Dbl(0.05), Int(7), Dbl(0.002)});
    EXPECT_EQ(StoreObject(&study), expected);
    // Loading and storing again proves that reader and writer agree on every byte; the getters
    // that follow check that values also landed in the right members.
    const auto back = LoadObject<COptCenter>(expected);
    EXPECT_EQ(StoreObject(back.get()), expected);
    EXPECT_EQ(back->GetCasesPerParameter(), 7);
    EXPECT_FALSE(back->GetShowDetails());
    EXPECT_FALSE(back->IsCaseMapCurrent());
}

TEST(COptCenterTest, OlderSchemasReadWithTheDefaultsOfMissingFields)
{
    // This is the part common to all the older schemas: two empty row lists, changed = 0 and
    // details = 1. Schema 0 ends here, so its whole tail comes from defaults.
    const Bytes rows = Cat({Int(0), Int(0), Int(0), Int(1)});
    struct Case
    {
        std::uint16_t schema;
        Bytes rest;
        int studyType;
        bool fix;
        double unconverged;
        int casesPerParameter;
        double precision;
    };
    // Schema 1 adds the case count; 2 adds the constraint count, the best case with its two values
    // and the study type; 3 adds the closely spaced flag and the unconverged precision; 4 adds the
    // cases per parameter and 5 the optimisation precision. A value missing from a schema must
    // come out as the default of a new study, such as 5 cases per parameter for schema 3.
    const Case cases[] = {
        {0, {}, 0, true, 0.01, 5, 0.01},
        {1, Int(0), 0, true, 0.01, 5, 0.01},
        {2, Cat({Int(0), Int(0), Int(-1), Dbl(kLargest), Dbl(kLargest), Int(1)}), 1, true, 0.01,
         5, 0.01},
        {3,
         Cat({Int(0), Int(0), Int(-1), Dbl(kLargest), Dbl(kLargest), Int(1), Int(0), Dbl(0.2)}),
         1, false, 0.2, 5, 0.01},
        // Schemas 4 and 5 hold a value before the cases per parameter that is skipped.
        {4,
         Cat({Int(0), Int(0), Int(-1), Dbl(kLargest), Dbl(kLargest), Int(1), Int(0), Dbl(0.2),
              Int(99), Int(3)}),
         1, false, 0.2, 3, 0.01},
        {5,
         Cat({Int(0), Int(0), Int(-1), Dbl(kLargest), Dbl(kLargest), Int(1), Int(0), Dbl(0.2),
              Int(99), Int(3), Dbl(0.004)}),
         1, false, 0.2, 3, 0.004},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.schema);
        const auto study =
            LoadObject<COptCenter>(Cat({NewClass("COptCenter", c.schema), rows, c.rest}));
        EXPECT_EQ(study->GetStudyType(), c.studyType);
        EXPECT_EQ(study->GetFixCloselySpaced(), c.fix);
        EXPECT_EQ(study->GetUnconvergedPrecision(), c.unconverged);
        EXPECT_EQ(study->GetCasesPerParameter(), c.casesPerParameter);
        EXPECT_EQ(study->GetOptimizationPrecision(), c.precision);
        EXPECT_EQ(study->GetConstraintCount(), 0);
        EXPECT_EQ(study->GetBestCase(), -1);
        // Read back as stored: the definitions are current.
        EXPECT_TRUE(study->IsCaseMapCurrent());
        // Written again, the study is schema 6.
        const Bytes again = StoreObject(study.get());
        const Bytes head = NewClass("COptCenter", 6);
        // Only the class header with its schema number is compared; the rest of the bytes differs
        // from row to row of the table.
        EXPECT_TRUE(std::equal(head.begin(), head.end(), again.begin()));
    }
}

TEST(COptCenterTest, DamagedFilesAreRefused)
{
    const Bytes head = NewClass("COptCenter", 6);
    struct Case
    {
        const char* what;
        Bytes bytes;
        int cause;
    };
    // The cause tells the failures apart: bytes that run out give endOfFile, a negative count or a
    // null row gives genericException, and a row of the wrong class gives badClass. The truncated
    // tail stops right after the best case of -1, where its objective should follow.
    const Case cases[] = {
        {"row count beyond the bytes", Cat({head, Int(0x7FFFFFFF)}), CArchiveException::endOfFile},
        {"negative count", Cat({head, Int(0), Int(-5)}), CArchiveException::genericException},
        {"null row", Cat({head, Int(1), Null()}), CArchiveException::genericException},
        {"row of another class", Cat({head, Int(1), NewClass("CConstraintInstance", 0)}),
         CArchiveException::badClass},
        {"case count beyond the bytes", Cat({head, Int(0), Int(0), Int(1), Int(1), Int(1000)}),
         CArchiveException::endOfFile},
        {"truncated tail", Cat({head, Int(0), Int(0), Int(1), Int(1), Int(0), Int(0), Int(-1)}),
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadFailure<COptCenter>(c.bytes), c.cause);
    }
}

TEST(COptCenterTest, InsertPositionsAndTemplates)
{
    COptCenter study;
    ObjRefHolder<CCmdParameter> parameter(new CCmdParameter);
    COptCaseInstance templateRow;
    templateRow.SetParameter(parameter.Get());
    templateRow.SetProperty(9);

    // A new study starts out as changed, so the map is cleared before an edit whose effect on the
    // flag is checked.
    study.ClearCaseMap();
    // -1 appends an empty row whatever the template.
    COptCaseInstance* appended = study.InsertCaseDefinition(-1, &templateRow);
    EXPECT_EQ(appended->GetParameter(), nullptr);
    EXPECT_EQ(appended->GetProperty(), -1);
    EXPECT_FALSE(study.IsCaseMapCurrent());

    // A negative position counts as 0; the row copies the template's parameter and property.
    COptCaseInstance* front = study.InsertCaseDefinition(-5, &templateRow);
    EXPECT_EQ(study.GetCaseDefinition(0), front);
    EXPECT_EQ(front->GetParameter(), parameter.Get());
    EXPECT_EQ(front->GetProperty(), 9);
    EXPECT_EQ(front->GetObject(), nullptr);
    // Past the end appends; without a template the row is empty.
    COptCaseInstance* last = study.InsertCaseDefinition(10, nullptr);
    EXPECT_EQ(study.GetCaseDefinition(2), last);
    EXPECT_EQ(last->GetProperty(), -1);
    // The order is now front, middle, appended, last. The pointers taken earlier stay valid while
    // rows are inserted around them.
    COptCaseInstance* middle = study.InsertCaseDefinition(1, &templateRow);
    EXPECT_EQ(study.GetCaseDefinition(1), middle);
    EXPECT_EQ(study.GetCaseDefinitionCount(), 4);

    // The row holds a reference: the parameter outlives its other holders.
    parameter.Clear();
    templateRow.ReleaseParameter();
    EXPECT_TRUE(front->GetParameter()->values.empty());

    // With four rows the valid positions are 0 to 3. Unlike insertion, removal does not clamp: 4
    // and -1 are refused.
    EXPECT_FALSE(study.RemoveCaseDefinition(4));
    EXPECT_FALSE(study.RemoveCaseDefinition(-1));
    study.ClearCaseMap();
    EXPECT_TRUE(study.RemoveCaseDefinition(0));
    EXPECT_EQ(study.GetCaseDefinition(0), middle);
    EXPECT_FALSE(study.IsCaseMapCurrent());
    // Three rows remain after the removal, so position 3 is just past the end and gives null
    // instead of failing.
    EXPECT_EQ(study.GetCaseDefinition(3), nullptr);

    CObjFuncInstance functionTemplate;
    functionTemplate.function = 3;
    functionTemplate.sense = 1;
    study.InsertObjFunc(-1, nullptr);
    // As with case definitions, -1 appends but any other negative position, here -2, inserts at
    // the front.
    CObjFuncInstance* function = study.InsertObjFunc(-2, &functionTemplate);
    EXPECT_EQ(study.GetObjFunc(0), function);
    EXPECT_EQ(function->function, 3);
    EXPECT_EQ(function->sense, 0); // only the function id is taken

    CConstraintInstance constraintTemplate;
    constraintTemplate.function = 2;
    constraintTemplate.limit = 5.0;
    CConstraintInstance* constraint = study.InsertConstraint(0, &constraintTemplate);
    EXPECT_EQ(constraint->function, 2);
    // Only the function id comes from the template; the limit of 5 stays behind and the new row
    // starts at 0. Appending with -1 takes nothing at all, hence the id of -1 below.
    EXPECT_EQ(constraint->limit, 0.0);
    EXPECT_EQ(study.InsertConstraint(-1, &constraintTemplate)->function, -1);

    // The three methods share one signature, so they can be called through a member pointer. The
    // map is cleared before each call so that every one must mark the definitions as changed by
    // itself.
    for (auto clear : {&COptCenter::ClearCaseDefinitions, &COptCenter::ClearObjFuncs,
                       &COptCenter::ClearConstraints})
    {
        study.ClearCaseMap();
        (study.*clear)();
        EXPECT_FALSE(study.IsCaseMapCurrent());
    }
    EXPECT_EQ(study.GetCaseDefinitionCount() + study.GetObjFuncCount() +
                  study.GetConstraintCount(),
              0);
}

TEST(COptCenterTest, DeletedNodeTakesItsRowsAndTheMapButNotTheChangedFlag)
{
    ObjRefHolder<CNodeObj> deleted(new CNodeObj);
    ObjRefHolder<CNodeObj> kept(new CNodeObj);
    for (const bool changedBefore : {false, true})
    {
        SCOPED_TRACE(changedBefore);
        COptCenter study;
        // The deleted node's rows stand on both sides of the kept one, so removal has to cope with
        // positions that shift as rows leave.
        study.InsertCaseDefinition(-1, nullptr)->SetObject(deleted.Get());
        study.InsertCaseDefinition(-1, nullptr)->SetObject(kept.Get());
        study.InsertCaseDefinition(-1, nullptr)->SetObject(deleted.Get());
        study.InsertObjFunc(-1, nullptr)->object = kept.Get();
        study.InsertConstraint(-1, nullptr)->object = deleted.Get();
        // The case names only the kept node, yet it goes too: losing rows is enough to empty the
        // map.
        study.AddCase(CaseWith(kept.Get(), COptCenterCase::kWaiting));
        // This must come after the insertions, since each of them marks the definitions as changed
        // and would overwrite the false run.
        study.SetDefinitionsChanged(changedBefore);

        // Other hints change nothing.
        study.OnUpdate(nullptr, 0x400, deleted.Get());
        EXPECT_EQ(study.GetCaseDefinitionCount(), 3);

        study.OnUpdate(nullptr, kHintNodeDeleted, deleted.Get());
        ASSERT_EQ(study.GetCaseDefinitionCount(), 1);
        EXPECT_EQ(study.GetCaseDefinition(0)->GetObject(), kept.Get());
        EXPECT_EQ(study.GetObjFuncCount(), 1);
        EXPECT_EQ(study.GetConstraintCount(), 0);
        EXPECT_EQ(study.GetCaseCount(), 0);
        EXPECT_EQ(study.AreDefinitionsChanged(), changedBefore);
    }
}

TEST(COptCenterTest, DeletedNodeOfAnOlderMapEmptiesTheMap)
{
    // The rows were edited after the map was made: only the map still names the node.
    ObjRefHolder<CNodeObj> deleted(new CNodeObj);
    COptCenter study;
    study.AddCase(CaseWith(deleted.Get(), COptCenterCase::kWaiting));
    study.OnUpdate(nullptr, kHintNodeDeleted, deleted.Get());
    EXPECT_EQ(study.GetCaseCount(), 0);
    // The flag is still that of a new study; emptying the map here does not turn it off.
    EXPECT_TRUE(study.AreDefinitionsChanged());

    // A node the study does not use leaves the map alone.
    ObjRefHolder<CNodeObj> other(new CNodeObj);
    // The holder still keeps the node alive, so it can be named by a new case after the deletion
    // hint.
    study.AddCase(CaseWith(deleted.Get(), COptCenterCase::kWaiting));
    study.OnUpdate(nullptr, kHintNodeDeleted, other.Get());
    EXPECT_EQ(study.GetCaseCount(), 1);
}

TEST(COptCenterTest, ObjectiveAndBestCase)
{
    COptCenter study;
    auto item = std::make_unique<COptCenterCase>();
    auto function = std::make_unique<COptCenterFuncPart>();
    function->sense = 1;
    function->weight = 2.0;
    // A divisor of 0 means the value is not divided: the objective below is -(2 × 10) = -20,
    // negative because sense 1 maximises.
    function->divisor = 0.0;
    function->value = 10.0;
    item->functions.push_back(std::move(function));
    auto constraint = std::make_unique<COptCenterConstraintPart>();
    constraint->kind = 0;
    constraint->limit = 5.0;
    constraint->value = 7.0;
    item->constraints.push_back(std::move(constraint));
    item->status = COptCenterCase::kFinished;
    study.AddCase(std::move(item));

    double objective = 0.0;
    double penalty = 0.0;
    double total = 0.0;
    // The value 7 is 2 above the limit of 5, and the penalty is half the square of the excess: 0.5
    // × 2 × 2 = 2. The total is -20 + 2 = -18. The results go to the three arguments only, and the
    // best case stays -1.
    study.ComputeObjective(0, 1.0, objective, penalty, total);
    EXPECT_EQ(objective, -20.0);
    EXPECT_EQ(penalty, 2.0);
    EXPECT_EQ(total, -18.0);
    EXPECT_EQ(study.GetBestCase(), -1);

    // Loosening the limit removes the penalty: the case becomes the best one.
    study.UpdateConstraintInCases(nullptr, -1, 0, 8.0);
    EXPECT_EQ(study.GetCase(0)->penalty, 0.0);
    EXPECT_EQ(study.GetCase(0)->objective, -20.0);
    EXPECT_EQ(study.GetBestCase(), 0);
    EXPECT_EQ(study.GetBestObjective(), -20.0);

    // Minimising with weight 1: the total follows, the stored penalty stays.
    study.GetCase(0)->penalty = 9.0;
    study.UpdateObjFuncInCases(nullptr, -1, 0, 1.0);
    EXPECT_EQ(study.GetCase(0)->objective, 10.0);
    EXPECT_EQ(study.GetCase(0)->penalty, 9.0);

    struct KindCase
    {
        int kind;
        double value;
        double penalty;
    };
    // With a limit of 5, kind 0 penalises a value above it, kind 2 one below it, and kind 1
    // penalises 4 but not 5. Kind 3 sets no penalty even at 9. A distance of 1 costs 0.5 × 1 × 1 =
    // 0.5.
    const KindCase kinds[] = {{0, 4.0, 0.0}, {0, 6.0, 0.5}, {1, 4.0, 0.5}, {1, 5.0, 0.0},
                              {2, 4.0, 0.5}, {2, 6.0, 0.0}, {3, 9.0, 0.0}};
    for (const KindCase& k : kinds)
    {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " value " << k.value);
        COptCenterConstraintPart& part = *study.GetCase(0)->constraints[0];
        part.kind = k.kind;
        // The update above raised the limit to 8, so it is set back for each row.
        part.limit = 5.0;
        part.value = k.value;
        study.ComputeObjective(0, 1.0, objective, penalty, total);
        EXPECT_EQ(penalty, k.penalty);
    }
}

TEST(COptCenterTest, CaseMapQuestions)
{
    ObjRefHolder<CNodeObj> node(new CNodeObj);
    COptCenter study;
    EXPECT_FALSE(study.IsPropertyInMap(node.Get(), 0));
    EXPECT_EQ(study.GetCurrentCase(), nullptr);
    // The four cases take positions 0 to 3 in this order; the expected indices below depend on it.
    study.AddCase(CaseWith(node.Get(), COptCenterCase::kFinished));
    study.AddCase(CaseWith(node.Get(), COptCenterCase::kStarted));
    study.AddCase(CaseWith(node.Get(), COptCenterCase::kResultsOnly));
    study.AddCase(CaseWith(node.Get(), COptCenterCase::kWaiting));
    EXPECT_TRUE(study.IsPropertyInMap(node.Get(), 0));
    EXPECT_FALSE(study.IsPropertyInMap(node.Get(), 1));
    // CaseWith adds no function parts, so a node that is in the map through a property is still
    // not found as an objective.
    EXPECT_FALSE(study.IsObjFuncInMap(node.Get(), 0));
    EXPECT_EQ(study.GetRunningCaseCount(), 1);
    EXPECT_FALSE(study.IsRemoteCaseRunning());
    // A started case counts as remote only once it has a run slot; until then it is running but
    // not remote.
    study.GetCase(1)->runSlot = 42;
    EXPECT_TRUE(study.IsRemoteCaseRunning());
    // The search includes its start position and accepts cases that are waiting or results only.
    // From 0 it passes the finished and the started case and stops at 2; from 3 it returns 3
    // itself; from 4, past the end, it gives -1.
    EXPECT_EQ(study.NextRunnableCase(0), 2);
    EXPECT_EQ(study.NextRunnableCase(3), 3);
    EXPECT_EQ(study.NextRunnableCase(4), -1);
    study.SetCurrentCaseIndex(3);
    EXPECT_EQ(study.GetCurrentCase(), study.GetCase(3));
    // An index past the last case is not refused by the setter; the getter answers null for it.
    study.SetCurrentCaseIndex(4);
    EXPECT_EQ(study.GetCurrentCase(), nullptr);

    study.InsertCaseDefinition(-1, nullptr);
    // A best case and a row are set first so that ClearAll has something to reset in each of the
    // values checked below.
    study.SetBest(1, 1.0, 0.0);
    study.ClearAll();
    EXPECT_EQ(study.GetCaseCount(), 0);
    EXPECT_EQ(study.GetCaseDefinitionCount(), 0);
    EXPECT_EQ(study.GetBestCase(), -1);
    EXPECT_EQ(study.GetBestPenalty(), kLargest);
    EXPECT_TRUE(study.AreDefinitionsChanged());
}
} // namespace
