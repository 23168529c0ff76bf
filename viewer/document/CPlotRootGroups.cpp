// The objects tree's top groups: their names and starting flags.
#include "viewer/document/CPlotRootGroups.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"

#include "viewer/treenodes/ObjManRootGroups.h"

#include "platform/CStringTable.h"

#include <cstdint>

namespace
{

// String ids of the groups' names.
constexpr unsigned int kXyPlotName = 273;
constexpr unsigned int kSectionsName = 274;
constexpr unsigned int kMarkUpsName = 474;
constexpr unsigned int kStreamlinesName = 275;
constexpr unsigned int kProbesName = 470;
constexpr unsigned int kTablesName = 496;

// What the root groups lose right after they are made, so that they are neither renamed nor
// ticked and start expanded: the Sections group its renamable bit, the others also the
// checkable and collapsed bits their kinds start with.
constexpr std::uint32_t kSectionsCleared = CObjManNode::kRenamable;
// Three bits here against one for Sections: the Sections group keeps whatever checkable and
// collapsed bits its own constructor gave it.
constexpr std::uint32_t kOthersCleared =
    CObjManNode::kRenamable | CObjManNode::kCheckable | CObjManNode::kCollapsed;

template <class Group>
std::unique_ptr<Group> MakeRootGroup(unsigned int nameId, const char* fallback,
                                     std::uint32_t cleared)
{
    auto group = std::make_unique<Group>();
    group->SetName(LoadResStringOr(nameId, fallback));
    group->ModifyFlags(cleared, 0);
    return group;
}

// Tries one slot and reports whether it took the replacement. On false, slot, replacement and out
// are all as they were, so the caller can go on to the next slot.
template <class Group>
bool ReplaceSlot(std::unique_ptr<Group>& slot, const CObjManGroup* old,
                 std::unique_ptr<CObjManNode>& replacement, std::unique_ptr<CObjManGroup>& out)
{
    // A null old is refused first, otherwise it would match an empty slot. The cast also refuses a
    // null replacement, so a slot is never emptied by a swap.
    if (!old || slot.get() != old || !dynamic_cast<Group*>(replacement.get()))
        return false;
    // The old group has to leave before the reset below, which would otherwise delete it instead
    // of handing it back.
    out = std::move(slot);
    // The dynamic_cast above has already proved the type, so the static_cast holds; release passes
    // ownership to the slot.
    slot.reset(static_cast<Group*>(replacement.release()));
    return true;
}

} // namespace

std::unique_ptr<CObjManGroup> CPlotRootGroups::Replace(const CObjManGroup* old,
                                                       std::unique_ptr<CObjManNode> replacement)
{
    // The chain stops at the first slot that accepts. When none does, the replacement is deleted
    // with the by-value parameter, so a caller cannot retry with it.
    std::unique_ptr<CObjManGroup> out;
    (void)(ReplaceSlot(m_sections, old, replacement, out) ||
           ReplaceSlot(m_streamlines, old, replacement, out) ||
           ReplaceSlot(m_probes, old, replacement, out) ||
           ReplaceSlot(m_markUps, old, replacement, out) ||
           ReplaceSlot(m_tables, old, replacement, out) ||
           ReplaceSlot(m_xyPlots, old, replacement, out));
    return out;
}

CPlotRootGroups::CPlotRootGroups() = default;

// Defaulted here and not in the header, where the groups are only forward declared: unique_ptr
// needs the complete types to delete them.
CPlotRootGroups::~CPlotRootGroups() = default;

// Calling this again replaces the six groups and deletes the earlier ones, so pointers taken from
// the getters go stale. The components group is left as it is.
void CPlotRootGroups::CreateObjectGroups()
{
    m_sections = MakeRootGroup<CObjManGroupSection>(kSectionsName, "Sections", kSectionsCleared);
    m_streamlines =
        MakeRootGroup<CObjManGroupStreamtrace>(kStreamlinesName, "Streamlines", kOthersCleared);
    m_probes = MakeRootGroup<CObjManGroupProbe>(kProbesName, "Probes", kOthersCleared);
    m_markUps = MakeRootGroup<CObjManGroupLabel>(kMarkUpsName, "Mark Ups", kOthersCleared);
    m_tables = MakeRootGroup<CObjManGroupTable>(kTablesName, "Tables", kOthersCleared);
    m_xyPlots = MakeRootGroup<CXyPlotContainer>(kXyPlotName, "XY Plot", kOthersCleared);
}

void CPlotRootGroups::SetComponents(std::unique_ptr<CObjManGroupComp> root)
{
    m_components = std::move(root);
}

// Plain destruction would run in reverse order of declaration and delete the components last; the
// explicit resets put them first.
void CPlotRootGroups::Clear()
{
    m_components.reset();
    m_sections.reset();
    m_streamlines.reset();
    m_probes.reset();
    m_markUps.reset();
    m_tables.reset();
    m_xyPlots.reset();
}
