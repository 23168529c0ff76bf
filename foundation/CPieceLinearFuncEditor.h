// CPieceLinearFunc::CEditor and its two kinds: keep a function's table ordered by argument or
// by value while the user edits it. Binding a function sorts it once; insertions then keep
// the order and refuse a point whose key is already in the table.
#pragma once

#include "foundation/CPieceLinearFunc.h"
#include "foundation/DefBaseClass.h"
#include "foundation/ObjRefCounterImpl.h"
#include "foundation/ObjRefHolder.h"

/// Counted; holds one reference to the function it edits (none before SetFunc).
class CPieceLinearFunc::CEditor : public ObjRefCounterImpl<DefBaseClass, DefCounterTraits>
{
public:
    using TPoint = CPieceLinearFunc::TPoint;

    CEditor() = default;
    CEditor(const CEditor&) = delete;
    CEditor& operator=(const CEditor&) = delete;
    ~CEditor() override = default;

    /// Inserts the point at its place by the editor's key and returns its index; -1, with the
    /// table unchanged, when a point of exactly that key is already there, when the key is
    /// NaN, or when no function is bound.
    virtual int InsertPoint(const TPoint& point) = 0;
    /// Stable ascending sort by the editor's key; points of equal keys keep their order and
    /// are all kept. NaN keys go last.
    virtual void Sort() = 0;

    /// Binds a function (null unbinds) and sorts it.
    void SetFunc(CPieceLinearFunc* func);
    CPieceLinearFunc* GetFunc() const { return m_func.Get(); }

    /// Number of points; 0 without a function.
    int GetCount() const;
    /// The point at an index; null for an index outside the table.
    const TPoint* GetPoint(int index) const;
    /// Takes the point at `index` out and inserts `point`; returns its new index. When the new
    /// point is refused the old one is put back where it was and the result is -1. An index
    /// outside the table throws std::out_of_range.
    int ReplacePoint(int index, const TPoint& point);
    /// Removes `n` points from `start` on. A negative start shortens the run by as much and
    /// starts at 0; a run past the end stops at the end; an empty run or a start beyond the
    /// end removes nothing.
    void RemovePoints(int start, int n);
    /// Overwrites one point's argument without sorting again (all arguments are rescaled
    /// together this way). An index outside the table throws std::out_of_range.
    void SetArgument(int index, double argument);

protected:
    Array<TPoint>* Points() const { return m_func ? &m_func->m_points : nullptr; }

private:
    ObjRefHolder<CPieceLinearFunc> m_func;
};

/// Keeps the table ordered by argument.
class CPieceLinearFunc::CEditorSortByArgument : public CPieceLinearFunc::CEditor
{
public:
    int InsertPoint(const TPoint& point) override;
    void Sort() override;
};

/// Keeps the table ordered by value.
class CPieceLinearFunc::CEditorSortByValue : public CPieceLinearFunc::CEditor
{
public:
    int InsertPoint(const TPoint& point) override;
    void Sort() override;
};
