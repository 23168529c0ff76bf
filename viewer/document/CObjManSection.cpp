// The section and probe nodes of the objects-manager tree.
#include "viewer/document/CObjManSection.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CProbe.h"

CObjManSection::CObjManSection(std::unique_ptr<CPlotSection> section)
    : CObjManNode(kRenamable), m_section(std::move(section))
{
}

// Defined here because the header only declares CPlotSection, and unique_ptr needs the complete
// type to delete it.
CObjManSection::~CObjManSection() = default;

CObjManProbe::CObjManProbe(std::unique_ptr<CProbe> probe) : m_probe(std::move(probe)) {}

CObjManProbe::~CObjManProbe() = default;

int CObjManProbe::GetImageIndex() const
{
    // A node without a probe falls back to image 63.
    return m_probe ? m_probe->GetImageIndex() : 63;
}
