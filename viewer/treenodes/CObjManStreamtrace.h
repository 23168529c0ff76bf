// CObjManStreamtrace: a streamline of the objects manager. It is stored as the node part and
// then its streamline as an object (none for a node without one); an object of another class
// is refused. Its anchor and box are its seed, and the 3-D cursor drags the seed.
#pragma once

#include "viewer/treenodes/CObjManNode.h"

#include <memory>

class CPlotStreamtrace;
class IObjManSource;

/// The document source of a streamline node or group: its own, else its nearest ancestor's.
IObjManSource* FindStreamlineSource(const CObjManNode* node);

class CObjManStreamtrace : public CObjManNode
{
    DECLARE_SERIAL(CObjManStreamtrace)

public:
    static constexpr unsigned int kSchema = 0;

    /// Made by name: renamable and checkable.
    CObjManStreamtrace();
    explicit CObjManStreamtrace(std::unique_ptr<CPlotStreamtrace> line);
    ~CObjManStreamtrace() override;

    void Serialize(CArchive& ar) override;
    /// A node of the same state with a streamline at the same seed on the same context.
    std::unique_ptr<CObjManNode> Clone() const override;
    int GetImageIndex() const override { return 30; }
    CPlotStreamtrace* GetStreamtrace() const { return m_line.get(); }
    /// The seed.
    bool GetAnchorPoint(TPoint3D& point) const override;
    bool GetBoundingBox(TPoint3D& min, TPoint3D& max, bool accumulate) const override;
    /// The seed to the point, clamped into the domain box (written back into `point`); one
    /// recorded change from the first move to the final one.
    void MoveTo(TPoint3D& point, const TPoint3D& old, bool first, bool final, bool commit,
                int axis) override;
    void SetStreamtrace(std::unique_ptr<CPlotStreamtrace> line);

private:
    std::unique_ptr<CPlotStreamtrace> m_line;
};
