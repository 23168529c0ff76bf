// CObjManStreamtrace: the streamline node and its stored form.
#include "viewer/frame/CObjManStreamtrace.h"

#include "viewer/fields/CPlotStreamtrace.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

// Keeps a tree node and the streamline it owns together through storing, loading and cloning. The
// constructor that takes a line, loading and Clone all go through SetStreamtrace, which replaces
// the old line and links the new one to this node. Storing and loading must keep the same order,
// the node part first and then the line.
IMPLEMENT_SERIAL(CObjManStreamtrace, CObjManNode,
                 CObjManStreamtrace::kSchema | VERSIONABLE_SCHEMA)

CObjManStreamtrace::CObjManStreamtrace() : CObjManNode(kRenamable | kCheckable) {}

CObjManStreamtrace::CObjManStreamtrace(std::unique_ptr<CPlotStreamtrace> line)
    : CObjManStreamtrace()
{
    SetStreamtrace(std::move(line));
}

CObjManStreamtrace::~CObjManStreamtrace() = default;

void CObjManStreamtrace::SetStreamtrace(std::unique_ptr<CPlotStreamtrace> line)
{
    m_line = std::move(line);
    if (m_line)
        m_line->SetNode(this);
}

void CObjManStreamtrace::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        CObjManNode::Serialize(ar);
        ar.WriteObject(m_line.get());
        return;
    }
    unsigned int schema = ar.GetObjectSchema();
    // Checked before the node part is read, so a newer schema is refused with the node unchanged;
    // 0xFFFFFFFF, which stands for no schema, passes.
    if (schema != 0xFFFFFFFFu && schema > kSchema)
        ar.ThrowException(CArchiveException::badSchema);
    CObjManNode::Serialize(ar);
    SetStreamtrace(std::unique_ptr<CPlotStreamtrace>(ReadStreamtrace(ar)));
}

std::unique_ptr<CObjManNode> CObjManStreamtrace::Clone() const
{
    auto copy = std::make_unique<CObjManStreamtrace>();
    CopyTo(*copy);
    // The clone gets a line of its own, as two nodes cannot own one; without a line it stays
    // empty.
    if (m_line)
    {
        auto line = std::make_unique<CPlotStreamtrace>();
        line->AttachContext(m_line->GetContext());
        line->CopySeedFrom(*m_line);
        line->SetShortTrace(m_line->IsShortTrace());
        line->SetGenerated(m_line->IsGenerated());
        copy->SetStreamtrace(std::move(line));
    }
    return copy;
}
