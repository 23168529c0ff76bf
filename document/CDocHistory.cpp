// The document history's defaults and stored form.
#include "document/CDocHistory.h"

#include "model/props/CModelProps.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/ArchiveValues.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CStringTable.h"

#include <cstdint>

IMPLEMENT_SERIAL(CDocHistory, CObject, 2 | VERSIONABLE_SCHEMA)

namespace
{
constexpr unsigned int kHistorySchema = 2;
constexpr unsigned int kDefaultNameId = 1065;
constexpr const char* kDefaultName = "Comp-1";
} // namespace

CDocHistory::CDocHistory()
{
    Reset(TPoint3D{1.0, 1.0, 1.0});
}

CDocHistory::~CDocHistory() = default;

void CDocHistory::Reset(const TPoint3D& enclosureSize)
{
    const TPoint3D tenth{enclosureSize.x / 10.0, enclosureSize.y / 10.0, enclosureSize.z / 10.0};
    m_sideSize = tenth;
    m_interiorSize = tenth;
    m_componentsSize = tenth;
    m_nSide = 0;
    m_sideTransform = CTransform();
    m_interiorTransform = CTransform();
    m_componentsTransform = CTransform();
    m_bLastWasRoomObject = false;
    ReleaseAllProps();
    m_strName = LoadResString(kDefaultNameId);
    if (m_strName.IsEmpty())
        m_strName = kDefaultName;
}

CModelProps* CDocHistory::GetProps(int code) const
{
    if (code < 0 || code >= kPropsSlotCount)
        return nullptr;
    return m_defaultProps[static_cast<std::size_t>(code)].Get();
}

void CDocHistory::SetProps(int code, CModelProps* props)
{
    if (code >= 0 && code < kPropsSlotCount)
        m_defaultProps[static_cast<std::size_t>(code)].Assign(props);
}

void CDocHistory::ReleaseAllProps()
{
    for (auto& slot : m_defaultProps)
        slot.Clear();
}

void CDocHistory::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_nSide);
        WriteTransform(ar, m_sideTransform);
        WritePoint3D(ar, m_sideSize);
        WriteTransform(ar, m_interiorTransform);
        WritePoint3D(ar, m_interiorSize);
        WriteTransform(ar, m_componentsTransform);
        WritePoint3D(ar, m_componentsSize);
        ar.WriteCString(m_strName);
        ar << static_cast<std::int32_t>(kPropsSlotCount);
        for (const auto& slot : m_defaultProps)
            ar.WriteObject(slot.Get());
        ar << static_cast<std::uint8_t>(m_bLastWasRoomObject ? 1 : 0);
        return;
    }

    const unsigned int schema = CheckArchiveSchema(ar, kHistorySchema);
    std::int32_t side = 0;
    ar >> side;
    // The side indexes the enclosure's six sides later on.
    if (side < 0 || side > 5)
        ar.ThrowException(CArchiveException::genericException);
    m_nSide = side;
    ReadTransform(ar, m_sideTransform);
    ReadPoint3D(ar, m_sideSize);
    ReadTransform(ar, m_interiorTransform);
    ReadPoint3D(ar, m_interiorSize);
    ReadTransform(ar, m_componentsTransform);
    ReadPoint3D(ar, m_componentsSize);
    ar.ReadCString(m_strName);
    std::int32_t count = kSchema0SlotCount;
    if (schema >= 1)
        ar >> count;
    // Each slot is at least a two-byte null tag.
    if (count < 0)
        ar.ThrowException(CArchiveException::genericException);
    ar.CheckRemaining(static_cast<std::uint64_t>(count), 2);
    ReleaseAllProps();
    for (std::int32_t i = 0; i < count; ++i)
    {
        CModelProps* props = static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps)));
        // Slots beyond the kinds this program knows are read past and let go.
        ObjRefHolder<CModelProps> holder(props);
        if (i < kPropsSlotCount)
            m_defaultProps[static_cast<std::size_t>(i)] = holder;
    }
    std::uint8_t roomFlag = 0;
    if (schema >= 2)
        ar >> roomFlag;
    m_bLastWasRoomObject = roomFlag != 0;
}
