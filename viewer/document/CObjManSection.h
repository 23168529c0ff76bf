// CObjManSection and CObjManProbe: the objects-manager nodes of the user's sections and
// probes, each owning the plotting record it stands for.
#pragma once

#include "viewer/frame/CObjManNode.h"

#include <memory>

class CPlotSection;
class CProbe;

class CObjManSection : public CObjManNode
{
public:
    /// A new section node starts renamable.
    explicit CObjManSection(std::unique_ptr<CPlotSection> section);
    ~CObjManSection() override;

    CPlotSection* GetSection() const { return m_section.get(); }

private:
    std::unique_ptr<CPlotSection> m_section;
};

class CObjManProbe : public CObjManNode
{
public:
    explicit CObjManProbe(std::unique_ptr<CProbe> probe);
    ~CObjManProbe() override;

    CProbe* GetProbe() const { return m_probe.get(); }
    int GetImageIndex() const override;

private:
    std::unique_ptr<CProbe> m_probe;
};
