// CObjManStreamtrace: a streamline of the objects manager. It is stored as the node part and
// then its streamline as an object (none for a node without one); an object of another class
// is refused.
#pragma once

#include "viewer/frame/CObjManNode.h"

#include <memory>

class CPlotStreamtrace;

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
    void SetStreamtrace(std::unique_ptr<CPlotStreamtrace> line);

private:
    std::unique_ptr<CPlotStreamtrace> m_line;
};
