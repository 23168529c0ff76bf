// CDXFCreationClass: the artwork of one opened DXF drawing or Gerber file as named layers of wide
// line segments and filled polygons. A DXF drawing is read through dxflib, whose creation
// callbacks land here: polylines (POLYLINE with its vertices, LWPOLYLINE) and SOLID entities
// become wide segments, blocks gather what they define and each INSERT adds a transformed copy;
// every other entity kind is ignored. A Gerber file's polygon sets become the layer "Layer 0".
#pragma once

#include "exchange/artwork/TDXFLayer.h"

#include "platform/CString.h"

#include <dl_creationadapter.h>

#include <string>
#include <string_view>
#include <vector>

namespace ClipperLib
{
struct IntPoint;
}

/// One block definition: its base point and the segments it holds, relative to the base point.
class TDXFBlock
{
public:
    double baseX = 0.0;
    double baseY = 0.0;
    CString name;
    Array<TDXFLine> lines;
};

class CDXFCreationClass : public DL_CreationAdapter
{
public:
    /// The name and colour of the layer a Gerber file becomes.
    static constexpr const char* kGerberLayerName = "Layer 0";
    static constexpr COLORREF kGerberLayerColour = 0x505050;
    /// Gerber integer units per millimetre.
    static constexpr double kGerberUnitsPerMillimetre = 100000.0;

    CDXFCreationClass();
    ~CDXFCreationClass() override;

    /// Empties the layers and blocks (keeping their storage) and the polyline state.
    void Reset();

    int GetLayerCount() const { return layers.GetCount(); }
    /// The layer at `index`; null outside 0 .. count - 1.
    TDXFLayer* GetLayer(int index);
    const TDXFLayer* GetLayer(int index) const;
    /// The first layer named exactly `name` (case-sensitive); null when none.
    TDXFLayer* FindLayer(const std::string& name);
    int GetBlockCount() const { return blocks.GetCount(); }
    const TDXFBlock* GetBlock(int index) const;

    /// Reads a DXF drawing into this artwork, which is reset first, through a dxflib reader of
    /// its own; false when the file cannot be opened or read. Only the groups the artwork
    /// collects reach dxflib (FilterArtworkDxf).
    bool ReadDxfFile(const std::string& path);
    bool ReadDxfText(std::string_view text);

    /// Appends one layer built from the Gerber reader's polygon sets (each an outline and its
    /// holes, in integer units of 1e-5 mm): one polygon per set, in millimetres. The layer is
    /// appended even without sets; `sets` is emptied.
    void AddGerberLayer(std::vector<std::vector<std::vector<ClipperLib::IntPoint>>>& sets);

    /// The colour of a DXF colour index as 0x00BBGGRR: dxflib's colour table, a negative index
    /// (a layer switched off) by its absolute value, white shown as black; indices beyond the
    /// table are black.
    static COLORREF ColourOfIndex(int index);
    /// The colour of a layer that the drawing uses without declaring it.
    static constexpr int kDefaultColourIndex = 7;

    // ---- dxflib creation callbacks -------------------------------------------------------
    void processCodeValuePair(unsigned int groupCode, const std::string& groupValue) override;
    void addLayer(const DL_LayerData& data) override;
    void addBlock(const DL_BlockData& data) override;
    void endBlock() override;
    void addPolyline(const DL_PolylineData& data) override;
    void addVertex(const DL_VertexData& data) override;
    void addInsert(const DL_InsertData& data) override;
    void addSolid(const DL_SolidData& data) override;
    void endEntity() override;

    Array<TDXFLayer> layers;
    Array<TDXFBlock> blocks;

private:
    /// The vertex last seen in the current polyline.
    struct TVertex
    {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        double bulge = 0.0;
        double startWidth = 0.0;
        double endWidth = 0.0;
    };
    /// The widths an entity gives in its own groups (40, 41, 43), read as the groups pass.
    struct TEntityWidths
    {
        double start = 0.0;
        double end = 0.0;
        double constant = 0.0;
    };
    /// Where a segment goes: a layer, a block, or nowhere.
    struct TTarget
    {
        Array<TDXFLine>* lines = nullptr;
        int layer = -1;
        int block = -1;
    };

    /// The segments that the current entity adds go to the open block, or else to the
    /// entity's layer when it is declared.
    TTarget FindTarget();
    Array<TDXFLine>* LinesOf(int layer, int block);
    void AppendLine(Array<TDXFLine>& lines, TDXFLine line) const;
    /// The segment between two vertices of the current polyline, with the polyline's width
    /// or, without one, the widths the ending vertex gives.
    TDXFLine PolylineSegment(const TVertex& from, const TVertex& to) const;

    /// The entity the reader is delivering, and the one whose groups are passing: dxflib
    /// reports an entity's callbacks after it has passed the group that opens the next one.
    std::string m_deliveredKind;
    std::string m_openKind;
    TEntityWidths m_deliveredWidths;
    TEntityWidths m_openWidths;
    int m_openBlock = -1;

    bool haveVertex = false;
    bool inPolyline = false;
    bool firstSegment = false;
    /// The polyline is an LWPOLYLINE, whose vertices carry no widths of their own.
    bool lightweight = false;
    /// The polyline's flag 1: its last vertex joins its first.
    bool closedPolyline = false;
    /// Where the polyline's first segment went, -1 before it.
    int firstLineIndex = -1;
    double polylineWidth = 0.0;
    TVertex previousVertex;
    TVertex firstVertex;
    int currentLayer = -1;
    int currentBlock = -1;
};
