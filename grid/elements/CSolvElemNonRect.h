// The cut shapes among the solver elements: a cell block cut by a plane, given by the plane's
// normal. Prisms, tetrahedra, pyramids and heptahedra are solids; a baffle is an inclined
// zero-thickness plate through its cells. A cut shape that spans more than one cell across
// its cut is replaced by a box (or dropped, for a baffle) after element generation.
#pragma once

#include "grid/elements/CSolvElem.h"

class CSolvElemNonRect : public CSolvElem
{
    DECLARE_DYNAMIC(CSolvElemNonRect)

public:
    CSolvElemNonRect(CApproxFragmentObj* source, CModelProps* props, CGridNode* const (&nodes)[6],
                     const double (&cutNormal)[3]);

    bool HasEmissivity() const override { return false; }
    bool IsCutShape() const override { return true; }
    /// Whether the shape spans a single cell on the axes its cut crosses.
    virtual bool IsSingleCellAcrossCut() const = 0;

    const double (&GetCutNormal() const)[3] { return m_cutNormal; }

protected:
    /// The common part of the drawing record of a cut shape.
    bool FillCutDrawRecord(TSolvElemDrawRecord& record, int shape, int axis,
                           int orientation) const;
    /// Whether the element spans exactly one cell on the axis.
    bool IsOneCell(int axis) const;
    /// True unless an axis on which the cut normal is not 0 spans other than one cell.
    bool IsOneCellWhereCut() const;

    double m_cutNormal[3];
};

class CSolvElemPrism : public CSolvElemNonRect
{
    DECLARE_DYNAMIC(CSolvElemPrism)

public:
    CSolvElemPrism(CApproxFragmentObj* source, CModelProps* props, CGridNode* const (&nodes)[6],
                   const double (&cutNormal)[3], int variant);
    bool TestKindFlag6() const override { return true; }
    bool FillDrawRecord(TSolvElemDrawRecord& record) const override;
    bool IsSingleCellAcrossCut() const override;

    /// Set: the solver reads the prism as cell type 7 instead of 1.
    int m_nVariant;
};

class CSolvElemTetrahedron : public CSolvElemNonRect
{
    DECLARE_DYNAMIC(CSolvElemTetrahedron)

public:
    using CSolvElemNonRect::CSolvElemNonRect;
    bool TestKindFlag6() const override { return false; }
    bool FillDrawRecord(TSolvElemDrawRecord& record) const override;
    bool IsSingleCellAcrossCut() const override;
};

class CSolvElemPyramid : public CSolvElemNonRect
{
    DECLARE_DYNAMIC(CSolvElemPyramid)

public:
    using CSolvElemNonRect::CSolvElemNonRect;
    bool TestKindFlag6() const override { return false; }
    bool FillDrawRecord(TSolvElemDrawRecord& record) const override;
    bool IsSingleCellAcrossCut() const override;
};

/// A cell block with a tetrahedral corner removed.
class CSolvElemHeptahedron : public CSolvElemNonRect
{
    DECLARE_DYNAMIC(CSolvElemHeptahedron)

public:
    using CSolvElemNonRect::CSolvElemNonRect;
    bool TestKindFlag6() const override { return true; }
    bool FillDrawRecord(TSolvElemDrawRecord& record) const override;
    bool IsSingleCellAcrossCut() const override;
};

class CSolvElemBaffle : public CSolvElemNonRect
{
    DECLARE_DYNAMIC(CSolvElemBaffle)

public:
    using CSolvElemNonRect::CSolvElemNonRect;
    bool TestKindFlag6() const override { return true; }
    bool FillDrawRecord(TSolvElemDrawRecord& record) const override;
    bool IsSingleCellAcrossCut() const override { return IsOneCellWhereCut(); }
};
