// CScalarFieldContainer: the fields of all variables of one time step over the grid tree, and
// the validity masks they share. Values the solver left undefined (NaN) become 0 with their
// node marked invalid in the mask of the variable's kind. Point queries answer "no value"
// (false) where there is none, never an interpolation on a point that was not located.
#pragma once

#include "viewer/fields/CGrid.h"

#include "foundation/Array.h"
#include "foundation/TPoint3D.h"

#include <memory>
#include <unordered_map>

class CScalarField;
class CScalarFieldBlock;
class CScalarValidityMask;
class CSVarDescriptor;
class CVVarDescriptor;

class CScalarFieldContainer
{
public:
    /// Masks by kind: A for variables with flag bit 0 only, B for bit 1 only, C for both.
    enum EMaskKind
    {
        kMaskA = 0,
        kMaskB = 1,
        kMaskC = 2,
        kNoMask = -1,
    };

    /// An empty container over `root` (which must outlive it).
    explicit CScalarFieldContainer(const CGrid& root);
    CScalarFieldContainer(const CScalarFieldContainer&) = delete;
    CScalarFieldContainer& operator=(const CScalarFieldContainer&) = delete;
    ~CScalarFieldContainer();

    const CGrid& GetRootGrid() const { return m_root; }

    /// The mask kind of a variable's flag word.
    static EMaskKind GetMaskKind(const CSVarDescriptor& variable);
    /// The mask of a kind; null until a field of that kind was created.
    CScalarValidityMask* GetMask(EMaskKind kind) const;

    // Filling, per time step: GetOrCreateField and its values for each variable, then
    // GetOrCreateMagnitudeField for each vector variable, then ReplaceNaN.

    /// The field of `variable`, created (values uninitialised) on first request with the
    /// mask of its kind. Null for a null variable, or when a grid of the tree has more nodes
    /// than a field can hold (kTooManyNodes).
    CScalarField* GetOrCreateField(const CSVarDescriptor* variable, EGridError* error = nullptr);
    /// The field of `magnitude` filled with the length of the vector `vector` at every node
    /// (NaN where a component is NaN: the first NaN in component order). Null, nothing
    /// created, when any of the three component fields is missing.
    CScalarField* GetOrCreateMagnitudeField(const CVVarDescriptor* vector,
                                            const CSVarDescriptor* magnitude);
    /// Every NaN value becomes 0 and its node invalid in the field's mask, for every variable
    /// that shares the mask.
    void ReplaceNaN();

    // Lookups (null when absent)

    int GetFieldCount() const { return m_fields.GetCount(); }
    CScalarField* GetField(int index) const { return m_fields[index]; }
    CScalarField* FindField(const CSVarDescriptor* variable) const;
    CScalarFieldBlock* FindBlock(const CSVarDescriptor* variable, const CGrid* grid) const;
    /// The field of component 0..2 of a vector; null also for a null vector or a missing
    /// component variable.
    CScalarField* FindVectorComponentField(const CVVarDescriptor* vector, int component) const;
    CScalarFieldBlock* FindVectorComponentBlock(const CVVarDescriptor* vector, int component,
                                                const CGrid* grid) const;

    // Interpolation. Each returns false ("no value"), leaving the output alone, for a
    // variable without a field in this step, a vector without all three component fields,
    // and a location that is not located in this tree.

    bool ValueAt(const CSVarDescriptor* variable, const CGridLocation& location,
                 double& value) const;
    /// Locates the point in the root with clamping, then interpolates.
    bool ValueAtPoint(const CSVarDescriptor* variable, const TPoint3D& point, double& value) const;
    bool VectorAt(const CVVarDescriptor* vector, const CGridLocation& location,
                  double value[3]) const;
    bool VectorAtPoint(const CVVarDescriptor* vector, const TPoint3D& point, double value[3]) const;

private:
    const CGrid& m_root;
    Array<CScalarField*> m_fields; // owned, in creation order
    std::unordered_map<const CSVarDescriptor*, CScalarField*> m_byVariable;
    std::unique_ptr<CScalarValidityMask> m_masks[3];
};
