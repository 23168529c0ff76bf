// The optimiser's Build Map: the checks of the study's rows with their log, the combinations of
// parameter values, duplicates, the bound test of an optimisation and its space-filling map.
#include "studies/COptCenter.h"

#include "studies/CCmdParameter.h"
#include "studies/CCmdParameterFormulaEval.h"
#include "studies/CGlobalCaseMap.h"
#include "studies/IStudyRunHost.h"
#include "studies/StudyTables.h"

#include "document/CSorvikDoc.h"

#include "model/IGlobalSettings.h"
#include "model/tree/CNodeObj.h"

#include "foundation/CUnitsTable.h"
#include "foundation/IUpdateListener.h"
#include "foundation/UpdateHints.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

/// One node of the combination tree a build enumerates: a value of its definition's parameter.
struct TCaseNode
{
    // Plain back pointer used for walking up. The parent owns this node through `children`, so it
    // outlives it.
    TCaseNode* parent = nullptr;
    /// Null for the root.
    COptCaseInstance* definition = nullptr;
    // Held as the parameter stores it; conversion to a display unit happens only when a log line
    // is formatted.
    double value = 0.0;
    /// -1 for a value computed by a formula.
    int index = -1;
    // Owning pointers keep each node at a fixed address while the vector grows, so `parent` and
    // the raw pointers in a leaves list stay valid until the root is destroyed.
    std::vector<std::unique_ptr<TCaseNode>> children;
};

namespace
{
constexpr unsigned int kCannotStartId = 2741;
constexpr const char* kCannotStart =
    "Cannot start optimization. See Details\nsection for more information.";
constexpr unsigned int kSaveFirstId = 2742;
constexpr const char* kSaveFirst =
    "The project has not been saved yet.\nSave it before the case map is built: the cases "
    "are written beside it.";
// The text loaded for this id is used as a format string with one integer argument, so a
// replacement text must keep exactly one %d.
constexpr unsigned int kProceedQuestionId = 2743;
constexpr const char* kProceedQuestion = "Case map contains %d cases. Proceed?";
/// The hint the bound test sends before it checks the model.
constexpr std::uint64_t kHintBoundTest = kHintTreeChanged | kHintGeometryChanged | kHintAppearance;

// Gives null both without a document and when its library is of another type; CFormulaScope relies
// on that to fall back to its own library.
CCmdParametersLib* GetLibrary(CSorvikDoc* document)
{
    return document ? dynamic_cast<CCmdParametersLib*>(document->GetParametersLib()) : nullptr;
}

/// The evaluator of a function parameter's formula over the project's parameters; a project
/// without a parameter library still knows the parameter's own masters.
class CFormulaScope
{
public:
    // Picks the project's library if there is one, else fills `m_local` with the parameter's
    // masters. The evaluator is initialised only after that, so the masters are already in the
    // library it receives.
    CFormulaScope(const CCmdParameter& parameter, CSorvikDoc* document)
    {
        const CCmdParametersLib* library = GetLibrary(document);
        if (!library)
        {
            for (int m = 0; m < parameter.GetMasterCount(); ++m)
                m_local.Add(parameter.GetMaster(m));
            library = &m_local;
        }
        evaluator.Init(library);
    }
    // The evaluator may have been initialised with the address of this object's own `m_local`, so
    // a copy could refer to the library of another scope.
    CFormulaScope(const CFormulaScope&) = delete;
    CFormulaScope& operator=(const CFormulaScope&) = delete;

    CCmdParameterFormulaEval evaluator;

private:
    CCmdParametersLib m_local;
};

/// The nearest node from `node` up to the root whose definition's parameter is `parameter`.
const TCaseNode* FindAncestor(const TCaseNode* node, const CCmdParameter* parameter)
{
    // The search includes the starting node. The root has no definition, so it never matches, and
    // its null parent ends the loop.
    for (; node; node = node->parent)
        if (node->definition && node->definition->GetParameter() == parameter)
            return node;
    return nullptr;
}

/// " name = value unit" of a parameter's value in its display unit.
CString FormatInDisplayUnit(const char* format, const CCmdParameter& parameter, double value,
                            const CSorvikDoc* document)
{
    // Without a document the stored value is printed unconverted and the unit stays empty.
    // `format` must take a string, a double and a string, in that order.
    CString unitName;
    double shown = value;
    if (document)
    {
        const CUnitsTable& units = document->GetUnitsTable();
        shown = units.ToDisplay(parameter.type, value, false);
        if (const TQuantityDef* quantity = units.GetQuantity(parameter.type))
            if (const TUnitDef* unit = quantity->GetSelectedUnit())
                unitName = unit->GetName();
    }
    return FormatString(format, parameter.name.GetString(), shown, unitName.GetString());
}

/// The divisor of a function part: the ambient temperature for a temperature.
double FunctionDivisor(int function, CSorvikDoc* document)
{
    // A divisor of 1.0 leaves a value unchanged, so it serves for other quantities and also when
    // the document or its settings are absent.
    if (GetObjFuncQuantity(function) != study_quantity::kTemperature || !document)
        return 1.0;
    const IGlobalSettings* global = document->GetGlobalSettings();
    return global ? global->GetTemperature() : 1.0;
}

// Gives the case its own part for each row, with sense and weight taken as they are now. The value
// starts at the lowest finite double, which is -max() and not min(), the smallest positive normal
// number.
void AddFunctionParts(COptCenterCase& item, const std::vector<CObjFuncInstance*>& rows,
                      CSorvikDoc* document)
{
    for (const CObjFuncInstance* row : rows)
    {
        auto part = std::make_unique<COptCenterFuncPart>();
        part->object = row->object;
        part->function = row->function;
        part->sense = row->sense;
        part->weight = row->weight;
        part->value = -std::numeric_limits<double>::max();
        part->divisor = FunctionDivisor(row->function, document);
        item.functions.push_back(std::move(part));
    }
}

// Parts must be added in the same order for every case of a map, because FindDuplicate compares
// them by position.
void AddPart(COptCenterCase& item, const COptCaseInstance& definition, double value)
{
    auto part = std::make_unique<COptCenterCasePart>();
    part->object = definition.GetObject();
    part->property = definition.GetProperty();
    part->value = value;
    item.parts.push_back(std::move(part));
}

/// The values of a leaf's path, root first (the list order).
std::vector<const TCaseNode*> PathOf(const TCaseNode* leaf)
{
    std::vector<const TCaseNode*> path;
    // Stops at the root, which has no definition. Nodes are gathered leaf first and then reversed,
    // so the parts of a case follow the order of the definitions list.
    for (const TCaseNode* node = leaf; node && node->definition; node = node->parent)
        path.push_back(node);
    std::reverse(path.begin(), path.end());
    return path;
}

// Compares relative to the larger magnitude: 100 and 100.0005 match (ratio about 5e-6), 100 and
// 100.01 do not (about 1e-4). Two zeros are accepted before the division, which would otherwise be
// 0/0; zero against any nonzero value gives ratio 1 and does not match.
bool ValuesMatch(double a, double b)
{
    const double larger = std::max(std::fabs(a), std::fabs(b));
    return larger == 0.0 || std::fabs(a - b) / larger <= 1e-5;
}

} // namespace

// Sets the parts in order and stops at the first one without an object or refused by it. Parts set
// before that stay on the model, so callers put SaveModelState before this call and
// RestoreModelState after it, on failure too. `text` gets each part as "name:type-value;" before
// it is applied, so a refused part is the last one listed.
bool COptCenter::ApplyCaseValues(const COptCenterCase& item, CString* text)
{
    for (const auto& part : item.parts)
    {
        if (text && part->object)
            *text += part->object->GetName() + ":" + GetParamTypeName(part->property) + "-" +
                     FormatDouble(part->value) + ";";
        if (!part->object || !part->object->SetParamValue(part->property, part->value))
            return false;
    }
    return true;
}

// ---- The log --------------------------------------------------------------------------------

void COptCenter::AppendLog(const CString& text, IOptSetupLog& log)
{
    log.AppendText(text + "\r\n");
}

// Compares parameters by address, not by name, and answers 1 or 0.
int COptCenter::IsParameterInDefinitions(const std::vector<COptCaseInstance*>& list,
                                         const CCmdParameter* parameter)
{
    return std::any_of(list.begin(), list.end(), [parameter](const COptCaseInstance* row)
                       { return row->GetParameter() == parameter; })
               ? 1
               : 0;
}

// Writes the specific reason to the log and shows the general message in a box. It does not stop
// the setup; the caller has to return.
void COptCenter::SetupFailed(const CString& text, IOptSetupLog& log)
{
    AppendLog(text, log);
    (void)AfxMessageBox(LoadResStringOr(kCannotStartId, kCannotStart), MB_OK | MB_ICONINFORMATION);
}

// ---- Duplicates -----------------------------------------------------------------------------

int COptCenter::FindDuplicate(int index) const
{
    // Gives the lowest earlier index whose case has equal values, or -1. A case with constraints
    // neither is a duplicate nor counts as one. Only the values are compared, position by
    // position, and for functions only their number, which fits cases built from one and the same
    // list of rows.
    const COptCenterCase* item = GetCase(index);
    if (!item || !item->constraints.empty())
        return -1;
    for (int i = 0; i < index; ++i)
    {
        const COptCenterCase& other = *m_cases[static_cast<std::size_t>(i)];
        if (other.parts.size() != item->parts.size() ||
            other.functions.size() != item->functions.size() || !other.constraints.empty())
            continue;
        bool same = true;
        for (std::size_t k = 0; k < item->parts.size() && same; ++k)
            same = ValuesMatch(other.parts[k]->value, item->parts[k]->value);
        if (same)
            return i;
    }
    return -1;
}

// ---- Combinations ---------------------------------------------------------------------------

void COptCenter::EnumerateCases(TCaseNode& parent, const std::vector<COptCaseInstance*>& list,
                                int depth, std::vector<TCaseNode*>& leaves, IOptSetupLog& log,
                                bool boundsOnly)
{
    // Recurses depth first, one level per definition, and records a leaf only at the last level.
    // Two independent parameters with 3 and 2 values give 6 leaves. A level that adds no child
    // ends its branch, which is how an undefined combination disappears. The list must not be
    // empty, and masters must stand before the parameters that depend on them, since only
    // ancestors are searched.
    const int length = static_cast<int>(list.size());
    COptCaseInstance* definition = list[static_cast<std::size_t>(depth)];
    const CCmdParameter* parameter = definition->GetParameter();
    if (!parameter)
        return;
    // The node is stored in its parent before the recursion starts, so deeper levels can reach it
    // through FindAncestor and the leaf pointers refer to nodes owned by the tree.
    const auto addChild = [&](double value, int index)
    {
        auto node = std::make_unique<TCaseNode>();
        node->parent = &parent;
        node->definition = definition;
        node->value = value;
        node->index = index;
        TCaseNode* added = node.get();
        parent.children.push_back(std::move(node));
        if (depth == length - 1)
            leaves.push_back(added);
        else
            EnumerateCases(*added, list, depth + 1, leaves, log, boundsOnly);
    };
    // A parameter already varied higher up the path repeats that value instead of branching again.
    // Two rows sharing a parameter with 3 values therefore give 3 combinations, not 9.
    const auto addIndependent = [&](bool bounded)
    {
        if (const TCaseNode* ancestor = FindAncestor(&parent, parameter);
            ancestor && ancestor->index != -1)
        {
            double value = 0.0;
            if (parameter->GetValue(ancestor->index, value))
                addChild(value, ancestor->index);
            return;
        }
        double low = 0.0;
        double high = 0.0;
        // With `bounded`, only values equal to the reported minimum or maximum are kept: for a
        // range of 1 to 5, the values 1, 2, 5 leave 1 and 5. If the range cannot be read, nothing
        // is added.
        const bool hasRange = parameter->GetMinValue(low) && parameter->GetMaxValue(high);
        for (int i = 0; i < parameter->GetValueCount(); ++i)
        {
            const double value = parameter->values[static_cast<std::size_t>(i)];
            if (!bounded || (hasRange && (value == low || value == high)))
                addChild(value, i);
        }
    };

    switch (parameter->GetDependencyKind())
    {
    case CCmdParameter::kLinked:
    {
        // A linked parameter follows its first master by position in the value list: with the
        // master at index 2, it takes its own third value and adds one child, not a branch for
        // each value.
        const CCmdParameter* master =
            parameter->GetMasterCount() > 0 ? parameter->GetMaster(0) : nullptr;
        const TCaseNode* ancestor = master ? FindAncestor(&parent, master) : nullptr;
        // With no master on the path there is no index to follow, so the parameter runs through
        // all its values. `false` is passed here, so this holds for the bound test as well.
        if (!ancestor || ancestor->index == -1)
        {
            addIndependent(false);
            return;
        }
        const int j = ancestor->index;
        if (j < parameter->GetValueCount())
        {
            addChild(parameter->values[static_cast<std::size_t>(j)], j);
            return;
        }
        // The master has more values than the linked parameter. With 4 against 3, index 3 has no
        // counterpart, so no child is added and the combination is dropped with a log line.
        double masterValue = 0.0;
        (void)master->GetValue(j, masterValue);
        CString line = FormatInDisplayUnit(
            "%s = %8.3f %s", *master, masterValue, m_pDocument);
        AppendLog(FormatString("Linked parameter %s undefined when parameter %s; case removed",
                               parameter->name.GetString(), line.GetString()),
                  log);
        return;
    }
    case CCmdParameter::kFunction:
    {
        // Collects the master values for the error message. Each part is inserted before the
        // closing bracket, so the text grows from "()" to "( a = 1.000 mm b = 2.000 mm)", apart
        // from number padding.
        CString text = "()";
        CFormulaScope scope(*parameter, m_pDocument);
        CCmdParameterFormulaEval& evaluator = scope.evaluator;
        for (int m = 0; m < parameter->GetMasterCount(); ++m)
        {
            const CCmdParameter* master = parameter->GetMaster(m);
            const TCaseNode* ancestor = master ? FindAncestor(&parent, master) : nullptr;
            // Only masters whose ancestor holds a listed value can be set by index; an index of -1
            // marks a computed value.
            if (!ancestor || ancestor->index == -1)
                continue;
            evaluator.SetValueByIndex(*master, ancestor->index);
            double value = 0.0;
            (void)master->GetValue(ancestor->index, value);
            const CString part = FormatInDisplayUnit(" %s = %8.3f %s", *master, value, m_pDocument);
            text.Insert(text.GetLength() - 1, part);
        }
        try
        {
            // The -1 keeps later levels from using this computed value as a position in a value
            // list.
            const double value = evaluator.Evaluate(parameter->formula.GetString());
            addChild(value, -1);
        }
        catch (...)
        {
            // A formula that cannot be evaluated at these master values costs only this
            // combination; the other branches go on.
            AppendLog(FormatString("Function %s undefined at %s; case removed",
                                   parameter->name.GetString(), text.GetString()),
                      log);
        }
        return;
    }
    default:
        // The restriction to extreme values applies to independent parameters alone. A function
        // still gets one computed value for each combination of its masters.
        addIndependent(boundsOnly);
        return;
    }
}

// ---- Build Map ------------------------------------------------------------------------------

void COptCenter::Setup(IOptSetupLog& log)
{
    // Reset before the first possible return, so a setup that stops early does not leave the count
    // of a previous map.
    m_nMapCaseCount = 0;
    const CString folder = GetRunFolder();
    log.Clear();
    if (folder.IsEmpty())
    {
        // The cases are project files beside the project: without one they would land in
        // whatever folder the program was started from.
        (void)AfxMessageBox(LoadResStringOr(kSaveFirstId, kSaveFirst), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (m_nStudyType == kOptimizationStudy)
        SetupOptimization(log);
    else
        SetupParametric(log);
}

namespace
{
/// Logs the objective rows and gives the valid ones.
std::vector<CObjFuncInstance*> CheckObjFuncs(const std::vector<std::unique_ptr<CObjFuncInstance>>& rows,
                                             IOptSetupLog& log)
{
    COptCenter::AppendLog("Processing Objective Functions...", log);
    std::vector<CObjFuncInstance*> valid;
    int number = 0;
    for (const auto& row : rows)
    {
        // Counts every row, valid or not, so the number in a message is the row's position in the
        // list.
        ++number;
        CString message;
        if (row->IsValid(message))
            valid.push_back(row.get());
        else
            COptCenter::AppendLog(
                FormatString("Objective Function #%d invalid - %s", number, message.GetString()),
                log);
    }
    COptCenter::AppendLog(
        FormatString("%d Objective Function(s) valid", static_cast<int>(valid.size())), log);
    // The pointers belong to the rows passed in and are usable only as long as those rows exist.
    return valid;
}

/// The definitions that pass their check, each with its 1-based number; every other one is
/// logged.
std::vector<std::pair<int, COptCaseInstance*>>
CheckDefinitions(const std::vector<std::unique_ptr<COptCaseInstance>>& rows, IOptSetupLog& log)
{
    std::vector<std::pair<int, COptCaseInstance*>> valid;
    int number = 0;
    for (const auto& row : rows)
    {
        // The number travels with the row because the callers report further problems after
        // sorting the rows into groups, when the position can no longer be derived.
        ++number;
        CString message;
        if (row->IsValid(message))
            valid.emplace_back(number, row.get());
        else
            COptCenter::AppendLog(
                FormatString("Case Definition #%d invalid - %s", number, message.GetString()), log);
    }
    return valid;
}

/// The first master of a function parameter that no definition of the list varies; null
/// when every one is varied.
const CCmdParameter* MissingMaster(const CCmdParameter& parameter,
                                   const std::vector<COptCaseInstance*>& list)
{
    // A function without masters passes, as there is nothing to look up.
    for (int m = 0; m < parameter.GetMasterCount(); ++m)
        if (!COptCenter::IsParameterInDefinitions(list, parameter.GetMaster(m)))
            return parameter.GetMaster(m);
    return nullptr;
}
} // namespace

// Builds the full set of combinations: rows are checked and ordered, EnumerateCases expands them,
// duplicates go, and each remaining case is applied to the model and saved as a project.
// ClearCaseMap runs before the rows are checked, so a later stop does not bring the earlier map
// back.
void COptCenter::SetupParametric(IOptSetupLog& log)
{
    auto& host = TRegistry<IStudyRunHost>::Get();
    // The question is put only when there are cases to lose; any answer other than kProceedBuild
    // leaves them as they are.
    if (!m_cases.empty() && host.AskBuildCaseMap(false) != IStudyRunHost::kProceedBuild)
        return;
    (void)PrepareRunFolder(true, true);
    ClearCaseMap();

    AppendLog("Processing Case Definitions...", log);
    // Independent rows go into the list at once and dependent ones wait for a second pass. This
    // places independent masters ahead of their dependents whatever the order of the rows, as
    // EnumerateCases needs.
    std::vector<COptCaseInstance*> working;
    std::vector<std::pair<int, COptCaseInstance*>> dependent;
    for (const auto& [number, row] : CheckDefinitions(m_definitions, log))
    {
        const CCmdParameter& parameter = *row->GetParameter();
        if (parameter.GetDependencyKind() != CCmdParameter::kIndependent)
            dependent.emplace_back(number, row);
        else if (parameter.GetValueCount() == 0)
            AppendLog(FormatString("Case Definition #%d invalid - parameter %s has no values",
                                   number, parameter.name.GetString()),
                      log);
        else
            working.push_back(row);
    }
    for (const auto& [rowNumber, row] : dependent)
    {
        const CCmdParameter& parameter = *row->GetParameter();
        if (parameter.GetDependencyKind() == CCmdParameter::kLinked)
        {
            if (parameter.GetValueCount() == 0)
            {
                AppendLog(FormatString("Case Definition #%d invalid - parameter %s has no values",
                                       rowNumber, parameter.name.GetString()),
                          log);
                continue;
            }
            const CCmdParameter* master =
                parameter.GetMasterCount() > 0 ? parameter.GetMaster(0) : nullptr;
            // Not an error: the row is kept, and EnumerateCases then runs through all its values
            // as for an independent parameter. The check sees only rows accepted so far.
            if (!IsParameterInDefinitions(working, master))
                AppendLog(FormatString("Case Definition #%d - parameter %s treated as independent",
                                       rowNumber, parameter.name.GetString()),
                          log);
            working.push_back(row);
            continue;
        }
        // Unlike a linked parameter, a function has no values of its own to fall back on, so one
        // master that is not varied removes the row.
        if (const CCmdParameter* master = MissingMaster(parameter, working))
        {
            AppendLog(FormatString(
                          "Case Definition #%d invalid - function %s in parameter %s cannot be "
                          "evaluated",
                          rowNumber, master->name.GetString(), parameter.name.GetString()),
                      log);
            continue;
        }
        working.push_back(row);
    }
    AppendLog(FormatString("%d Case Definition(s) valid", static_cast<int>(working.size())), log);
    const std::vector<CObjFuncInstance*> objectives = CheckObjFuncs(m_objFuncs, log);

    AppendLog("Removing Invalid Cases...", log);
    if (working.empty())
    {
        SetupFailed(FormatString("%d Case(s) valid", 0), log);
        return;
    }
    // Owns every node the leaves point to, so it must stay alive until the cases have been made
    // from them.
    TCaseNode root;
    std::vector<TCaseNode*> leaves;
    EnumerateCases(root, working, 0, leaves, log, false);
    const int leafCount = static_cast<int>(leaves.size());
    // Asked before any case is created, so declining adds none. The number shown is taken before
    // duplicates are removed and may exceed the final count.
    if (leafCount > kCaseCountAsked)
    {
        const CString question =
            FormatString(LoadResStringOr(kProceedQuestionId, kProceedQuestion).GetString(),
                         leafCount);
        if (AfxMessageBox(question, MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return;
    }
    for (const TCaseNode* leaf : leaves)
    {
        auto item = std::make_unique<COptCenterCase>();
        item->status = COptCenterCase::kWaiting;
        for (const TCaseNode* node : PathOf(leaf))
            AddPart(*item, *node->definition, node->value);
        AddFunctionParts(*item, objectives, m_pDocument);
        AddCase(std::move(item));
    }
    // Runs from the back so that an erase moves only cases already checked. Of three equal cases
    // 0, 1 and 2, first 2 and then 1 is removed, and the earliest stays.
    for (int k = GetCaseCount() - 1; k >= 1; --k)
        if (FindDuplicate(k) != -1)
            m_cases.erase(m_cases.begin() + k);
    // Names are given after the duplicates are gone, so they follow the final positions without
    // gaps.
    for (int i = 0; i < GetCaseCount(); ++i)
    {
        COptCenterCase& item = *m_cases[static_cast<std::size_t>(i)];
        item.status = COptCenterCase::kWaiting;
        item.SetDefaultName(i);
        item.inMap = 1;
    }
    int valid = 0;
    for (const auto& item : m_cases)
    {
        // All cases here hold the same objects and properties in the same order, so the first
        // stands for any of them when the state is saved.
        SaveModelState(*m_cases.front());
        // A case the model refuses stays in the map, marked as not runnable, but gets no project
        // and is not counted as valid.
        if (!ApplyCaseValues(*item, nullptr))
            item->status = COptCenterCase::kNotRunnable;
        else
        {
            // The preprocessor data must be rebuilt after the values are set and before the save,
            // or the project would be written with data from before the change.
            if (m_pDocument)
                m_pDocument->RebuildPreprocData();
            (void)SaveCaseProject(*item);
            ++valid;
        }
        // Needed on both paths: a refused case may have set some of its parts, and the next case
        // must start from the original model.
        RestoreModelState();
    }
    AppendLog(FormatString("%d Case(s) valid", valid), log);
}

// Checks the rows, tests the extreme values on the model, and only then asks about and replaces an
// existing map, so bad input does not cost the user the cases already there. The map itself covers
// the independent parameters; CompleteSearchCase adds the rest of each case.
void COptCenter::SetupOptimization(IOptSetupLog& log)
{
    AppendLog("Processing Case Definitions...", log);
    std::vector<COptCaseInstance*> independent;
    std::vector<std::pair<int, COptCaseInstance*>> functional;
    for (const auto& [number, row] : CheckDefinitions(m_definitions, log))
    {
        const CCmdParameter& parameter = *row->GetParameter();
        // Sorts the rows by dependency: linked ones are refused, functions wait until all
        // independents are known, and an independent needs at least two values to span a range.
        if (parameter.GetDependencyKind() == CCmdParameter::kLinked)
            AppendLog(FormatString("Linked parameter %s cannot be used in Optimization Study",
                                   parameter.name.GetString()),
                      log);
        else if (parameter.GetDependencyKind() == CCmdParameter::kFunction)
            functional.emplace_back(number, row);
        else if (parameter.GetValueCount() < 2)
            AppendLog(FormatString("Case Definition #%d invalid - parameter %s has less than two "
                                   "values",
                                   number, parameter.name.GetString()),
                      log);
        else
            independent.push_back(row);
    }
    // Independents first, functions after them, so that the bound test finds every master higher
    // up the path.
    std::vector<COptCaseInstance*> working = independent;
    std::vector<COptCaseInstance*> functions;
    for (const auto& [rowNumber, row] : functional)
    {
        const CCmdParameter& parameter = *row->GetParameter();
        bool missing = false;
        for (int m = 0; m < parameter.GetMasterCount(); ++m)
        {
            // Masters are looked up among the independents only, so a function of another function
            // is refused here. Each missing master gets its own log line, where the parametric
            // setup names just the first.
            if (IsParameterInDefinitions(independent, parameter.GetMaster(m)))
                continue;
            missing = true;
            AppendLog(FormatString(
                          "Case Definition #%d invalid - function %s in parameter %s cannot be "
                          "evaluated",
                          rowNumber, parameter.GetMaster(m)->name.GetString(),
                          parameter.name.GetString()),
                      log);
        }
        if (!missing)
            functions.push_back(row);
    }
    working.insert(working.end(), functions.begin(), functions.end());
    AppendLog(FormatString("%d Case Definition(s) valid", static_cast<int>(working.size())), log);
    const std::vector<CObjFuncInstance*> objectives = CheckObjFuncs(m_objFuncs, log);

    AppendLog("Processing Constraints...", log);
    std::vector<CConstraintInstance*> constraints;
    int number = 0;
    for (const auto& row : m_constraints)
    {
        ++number;
        CString message;
        if (row->IsValid(message))
            constraints.push_back(row.get());
        else
            AppendLog(FormatString("Constraint #%d invalid - %s", number, message.GetString()),
                      log);
    }
    AppendLog(FormatString("%d Constraint(s) valid", static_cast<int>(constraints.size())), log);

    if (working.empty() || objectives.empty())
    {
        // While this flag is set, a later setup that finds cases does not offer to go on with the
        // current map.
        m_bDefinitionsChanged = 1;
        SetupFailed("Incomplete data specified", log);
        return;
    }

    // Bound test: the model must take the extreme values of every parameter together.
    {
        // Enumerates the corners of the parameter ranges: three independents with distinct bounds
        // give 2 x 2 x 2 = 8 trials, each with its function values. The trials stay local and
        // never enter the map.
        TCaseNode root;
        std::vector<TCaseNode*> leaves;
        EnumerateCases(root, working, 0, leaves, log, true);
        std::vector<std::unique_ptr<COptCenterCase>> trial;
        for (const TCaseNode* leaf : leaves)
        {
            auto item = std::make_unique<COptCenterCase>();
            for (const TCaseNode* node : PathOf(leaf))
                AddPart(*item, *node->definition, node->value);
            trial.push_back(std::move(item));
        }
        AppendLog("Testing bounds...", log);
        CString failedText;
        bool failed = false;
        for (const auto& item : trial)
        {
            SaveModelState(*trial.front());
            CString text;
            // A corner fails if the model refuses a value or if the conflict check then reports
            // anything. The update goes out between the two so that the check follows the new
            // values.
            failed = !ApplyCaseValues(*item, &text);
            if (!failed && m_pDocument)
            {
                m_pDocument->NotifyUpdate(nullptr, kHintBoundTest, nullptr);
                failed = m_pDocument->CheckConflicts(1) > 0;
            }
            // Comes before the break so that the failing corner does not stay on the model.
            RestoreModelState();
            if (failed)
            {
                // `text` ends with this pass of the loop, so the values of the first failing
                // corner are kept for the log.
                failedText = text;
                break;
            }
        }
        if (failed)
        {
            m_bDefinitionsChanged = 1;
            AppendLog("Wrong Bound {" + failedText + "}", log);
            AppendLog("Incorrect bounds", log);
            (void)AfxMessageBox(LoadResStringOr(kCannotStartId, kCannotStart),
                                MB_OK | MB_ICONINFORMATION);
            return;
        }
    }

    auto& host = TRegistry<IStudyRunHost>::Get();
    // Used where an existing map is replaced: besides clearing the cases, it resets the best
    // result, which came from them.
    const auto buildNew = [this]
    {
        (void)PrepareRunFolder(true, true);
        ClearCaseMap();
        ResetBest();
    };
    if (m_cases.empty())
    {
        (void)PrepareRunFolder(true, true);
        ClearCaseMap();
    }
    else if (m_bDefinitionsChanged || m_nCasesPerParameter == 0)
    {
        if (host.AskBuildCaseMap(false) != IStudyRunHost::kProceedBuild)
            return;
        buildNew();
    }
    else
    {
        // Here the definitions are unchanged, so the current map may also be kept. Then neither
        // the cases nor the best result are reset, and the code below adds to what exists.
        const int answer = host.AskBuildCaseMap(true);
        if (answer == IStudyRunHost::kProceedBuild)
            buildNew();
        else if (answer == IStudyRunHost::kUseCurrentMap)
            (void)PrepareRunFolder(true, false);
        else
            return;
    }

    // A figure for the log only, five cases per valid definition including functions: 4
    // definitions give 20.
    const int estimate = 5 * static_cast<int>(working.size());
    // With no cases per parameter there is no map to build, and the optimisation starts without
    // one.
    if (m_nCasesPerParameter <= 0)
    {
        m_nMapCaseCount = 0;
        AppendLog("Setup complete, Press Start to start Optimization Process", log);
        AppendLog(FormatString("Estimated number of cases to reach optimum - %d", estimate), log);
        return;
    }
    // All cases count for naming, but only those flagged `inMap` count towards the size of the
    // map. With 10 cases per parameter, 3 independents and 12 map cases kept, the builder is asked
    // for 30 - 12 = 18.
    const int existing = GetCaseCount();
    const int inMap = static_cast<int>(
        std::count_if(m_cases.begin(), m_cases.end(), [](const auto& item) { return item->inMap; }));
    const int n = static_cast<int>(independent.size());
    AppendLog(FormatString("Building global map of %d cases", m_nCasesPerParameter * n), log);
    CGlobalCaseMap builder(existing == 0);
    builder.SetDimension(n);
    for (int i = 0; i < n; ++i)
    {
        const CCmdParameter* parameter = independent[static_cast<std::size_t>(i)]->GetParameter();
        // These bounds stand when the row has no parameter to read a range from.
        double low = 0.0;
        double high = 1.0;
        if (parameter)
        {
            (void)parameter->GetMinValue(low);
            (void)parameter->GetMaxValue(high);
        }
        builder.SetBounds(i, low, high);
        builder.SetIntegerFlag(
            i, IsParamTypeWhole(independent[static_cast<std::size_t>(i)]->GetProperty()));
    }
    (void)builder.BuildGlobalCaseMap(m_nCasesPerParameter * n - inMap);

    // Must be set before the loop below, since CompleteSearchCase reads these lists and not the
    // local ones. They hold pointers to rows the study owns, so they are valid only while those
    // rows exist.
    m_independent = independent;
    m_functional = functions;
    m_runningObjFuncs = objectives;
    m_runningConstraints = constraints;
    for (int p = 0; p < builder.GetOutputCount(); ++p)
    {
        auto item = std::make_unique<COptCenterCase>();
        item->status = COptCenterCase::kWaiting;
        item->inMap = 1;
        std::vector<double> values;
        for (int i = 0; i < n; ++i)
            values.push_back(builder.GetValue(p, i));
        // A formula that fails at one point stops the whole setup, whereas the parametric path
        // only drops that combination.
        if (!CompleteSearchCase(*item, values))
        {
            m_bDefinitionsChanged = 1;
            SetupFailed("Incomplete data specified", log);
            return;
        }
        AddCase(std::move(item));
    }
    // Starts after the kept cases so that their names do not change; with 12 kept, the first new
    // case is named from index 12.
    for (int i = existing; i < GetCaseCount(); ++i)
        m_cases[static_cast<std::size_t>(i)]->SetDefaultName(i);
    m_nMapCaseCount = GetCaseCount();
    AppendLog("Setup complete, Press Start to start Optimization Process", log);
    // Map cases plus the estimate for the search: 30 in the map and 4 definitions give 30 + 20 =
    // 50.
    AppendLog(FormatString("Estimated number of cases to reach optimum - %d",
                           GetCaseCount() + estimate),
              log);
}

// Turns one point of the independent parameters into a full case: their values, the function
// values computed from them, then objectives and constraints. The values must come in the order of
// `m_independent`. On false the item is only partly filled and must be discarded.
bool COptCenter::CompleteSearchCase(COptCenterCase& item, const std::vector<double>& independent)
{
    const std::size_t n = std::min(independent.size(), m_independent.size());
    for (std::size_t i = 0; i < n; ++i)
        AddPart(item, *m_independent[i], independent[i]);
    for (const COptCaseInstance* definition : m_functional)
    {
        const CCmdParameter* parameter = definition->GetParameter();
        if (!parameter)
            return false;
        CFormulaScope scope(*parameter, m_pDocument);
        CCmdParameterFormulaEval& evaluator = scope.evaluator;
        // Hands over the value itself, not an index as EnumerateCases does, because a point of the
        // map need not be one of the parameter's listed values.
        for (int m = 0; m < parameter->GetMasterCount(); ++m)
            for (std::size_t i = 0; i < n; ++i)
                if (m_independent[i]->GetParameter() == parameter->GetMaster(m))
                    evaluator.SetValue(*parameter->GetMaster(m), independent[i]);
        try
        {
            AddPart(item, *definition, evaluator.Evaluate(parameter->formula.GetString()));
        }
        catch (...)
        {
            return false;
        }
    }
    AddFunctionParts(item, m_runningObjFuncs, m_pDocument);
    for (const CConstraintInstance* row : m_runningConstraints)
    {
        // The case carries its own kind and limit for each constraint. Having constraints also
        // exempts it from FindDuplicate.
        auto part = std::make_unique<COptCenterConstraintPart>();
        part->object = row->object;
        part->function = row->function;
        part->kind = row->kind;
        part->limit = row->limit;
        item.constraints.push_back(std::move(part));
    }
    return true;
}
