// CSolvElem3DDrawContainer: the drawing of the solver elements when the views show the solver
// grid cells: one record per element, drawn as solids with edges in the 3-D view and
// projected back to front in the 2-D views. The document makes it by class name and fills it
// through ISolverElementDrawing.
#pragma once

#include "views/model3d/CSolvElem3DDraw.h"

#include "common/gl/CBoxEdgeMesh.h"

#include "document/ISolverElementDrawing.h"

#include "platform/CObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBrush;
class CDrawContext2D;
class CPen;
class CSolvElemsContainer;
class CTransform;

class CSolvElem3DDrawContainer : public CObject, public ISolverElementDrawing
{
    DECLARE_DYNCREATE(CSolvElem3DDrawContainer)

public:
    /// Empty; the line colour is read from the application's colours now.
    CSolvElem3DDrawContainer();
    ~CSolvElem3DDrawContainer() override;
    CSolvElem3DDrawContainer(const CSolvElem3DDrawContainer&) = delete;
    CSolvElem3DDrawContainer& operator=(const CSolvElem3DDrawContainer&) = delete;

    /// Appends a record for every element of the block tree that draws itself (the
    /// sub-blocks first, then the block's own elements). With `clear` the records are
    /// replaced and the depth orders rebuilt; without, they are only appended.
    void AddElements(const CSolvElemsContainer& elements, bool clear);
    /// Deletes every record and the depth orders.
    void Clear();
    /// The solids, then their edges, for a 3-D view of the zoom factor given.
    void Draw3D(double zoom) const;

    // ISolverElementDrawing
    void Refill(CSorvikDoc& doc) override;
    /// The records projected through the view transform, farthest first, each with its kind's
    /// brush and the default pen, or outlined in its kind's pen (wireframe records and kinds
    /// without fill). `brushes` and `pens` hold one entry per props kind.
    void Draw2D(CDrawContext2D& ctx, CBrush* const* brushes, CPen* const* pens, CPen* defaultPen,
                CBrush* nullBrush, const CTransform& view) const override;

    const std::vector<std::unique_ptr<CSolvElem3DDraw>>& GetRecords() const { return m_records; }
    /// The records ordered by high x, high y or high z (ascending); empty until a fill with
    /// `clear`.
    const std::vector<const CSolvElem3DDraw*>& GetSorted(int axis) const { return m_sorted[axis]; }
    const float* GetLineColor() const { return m_lineColor; }

private:
    void AddTree(const CSolvElemsContainer& elements);

    std::vector<std::unique_ptr<CSolvElem3DDraw>> m_records;
    float m_lineColor[4] = {0, 0, 0, 1};
    std::vector<const CSolvElem3DDraw*> m_sorted[3];
    /// Vertex batches that Draw3D fills and empties again; kept for their capacity.
    struct TColorBatch
    {
        std::uint32_t color = 0;
        std::vector<float> vertices;
    };
    mutable std::vector<TColorBatch> m_batches;
    /// The boxes' edges, shared ones once, made by the first Draw3D after a fill (a cache).
    mutable CBoxEdgeMesh m_boxEdges;
    mutable bool m_boxEdgesReady = false;
};
