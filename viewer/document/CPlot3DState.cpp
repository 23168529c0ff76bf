// CPlot3DState: the snapshot's parts, owned and deleted with it, and its record in
// configuration files.
#include "viewer/document/CPlot3DState.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"

#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/settings/CModelViewSettings.h"
#include "viewer/settings/CSectionViewSettings.h"
#include "viewer/settings/CStreamtraceSettings.h"
#include "viewer/settings/CXyPlotViewSettings.h"

#include "viewer/fields/CSVarState.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <cstdint>

// Owns the parts of a display snapshot, tells which of them are filled, and carries them to and
// from an archive. Serialize writes one fixed sequence of records and reads it back in that same
// order, leaving off where an older schema ended. The helpers before it turn archive objects into
// owned pointers and refuse wrong classes or impossible counts by throwing through the archive. A
// failed read can therefore leave a partly filled snapshot, which the caller has to discard.
IMPLEMENT_SERIAL(CPlot3DState, CObject, VERSIONABLE_SCHEMA | CPlot3DState::kSchema)

CPlot3DState::CPlot3DState() = default;

CPlot3DState::~CPlot3DState() = default;

// The bits come from what is present, not from what was asked for: a snapshot with node states and
// variable states alone gives 0x1 | 0x8 = 0x9, and a part that was captured empty is not reported.
int CPlot3DState::GetParts() const
{
    int parts = 0;
    if (!m_nodeStates.empty())
        parts |= 0x1;
    if (m_sections)
        parts |= 0x2;
    // Either the streamlines or their settings alone is enough for the part, since records older
    // than schema 6 bring the group without the settings.
    if (m_streamlines || m_streamtraceSettings)
        parts |= 0x4;
    if (!m_variableStates.empty() || !m_rangeViewVariable.IsEmpty())
        parts |= 0x8;
    if (m_3DViewState || m_sectViewState)
        parts |= 0x10;
    if (m_3DViewSettings || m_sectViewSettings || m_xyViewSettings)
        parts |= 0x20;
    if (m_xyPlots)
        parts |= 0x40;
    if (m_probes)
        parts |= 0x80;
    if (m_markUps)
        parts |= 0x100;
    if (m_tables)
        parts |= 0x200;
    return parts;
}

namespace
{
/// The smallest record an object can take in an archive: its two-byte tag.
constexpr std::uint64_t kSmallestRecord = 2;

template <class T> std::unique_ptr<T> ReadOwned(CArchive& ar)
{
    // A null record gives an empty pointer. The caller decides whether that is allowed: the two
    // lists refuse it, the single parts accept it.
    return std::unique_ptr<T>(static_cast<T*>(ar.ReadOwnedObject(T::GetThisClass())));
}

/// A camera record of the view class named; without that class in the program only a null
/// record can be read.
std::unique_ptr<CObject> ReadViewState(CArchive& ar, const char* className)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName(className);
    std::unique_ptr<CObject> state(ar.ReadOwnedObject(cls));
    // With no class to compare against, any object that did arrive is refused too, as its type
    // cannot be vouched for.
    if (state && (!cls || !state->IsKindOf(cls)))
        ar.ThrowException(CArchiveException::badClass);
    return state;
}

/// A stored count: not negative, and no more records than bytes can follow.
std::int32_t ReadRecordCount(CArchive& ar)
{
    std::int32_t count = 0;
    ar >> count;
    // The sign must be tested before the cast below, which would turn -1 into an enormous unsigned
    // count.
    if (count < 0)
        ar.ThrowException(CArchiveException::genericException);
    // A count of 1000 needs at least 2000 further bytes, so a damaged count fails here and not
    // after a long run of the caller's loop.
    ar.CheckRemaining(static_cast<std::uint64_t>(count), kSmallestRecord);
    return count;
}
} // namespace

void CPlot3DState::Serialize(CArchive& ar)
{
    // The order of the writes is the file format: each one must match a read below, and a new
    // field belongs at the end under a higher kSchema.
    if (ar.IsStoring())
    {
        ar.WriteObject(m_3DViewState.get());
        ar.WriteObject(m_3DViewSettings.get());
        ar << static_cast<std::int32_t>(m_variableStates.size());
        for (const std::unique_ptr<CSVarState>& state : m_variableStates)
            ar.WriteObject(state.get());
        ar << static_cast<std::int32_t>(m_nodeStates.size());
        for (const CObjManNodeState& state : m_nodeStates)
            ar.WriteObject(&state);
        ar.WriteObject(m_sections.get());
        ar.WriteObject(m_streamlines.get());
        // This camera alone is preceded by a flag: when it is absent, 0 is written and no record
        // follows. The other parts write their null pointer as a record.
        ar << static_cast<std::int32_t>(m_sectViewState ? 1 : 0);
        if (m_sectViewState)
            ar.WriteObject(m_sectViewState.get());
        ar.WriteObject(m_sectViewSettings.get());
        ar.WriteObject(m_xyPlots.get());
        ar << m_rangeViewVariable;
        ar.WriteObject(m_streamtraceSettings.get());
        ar.WriteObject(m_probes.get());
        ar.WriteObject(m_markUps.get());
        ar.WriteObject(m_tables.get());
        return;
    }
    unsigned int schema = CheckArchiveSchema(ar, kSchema);
    // A direct call (no schema handed out) reads the present record.
    if (schema == 0xFFFFFFFFu)
        schema = kSchema;
    // From here each schema test stands where that version's record ended. A schema 4 record, for
    // example, takes the legacy 3-D settings, skips the section view settings, and stops after
    // m_rangeViewVariable. Members past the stop are not touched, so they are empty only in a
    // newly made snapshot.
    m_3DViewState = ReadViewState(ar, k3DViewStateClass);
    if (schema >= 5)
        m_3DViewSettings = ReadOwned<CModelViewSettings>(ar);
    else
    {
        // Old records keep part of the settings inline: the rest are the program's present
        // ones. The settings count as an object of the file, as they did when written.
        m_3DViewSettings = std::make_unique<CModelViewSettings>();
        // Without a document of this type on the archive, the settings not kept in the record stay
        // at their defaults.
        if (const auto* doc = dynamic_cast<const CPlot3DDoc*>(ar.m_pDocument))
            if (const CModelViewSettings* present = doc->GetModelViewSettings())
                m_3DViewSettings->CopyFrom(*present);
        // Mapping comes before the legacy fields are read, so that the object takes its number
        // ahead of anything read later; otherwise later back references would point at the wrong
        // objects.
        ar.MapObject(m_3DViewSettings.get());
        m_3DViewSettings->ReadLegacy(ar);
    }
    m_variableStates.clear();
    for (std::int32_t i = ReadRecordCount(ar); i > 0; --i)
    {
        std::unique_ptr<CSVarState> state = ReadOwned<CSVarState>(ar);
        if (!state)
            ar.ThrowException(CArchiveException::genericException);
        m_variableStates.push_back(std::move(state));
    }
    if (schema < 1)
        return;
    m_nodeStates.clear();
    m_readNodeStates.clear();
    for (std::int32_t i = ReadRecordCount(ar); i > 0; --i)
    {
        std::unique_ptr<CObjManNodeState> state = ReadOwned<CObjManNodeState>(ar);
        if (!state)
            ar.ThrowException(CArchiveException::genericException);
        // The value is copied before the next line moves the pointer away and leaves state null.
        m_nodeStates.push_back(*state);
        m_readNodeStates.push_back(std::move(state));
    }
    m_sections = ReadOwned<CObjManGroupSection>(ar);
    m_streamlines = ReadOwned<CObjManGroupStreamtrace>(ar);
    if (schema < 2)
        return;
    std::int32_t hasSectionView = 0;
    ar >> hasSectionView;
    if (hasSectionView != 0)
        m_sectViewState = ReadViewState(ar, kSectViewStateClass);
    // Unlike the 3-D view's, these settings have no legacy form to read: before schema 5 the
    // member is left alone and reading goes on with the next field.
    if (schema >= 5)
        m_sectViewSettings = ReadOwned<CSectionViewSettings>(ar);
    if (schema < 3)
        return;
    m_xyPlots = ReadOwned<CXyPlotContainer>(ar);
    if (schema < 4)
        return;
    ar >> m_rangeViewVariable;
    if (schema < 6)
        return;
    m_streamtraceSettings = ReadOwned<CStreamtraceSettings>(ar);
    if (schema < 7)
        return;
    m_probes = ReadOwned<CObjManGroupProbe>(ar);
    if (schema < 8)
        return;
    m_markUps = ReadOwned<CObjManGroupLabel>(ar);
    if (schema < 9)
        return;
    m_tables = ReadOwned<CObjManGroupTable>(ar);
}
