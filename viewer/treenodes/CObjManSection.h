// CObjManSection and CObjManProbe: the objects-manager nodes of the user's sections and
// probes, each owning the plotting record it stands for. Both are stored as the node part,
// then their record as an object of its class.
#pragma once

#include "viewer/treenodes/CObjManNode.h"

#include <memory>

class CPlotSection;
class CProbe;

class CObjManSection : public CObjManNode
{
    DECLARE_SERIAL(CObjManSection)

public:
    static constexpr unsigned int kSchema = 0;

    /// Made by name: renamable, no section until it is read.
    CObjManSection();
    /// A new section node starts renamable.
    explicit CObjManSection(std::unique_ptr<CPlotSection> section);
    ~CObjManSection() override;

    void Serialize(CArchive& ar) override;
    /// A node of the same state with a copy of the section's settings (its geometry is built
    /// when the copy is bound to the fields).
    std::unique_ptr<CObjManNode> Clone() const override;
    CPlotSection* GetSection() const { return m_section.get(); }
    int GetImageIndex() const override { return 28; }
    /// The section plane inside the domain box; true (false only without a section).
    bool GetBoundingBox(TPoint3D& min, TPoint3D& max, bool accumulate) const override;

private:
    std::unique_ptr<CPlotSection> m_section;
};

class CObjManProbe : public CObjManNode
{
    DECLARE_SERIAL(CObjManProbe)

public:
    static constexpr unsigned int kSchema = 0;

    /// Made by name: renamable, no probe until it is read.
    CObjManProbe();
    explicit CObjManProbe(std::unique_ptr<CProbe> probe);
    ~CObjManProbe() override;

    void Serialize(CArchive& ar) override;
    /// A node of the same state with a copy of the probe.
    std::unique_ptr<CObjManNode> Clone() const override;
    CProbe* GetProbe() const { return m_probe.get(); }
    int GetImageIndex() const override;
    /// The probe's position; true (false only without a probe).
    bool GetBoundingBox(TPoint3D& min, TPoint3D& max, bool accumulate) const override;

private:
    std::unique_ptr<CProbe> m_probe;
};
