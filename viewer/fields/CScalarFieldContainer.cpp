// CScalarFieldContainer: the fields and validity masks of one time step.
#include "viewer/fields/CScalarFieldContainer.h"

#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarValidityMask.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace
{

// Checks each grid on its own, not the total, against the largest int. A grid of 1290 x 1290 x
// 1290 nodes (2,146,689,000) passes, one of 1300 x 1300 x 1300 (2,197,000,000) does not, and one
// such grid anywhere rejects the whole tree.
bool FitsInBlocks(const CGrid& grid)
{
    if (grid.GetNodeCount() > std::numeric_limits<int>::max())
        return false;
    for (const CGrid* child : grid.GetChildren())
        if (!FitsInBlocks(*child))
            return false;
    return true;
}

// Applies `f` to every block of the tree below `block`, depth first.
template <class F> void ForEachBlock(CScalarFieldBlock& block, F&& f)
{
    f(block);
    for (CScalarFieldBlock* child : block.GetChildren())
        ForEachBlock(*child, f);
}

// Runs i fastest, then j, then k, the storage order of the values, and covers nodes under child
// grids as well.
void ForEachNode(CScalarFieldBlock& block, auto&& f)
{
    const TArray3D<double>& values = block.GetValues();
    for (int k = 0; k < values.GetCount(2); ++k)
        for (int j = 0; j < values.GetCount(1); ++j)
            for (int i = 0; i < values.GetCount(0); ++i)
                f(i, j, k);
}

} // namespace

CScalarFieldContainer::CScalarFieldContainer(const CGrid& root) : m_root(root)
{
}

// The body runs before the members are destroyed, so the fields go while the masks their blocks
// point to still exist. The map holds the same pointers and must not delete them.
CScalarFieldContainer::~CScalarFieldContainer()
{
    for (CScalarField* field : m_fields)
        delete field;
}

CScalarFieldContainer::EMaskKind CScalarFieldContainer::GetMaskKind(const CSVarDescriptor& variable)
{
    const bool outside = (variable.m_flags & CSVarDescriptor::kOutsideComponents) != 0;
    const bool solids = (variable.m_flags & CSVarDescriptor::kInsideSolids) != 0;
    // Both bits have to be tested first; either single test below would also match a variable that
    // has both.
    if (outside && solids)
        return kMaskC;
    if (outside)
        return kMaskA;
    if (solids)
        return kMaskB;
    return kNoMask;
}

CScalarValidityMask* CScalarFieldContainer::GetMask(EMaskKind kind) const
{
    // kNoMask is -1 and must not reach the array index.
    return kind == kNoMask ? nullptr : m_masks[kind].get();
}

CScalarField* CScalarFieldContainer::GetOrCreateField(const CSVarDescriptor* variable,
                                                      EGridError* error)
{
    if (error)
        *error = EGridError::kNone;
    // A null variable returns null with the error still at kNone, so the error alone does not tell
    // a caller that there is no field.
    if (!variable)
        return nullptr;
    if (CScalarField* field = FindField(variable))
        return field;
    // Tested before any mask or field is allocated, so a refusal leaves the container as it was.
    if (!FitsInBlocks(m_root))
    {
        if (error)
            *error = EGridError::kTooManyNodes;
        return nullptr;
    }
    const EMaskKind kind = GetMaskKind(*variable);
    // The first variable of a kind creates the mask and later ones share it, which is how a NaN in
    // one field invalidates the node for the others.
    if (kind != kNoMask && !m_masks[kind])
        m_masks[kind] = std::make_unique<CScalarValidityMask>(m_root);
    auto field = std::make_unique<CScalarField>(variable, *this, m_root, GetMask(kind));
    // Space is reserved before the map entry is made, so that growing the array cannot fail once
    // the map holds the pointer. Until the final release the unique_ptr still owns the field and
    // frees it if a step throws.
    m_fields.Reserve(m_fields.GetCount() + 1);
    m_byVariable.emplace(variable, field.get());
    m_fields.Add(field.get());
    return field.release();
}

CScalarField* CScalarFieldContainer::GetOrCreateMagnitudeField(const CVVarDescriptor* vector,
                                                               const CSVarDescriptor* magnitude)
{
    // The components are looked up before the magnitude field is requested, so a missing one
    // leaves no half-made field behind.
    CScalarField* components[3];
    for (int c = 0; c < 3; ++c)
        if (!(components[c] = FindVectorComponentField(vector, c)))
            return nullptr;
    CScalarField* field = GetOrCreateField(magnitude);
    if (!field)
        return nullptr;
    ForEachBlock(field->GetRootBlock(),
                 [&](CScalarFieldBlock& block)
                 {
                     const CGrid* grid = &block.GetGrid();
                     // All fields are built over the same root grid, so each component has a block
                     // for this grid with the same node counts, and (i, j, k) means the same node
                     // in all four.
                     const CScalarFieldBlock* parts[3] = {components[0]->FindBlock(grid),
                                                          components[1]->FindBlock(grid),
                                                          components[2]->FindBlock(grid)};
                     ForEachNode(block,
                                 [&](int i, int j, int k)
                                 {
                                     double sum = 0.0;
                                     for (const CScalarFieldBlock* part : parts)
                                     {
                                         const double v = part->At(i, j, k);
                                         // Leaves only this node's lambda call; the walk goes on
                                         // with the next node. Keeping the NaN lets ReplaceNaN
                                         // find it later. Had ReplaceNaN run first, the component
                                         // would read 0 here and the length would look like a real
                                         // value.
                                         if (std::isnan(v))
                                         {
                                             block.At(i, j, k) = v;
                                             return;
                                         }
                                         sum += v * v;
                                     }
                                     // Components 2, 3 and 6 sum to 4 + 9 + 36 = 49 and give 7.
                                     block.At(i, j, k) = std::sqrt(sum);
                                 });
                 });
    // The values were written through At, which does not clear the cached extremes.
    field->ResetExtremes();
    return field;
}

void CScalarFieldContainer::ReplaceNaN()
{
    for (CScalarField* field : m_fields)
    {
        ForEachBlock(field->GetRootBlock(),
                     [](CScalarFieldBlock& block)
                     {
                         CScalarValidityMaskBlock* mask = block.GetMaskBlock();
                         ForEachNode(block,
                                     [&](int i, int j, int k)
                                     {
                                         if (!std::isnan(block.At(i, j, k)))
                                             return;
                                         // The zero is written whether or not there is a mask.
                                         // Without one nothing records the replacement, and the
                                         // node takes part in the extremes as an ordinary 0.
                                         block.At(i, j, k) = 0.0;
                                         // Another field sharing the mask keeps its own value at
                                         // this node, but its extremes skip the node from now on.
                                         if (mask)
                                             mask->SetInvalid(i, j, k);
                                     });
                     });
        // Every field is reset, even one without NaN, because a field sharing its mask may have
        // invalidated some of its nodes. No extremes are computed inside this loop, so marks made
        // by later fields are seen too.
        field->ResetExtremes();
    }
}

CScalarField* CScalarFieldContainer::FindField(const CSVarDescriptor* variable) const
{
    // A null variable is simply not found, since GetOrCreateField never enters one.
    const auto it = m_byVariable.find(variable);
    return it == m_byVariable.end() ? nullptr : it->second;
}

CScalarFieldBlock* CScalarFieldContainer::FindBlock(const CSVarDescriptor* variable,
                                                    const CGrid* grid) const
{
    const CScalarField* field = FindField(variable);
    return field ? field->FindBlock(grid) : nullptr;
}

CScalarField* CScalarFieldContainer::FindVectorComponentField(const CVVarDescriptor* vector,
                                                              int component) const
{
    if (!vector || component < 0 || component > 2 || !vector->m_components[component])
        return nullptr;
    return FindField(vector->m_components[component]);
}

CScalarFieldBlock* CScalarFieldContainer::FindVectorComponentBlock(const CVVarDescriptor* vector,
                                                                   int component,
                                                                   const CGrid* grid) const
{
    const CScalarField* field = FindVectorComponentField(vector, component);
    return field ? field->FindBlock(grid) : nullptr;
}

bool CScalarFieldContainer::ValueAt(const CSVarDescriptor* variable, const CGridLocation& location,
                                    double& value) const
{
    const CScalarField* field = FindField(variable);
    // The grid is asked for only once the location is known to be located. The block lookup then
    // rejects a location that belongs to another tree.
    if (!field || !location.IsLocated() || !field->FindBlock(location.GetGrid()))
        return false;
    value = field->ValueAt(location);
    return true;
}

bool CScalarFieldContainer::ValueAtPoint(const CSVarDescriptor* variable, const TPoint3D& point,
                                         double& value) const
{
    // Looked up first to spare the point search when the variable has no field.
    if (!FindField(variable))
        return false;
    CGridLocation location;
    location.Reset();
    if (!m_root.LocatePoint(point, location, true))
        return false;
    return ValueAt(variable, location, value);
}

bool CScalarFieldContainer::VectorAt(const CVVarDescriptor* vector, const CGridLocation& location,
                                     double value[3]) const
{
    const CScalarField* fields[3];
    for (int c = 0; c < 3; ++c)
        if (!(fields[c] = FindVectorComponentField(vector, c)))
            return false;
    // One component's block stands for all three, as the fields cover the same tree. All checks
    // come before the first write, so a false result leaves no partly filled vector.
    if (!location.IsLocated() || !fields[0]->FindBlock(location.GetGrid()))
        return false;
    for (int c = 0; c < 3; ++c)
        value[c] = fields[c]->ValueAt(location);
    return true;
}

bool CScalarFieldContainer::VectorAtPoint(const CVVarDescriptor* vector, const TPoint3D& point,
                                          double value[3]) const
{
    CGridLocation location;
    location.Reset();
    if (!m_root.LocatePoint(point, location, true))
        return false;
    return VectorAt(vector, location, value);
}
