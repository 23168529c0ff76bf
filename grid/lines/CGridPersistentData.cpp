// The old grid record of project files: its three schemas and where files hold it.
#include "grid/lines/CGridPersistentData.h"

#include "grid/lines/CGridInsSettings.h"
#include "grid/lines/CObjectGrid.h"

#include "model/tree/CGroupObj.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

// Loads and saves the grid settings and three line lists of older projects, and hands them to the
// model root's grid. Storing writes one layout, settings before lists, while loading branches on
// the schema and brings the two older layouts, lists before settings, to the same members. A
// loader first asks from the file version where the record sits, then reads it, then applies it to
// the model root.
IMPLEMENT_SERIAL(CGridPersistentData, CObjBase, VERSIONABLE_SCHEMA | CGridPersistentData::kSchema)

namespace
{
// Major version from bit 24 up, minor in the next byte, build in the low 16 bits: 0x33 is 51 and
// 0x46 is 70. Plain integer comparison therefore orders versions.
constexpr std::uint32_t kFirstVersionAfterSolverSettings = 0x3330046; // 3.51.0070
constexpr std::uint32_t kLastVersionWithRecord = 0x43200B3;           // 4.50.0179

/// The selected line of old records: an axis byte and an index, of no use any more.
void SkipLineReference(CArchive& ar)
{
    // The widths must match the stored fields, one byte and then four, or everything read
    // afterwards is shifted.
    std::uint8_t axis = 0;
    std::int32_t index = 0;
    ar >> axis >> index;
}

template <class T> ObjRefHolder<T> ReadHeld(CArchive& ar)
{
    return ObjRefHolder<T>(static_cast<T*>(ar.ReadObject(T::GetThisClass())));
}
} // namespace

CGridGenSettings& CGridPersistentData::GetSettings()
{
    if (!m_settings)
        m_settings.Assign(new CGridGenSettings(false));
    return *m_settings;
}

CGridPersistentNodes& CGridPersistentData::GetNodes(int axis)
{
    // The axis indexes the array unchecked, so it must be 0..2.
    if (!m_nodes[axis])
        m_nodes[axis].Assign(new CGridPersistentNodes);
    return *m_nodes[axis];
}

void CGridPersistentData::SetFromLines(const std::vector<double>& x, const std::vector<double>& y,
                                       const std::vector<double>& z)
{
    auto* settings = new CGridGenSettings(false);
    settings->AutomaticGrid = 0;
    m_settings.Assign(settings);
    m_nodes[0].Assign(new CGridPersistentNodes(x));
    m_nodes[1].Assign(new CGridPersistentNodes(y));
    m_nodes[2].Assign(new CGridPersistentNodes(z));
}

void CGridPersistentData::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteObject(m_settings.Get());
        for (const auto& nodes : m_nodes)
            ar.WriteObject(nodes.Get());
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, kSchema);
    if (schema >= 2)
    {
        // Everything is read into locals first, so an exception partway through leaves the members
        // as they were.
        ObjRefHolder<CGridGenSettings> settings = ReadHeld<CGridGenSettings>(ar);
        ObjRefHolder<CGridPersistentNodes> nodes[3];
        for (auto& axis : nodes)
            axis = ReadHeld<CGridPersistentNodes>(ar);
        m_settings = std::move(settings);
        for (int i = 0; i < 3; ++i)
            m_nodes[i] = std::move(nodes[i]);
        return;
    }

    ObjRefHolder<CGridPersistentNodes> nodes[3];
    for (auto& axis : nodes)
        axis = ReadHeld<CGridPersistentNodes>(ar);
    std::int32_t automatic = 0;
    ObjRefHolder<CGridGenSettings> settings;
    if (schema == 1)
    {
        SkipLineReference(ar);
        ar >> automatic;
        settings = ReadHeld<CGridGenSettings>(ar);
        (void)ReadHeld<CGridInsSettings>(ar); // dropped
    }
    else
    {
        ar >> automatic;
        // No class tag precedes this record, so the object is made here and filled directly, with
        // the schema given as 0.
        settings.Assign(new CGridGenSettings(false));
        settings->SerializeLoad(ar, 0);
        SkipLineReference(ar);
        // The insertion settings in place, dropped: mode, count and ratio.
        std::int32_t mode = 0;
        std::int32_t count = 0;
        double ratio = 0.0;
        ar >> mode >> count >> ratio;
    }
    // Schema 1 may deliver null settings; GetSettings below then makes defaults, so the flag still
    // has a place to go.
    m_settings = std::move(settings);
    for (int i = 0; i < 3; ++i)
        m_nodes[i] = std::move(nodes[i]);
    // The automatic flag was kept apart from the settings then, and it is the one that holds.
    GetSettings().AutomaticGrid = automatic;
}

EGridPersistentDataPlace GetGridPersistentDataPlace(std::uint32_t packedVersion)
{
    // The first bound is exclusive and the second inclusive: 3.51.0069 gives AfterModelTree,
    // 3.51.0070 and 4.50.0179 give AfterSolverSettings, 4.50.0180 gives None.
    if (packedVersion < kFirstVersionAfterSolverSettings)
        return EGridPersistentDataPlace::AfterModelTree;
    if (packedVersion <= kLastVersionWithRecord)
        return EGridPersistentDataPlace::AfterSolverSettings;
    return EGridPersistentDataPlace::None;
}

bool ApplyGridPersistentData(CGroupObj& modelRoot, CGridPersistentData& data)
{
    IObjectGrid* grid = modelRoot.GetObjectGrid();
    if (!grid)
        grid = CreateObjectGrid(&modelRoot, GRID_ZONE);
    // A grid object of another class also ends in false, with the record not applied.
    auto* objectGrid = grid ? DynamicDowncast<CObjectGrid>(&grid->GetObject()) : nullptr;
    if (!objectGrid)
        return false;
    objectGrid->ApplyPersistentData(data);
    return true;
}
