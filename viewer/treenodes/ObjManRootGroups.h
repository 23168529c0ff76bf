// The objects-manager groups of the user's result objects that the document creates with every
// loaded file: sections, streamlines, probes, mark-ups and results tables (the XY plots'
// container lives with the XY plots). Each starts renamable (streamline groups also checkable
// and collapsed); the document clears those bits from its own six right after creating them.
// Each group kind says which children it accepts when it is read.
#pragma once

#include "viewer/treenodes/CObjManNode.h"

#include <cstdint>

class CObjManGroupSection : public CObjManGroup
{
    DECLARE_SERIAL(CObjManGroupSection)

public:
    static constexpr unsigned int kSchema = 0;

    CObjManGroupSection() : CObjManGroup(kRenamable) {}
    /// Sections only.
    void Serialize(CArchive& ar) override;
    std::unique_ptr<CObjManNode> Clone() const override;
    int GetImageIndex() const override { return 31; }
};

class CObjManGroupStreamtrace : public CObjManGroup
{
    DECLARE_SERIAL(CObjManGroupStreamtrace)

public:
    static constexpr unsigned int kSchema = 0;

    CObjManGroupStreamtrace() : CObjManGroup(kRenamable | kCheckable | kCollapsed) {}
    /// Streamlines and streamline groups only, in both directions; a read group is renamable
    /// and checkable whatever it was.
    void Serialize(CArchive& ar) override;
    std::unique_ptr<CObjManNode> Clone() const override;
    int GetImageIndex() const override { return 32; }
    /// The middle of the seeds' box; false without streamlines.
    bool GetAnchorPoint(TPoint3D& point) const override;
    /// Every seed moved alike so that the anchor comes to the point, the seeds' box kept in
    /// the domain box (the point written back); one recorded change from the first move to
    /// the final one.
    void MoveTo(TPoint3D& point, const TPoint3D& old, bool first, bool final, bool commit,
                int axis) override;
};

class CObjManGroupProbe : public CObjManGroup
{
    DECLARE_SERIAL(CObjManGroupProbe)

public:
    static constexpr unsigned int kSchema = 0;

    CObjManGroupProbe() : CObjManGroup(kRenamable) {}
    std::unique_ptr<CObjManNode> Clone() const override;
    int GetImageIndex() const override { return 63; }
};

class CObjManGroupLabel : public CObjManGroup
{
    DECLARE_SERIAL(CObjManGroupLabel)

public:
    static constexpr unsigned int kSchema = 0;

    CObjManGroupLabel() : CObjManGroup(kRenamable) {}
    std::unique_ptr<CObjManNode> Clone() const override;
    int GetImageIndex() const override { return 65; }
};

class CObjManGroupTable : public CObjManGroup
{
    DECLARE_SERIAL(CObjManGroupTable)

public:
    static constexpr unsigned int kSchema = 1;

    CObjManGroupTable() : CObjManGroup(kRenamable) {}
    /// The group, then the parameter-group mask (all groups when read from the first schema).
    void Serialize(CArchive& ar) override;
    std::unique_ptr<CObjManNode> Clone() const override;
    int GetImageIndex() const override { return 72; }
    /// One bit per device-parameter group the tables offer; all by default.
    std::uint32_t m_groupMask = 0xFFFFFFFFu;
};
