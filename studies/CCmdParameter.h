// CCmdParameter: one user parameter of a project: a name, the quantity its values are in, the
// values, and its links (the parameters it depends on and those that depend on it) with the
// formula of a function parameter. CCmdParametersLib is the project's list of them.
#pragma once

#include "model/CObjBase.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CString.h"

#include <vector>

class CArchive;

class CCmdParameter : public CObjBase
{
    DECLARE_SERIAL(CCmdParameter)

public:
    /// Dependency kinds.
    enum : int
    {
        kIndependent = 0,
        kLinked = 1,
        kFunction = 2,
    };

    CCmdParameter() = default;
    /// Name, type, values, formula, kind and the two link arrays as they are; the copy is a
    /// new object (fresh id, no references).
    CCmdParameter(const CCmdParameter& other) = default;
    CCmdParameter& operator=(const CCmdParameter&) = delete;

    /// A new parameter made by the copy constructor; the caller takes the first reference.
    CCmdParameter* Clone() const { return new CCmdParameter(*this); }

    /// Name, type, values, masters, dependents (as object references), formula, kind.
    void Serialize(CArchive& ar) override;

    const CString& GetName() const { return name; }
    void SetName(const CString& text) { name = text; }
    int GetType() const { return type; }
    void SetType(int quantity) { type = quantity; }
    const CString& GetFormula() const { return formula; }
    void SetFormula(const CString& text) { formula = text; }
    int GetDependencyKind() const { return dependencyKind; }
    void SetDependencyKind(int kind) { dependencyKind = kind; }

    // ---- Values (internal units) ----------------------------------------------------------
    int GetValueCount() const { return static_cast<int>(values.size()); }
    /// Appends; always 1.
    int AddValue(double value);
    /// 0 (out unchanged) for an index outside the list; 1 otherwise.
    [[nodiscard]] int GetValue(int index, double& value) const;
    /// 0 (nothing changes) for an index outside the list; 1 otherwise.
    int SetValue(int index, double value);
    /// 0 without values or for an index at or past the end; 1 without a change for a
    /// negative index; otherwise removes the value, keeping the order of the rest, and 1.
    int RemoveValue(int index);
    int ClearValues();
    /// The smallest value; 0 (out unchanged) without values or for a function parameter.
    [[nodiscard]] int GetMinValue(double& value) const;
    /// The largest value; as GetMinValue.
    [[nodiscard]] int GetMaxValue(double& value) const;

    // ---- Links (not counted) --------------------------------------------------------------
    /// Appends, without a test for duplicates: linking p with q is q.AddDependent(p) and
    /// p.AddMaster(q).
    void AddMaster(CCmdParameter* master) { masters.push_back(master); }
    void AddDependent(CCmdParameter* dependent) { dependents.push_back(dependent); }
    int GetMasterCount() const { return static_cast<int>(masters.size()); }
    CCmdParameter* GetMaster(int index) const { return masters[static_cast<std::size_t>(index)]; }
    /// 1 when `parameter` is among the masters.
    int HasMaster(const CCmdParameter* parameter) const;
    int GetDependentCount() const { return static_cast<int>(dependents.size()); }
    CCmdParameter* GetDependent(int index) const
    {
        return dependents[static_cast<std::size_t>(index)];
    }
    /// Drops every link in both directions: this parameter leaves its dependents' masters and
    /// its masters' dependents (first occurrence each), and its own arrays are emptied.
    void Unlink();
    /// Before this parameter takes the name `newName`: the formulas of its function
    /// dependents that name it as a whole name take the new one.
    void RenameInFormulas(const CString& newName);

    CString name;
    /// Quantity index of the units table; -1 dimensionless.
    int type = -1;
    std::vector<double> values;
    /// Not counted: the parameters this one depends on.
    std::vector<CCmdParameter*> masters;
    /// Not counted: the parameters that have this one among their masters.
    std::vector<CCmdParameter*> dependents;
    CString formula;
    /// 0 independent, 1 linked, 2 function.
    int dependencyKind = 0;
};

/// Replaces every whole-name occurrence of `oldName` in `formula`, letter case kept: an
/// occurrence counts when the characters on both sides are separators (operators and
/// punctuation; a blank is none) or the text's ends. A formula equal to `oldName` becomes
/// `newName`.
CString RenameInFormula(const CString& formula, const CString& oldName, const CString& newName);

class CCmdParametersLib : public CObject
{
    DECLARE_SERIAL(CCmdParametersLib)

public:
    CCmdParametersLib() = default;

    /// A count, then each parameter as an object reference. Loading gives back the
    /// references held before and takes one on each parameter read.
    void Serialize(CArchive& ar) override;

    int GetCount() const { return static_cast<int>(m_parameters.size()); }
    CCmdParameter* GetAt(int index) const
    {
        return m_parameters[static_cast<std::size_t>(index)].Get();
    }
    /// Keeps a reference to the parameter.
    void Add(CCmdParameter* parameter) { m_parameters.emplace_back(parameter); }
    /// Gives back the library's reference to the parameter at a valid index (deleting it when
    /// that was the last); false for any other index.
    bool RemoveAt(int index);
    /// The first parameter whose name is byte-for-byte equal; null when none.
    CCmdParameter* FindByName(const CString& name) const;
    /// The parameters whose name equals `name` regardless of letter case, as formulas
    /// resolve names.
    std::vector<CCmdParameter*> FindAllByNameNoCase(const CString& name) const;

    /// Results of LinkFormula.
    enum : int
    {
        kFormulaInvalid = 0,
        kFormulaUsesDependent = 1,
        kFormulaLinked = 2,
    };
    /// Checks a function parameter's formula and links it with the parameters it names.
    /// Names resolve as the evaluator resolves them, regardless of letter case. 0: the
    /// formula does not compile, or names something that is neither built in nor exactly one
    /// parameter; 1: it names a linked or function parameter; 2: the parameter's links were
    /// dropped and it is linked with every independent parameter named. On 0 and 1 the links
    /// stay as they were.
    int LinkFormula(CCmdParameter& parameter) const;

    /// Moves the types of parameters written under the units table's old quantity
    /// numbering to the current one; a type without a pair stays.
    void RemapOldQuantityTypes();

private:
    std::vector<ObjRefHolder<CCmdParameter>> m_parameters;
};
