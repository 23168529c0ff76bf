// The objects-manager groups of the user's result objects that the document creates with every
// loaded file: sections, streamlines, probes, mark-ups, results tables and the XY plots. Each
// starts renamable (streamline groups also checkable and collapsed); the document clears those
// bits from its own six right after creating them.
#pragma once

#include "viewer/frame/CObjManNode.h"

#include <cstdint>

class CObjManGroupSection : public CObjManGroup
{
public:
    CObjManGroupSection() : CObjManGroup(kRenamable) {}
    int GetImageIndex() const override { return 31; }
};

class CObjManGroupStreamtrace : public CObjManGroup
{
public:
    CObjManGroupStreamtrace() : CObjManGroup(kRenamable | kCheckable | kCollapsed) {}
    int GetImageIndex() const override { return 32; }
};

class CObjManGroupProbe : public CObjManGroup
{
public:
    CObjManGroupProbe() : CObjManGroup(kRenamable) {}
    int GetImageIndex() const override { return 63; }
};

class CObjManGroupLabel : public CObjManGroup
{
public:
    CObjManGroupLabel() : CObjManGroup(kRenamable) {}
    int GetImageIndex() const override { return 65; }
};

class CObjManGroupTable : public CObjManGroup
{
public:
    CObjManGroupTable() : CObjManGroup(kRenamable) {}
    int GetImageIndex() const override { return 72; }
    /// One bit per device-parameter group the tables offer; all by default.
    std::uint32_t m_groupMask = 0xFFFFFFFFu;
};

/// The root of the XY plots.
class CXyPlotContainer : public CObjManGroup
{
public:
    CXyPlotContainer() : CObjManGroup(kRenamable | kCheckable | kCollapsed) {}
    int GetImageIndex() const override { return 41; }
};
