// The check categories' defaults and the settings' stored form with its older schemas.
#include "check/CModelErrorSettings.h"

#include "check/CModelError.h"
#include "check/CPreprocModelData.h"

#include "document/CSorvikDoc.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/UpdateHints.h"

#include "platform/window/IWindowHost.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

IMPLEMENT_SERIAL(CModelErrorSettings, CObject, 3 | VERSIONABLE_SCHEMA)

namespace
{
constexpr unsigned int kErrorSettingsSchema = 3;

/// One key for the pair of paths in either order: the path that sorts first leads, with
/// its length, so that no two pairs share a key.
std::string PairKey(const CComponentConflict& conflict)
{
    std::string first = conflict.m_strFirstPath.GetString();
    std::string second = conflict.m_strSecondPath.GetString();
    if (second < first)
        std::swap(first, second);
    return std::to_string(first.size()) + ':' + first + second;
}

constexpr CModelErrorSettings::TCategory kDefaultCategories[] = {
    {4, 0, 1, 0},    {8, 1, 1, 0},    {16, 1, 1, 0},   {32, 1, 1, 1},
    {64, 1, 1, 1},   {128, 1, 1, 1},  {256, 1, 1, 1},  {512, 1, 1, 1},
    {1024, 1, 1, 1}, {2048, 0, 1, 1}, {4096, 1, 1, 0},
};
constexpr CModelErrorSettings::TCategory kPropertiesConflicts = {2048, 0, 1, 1};
constexpr CModelErrorSettings::TCategory kMates = {4096, 1, 1, 0};
} // namespace

CModelErrorSettings::CModelErrorSettings()
{
    ResetDefaults();
}

CModelErrorSettings::~CModelErrorSettings()
{
    SetOwnerDocument(nullptr);
}

void CModelErrorSettings::SetOwnerDocument(CSorvikDoc* document)
{
    if (document == m_pDocument)
        return;
    if (m_pDocument)
        m_pDocument->RemoveListener(this);
    m_pDocument = document;
    if (m_pDocument)
        m_pDocument->AddListener(this);
}

void CModelErrorSettings::OnUpdate(const void* /*sender*/, std::uint64_t hints, CObject* /*object*/)
{
    // Only a loaded model: not while a project is being set up or read.
    if ((hints & kRecheckHints) == 0 || !m_pDocument || !m_pDocument->IsInitialized() ||
        !m_pDocument->GetPackageRoot())
        return;
    // The check itself may change the model (it drops mates that lost their anchor): the
    // notices of its own edits do not start it again.
    if (m_bChecking)
        return;
    m_bChecking = true;
    struct TReset
    {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{m_bChecking};
    if (hints & kElementHints)
        if (auto* grids = dynamic_cast<IGridsPart*>(m_pDocument->GetGridsPart()))
            (void)grids->UpdateSolverElements(false);
    if (IPreprocModelData* data = m_pDocument->GetPreprocModelData())
    {
        data->RunModelCheck();
        // The zonal-grid question is a message box: it waits until the notice has reached
        // every listener, and is asked once however many notices came meanwhile.
        if (!m_bZonalQuestionPending)
        {
            m_bZonalQuestionPending = true;
            std::weak_ptr<int> alive = m_pAlive;
            TRegistry<IWindowHost>::Get().CallAfter(
                [this, alive]
                {
                    if (alive.expired())
                        return;
                    m_bZonalQuestionPending = false;
                    if (IPreprocModelData* current =
                            m_pDocument ? m_pDocument->GetPreprocModelData() : nullptr)
                        (void)current->TestZonalGridRadiation(false);
                });
        }
        // A project just loaded or made keeps its preprocessed data unbuilt, as the steps
        // after loading leave it: the first user builds it from the tree as it is then.
        if (auto* model = dynamic_cast<CPreprocModelData*>(data);
            model && (hints & kHintProjectLoaded))
            model->SetLastRootId(-1);
    }
    if (bAutoUpdate)
        m_pDocument->GetWindows().RefreshModelCheck();
}

bool CModelErrorSettings::AddError(std::unique_ptr<CModelError> error)
{
    if (!error)
        return false;
    const std::lock_guard lock(m_errorsMutex);
    if (const auto* conflict = dynamic_cast<const CComponentConflict*>(error.get()))
        if (!m_componentPairs.insert(PairKey(*conflict)).second)
            return false;
    m_errors.push_back(std::move(error));
    return true;
}

void CModelErrorSettings::RelistComponentPairs()
{
    m_componentPairs.clear();
    for (const auto& error : m_errors)
        if (const auto* conflict = dynamic_cast<const CComponentConflict*>(error.get()))
            m_componentPairs.insert(PairKey(*conflict));
}

void CModelErrorSettings::Clear()
{
    const std::lock_guard lock(m_errorsMutex);
    m_errors.clear();
    m_componentPairs.clear();
}

void CModelErrorSettings::RemoveErrors(int kindMask)
{
    const std::lock_guard lock(m_errorsMutex);
    std::erase_if(m_errors, [kindMask](const auto& error) { return error->GetKind() & kindMask; });
    RelistComponentPairs();
}

void CModelErrorSettings::RemoveErrorsIf(int kindMask,
                                         const std::function<bool(const CModelError&)>& also)
{
    const std::lock_guard lock(m_errorsMutex);
    std::erase_if(m_errors, [&](const auto& error)
                  { return (error->GetKind() & kindMask) != 0 && also(*error); });
    RelistComponentPairs();
}

int CModelErrorSettings::CountErrors(int kindMask) const
{
    const std::lock_guard lock(m_errorsMutex);
    return static_cast<int>(std::ranges::count_if(m_errors, [kindMask](const auto& error)
                                                  { return (error->GetKind() & kindMask) != 0; }));
}

void CModelErrorSettings::GetErrors(int kindMask, std::vector<CModelError*>& out) const
{
    out.clear();
    const std::lock_guard lock(m_errorsMutex);
    for (const auto& error : m_errors)
        if (error->GetKind() & kindMask)
            out.push_back(error.get());
}

std::vector<TCloseGridLines> CModelErrorSettings::GetCloseGridLines() const
{
    std::vector<TCloseGridLines> lines;
    const std::lock_guard lock(m_errorsMutex);
    for (const auto& error : m_errors)
    {
        const auto* warning = dynamic_cast<const CCloseSpcWarning*>(error.get());
        if (!warning || !(error->GetKind() & MODEL_ERROR_CLOSE_SPACING))
            continue;
        lines.push_back(
            {warning->m_strPath, warning->m_nAxis, warning->m_first, warning->m_second});
    }
    return lines;
}

int CModelErrorSettings::CountRunWarnings() const
{
    int count = 0;
    for (const TCategory& row : m_categories)
        if (row.canSwitch != 0 && row.isOn == 1 && row.warnBeforeRun == 1)
            count += CountErrors(row.bit);
    return count;
}

int CModelErrorSettings::IsCheckEnabled(int bit) const
{
    const TCategory* row = FindCategory(bit);
    return row ? row->canSwitch : 0;
}

int CModelErrorSettings::GetCheckState(int bit) const
{
    const TCategory* row = FindCategory(bit);
    return row ? row->isOn : 0;
}

void CModelErrorSettings::SetCheckState(int bit, int value)
{
    for (TCategory& row : m_categories)
        if (row.bit == bit && row.canSwitch != 0)
        {
            row.isOn = value;
            return;
        }
}

void CModelErrorSettings::ResetDefaults()
{
    Clear();
    fFanVelocityLimit = 50.0;
    fConductivityLimit = 1000.0;
    fThirdLimit = 20.0;
    fFourthLimit = 5.0;
    bAutoUpdate = 1;
    m_categories.assign(std::begin(kDefaultCategories), std::end(kDefaultCategories));
}

const CModelErrorSettings::TCategory* CModelErrorSettings::FindCategory(int bit) const
{
    for (const TCategory& row : m_categories)
        if (row.bit == bit)
            return &row;
    return nullptr;
}

void CModelErrorSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << fFanVelocityLimit << fConductivityLimit << fThirdLimit << fFourthLimit;
        ar << static_cast<std::int32_t>(m_categories.size());
        for (const TCategory& row : m_categories)
            ar << static_cast<std::int32_t>(row.bit) << static_cast<std::int32_t>(row.canSwitch)
               << static_cast<std::int32_t>(row.isOn)
               << static_cast<std::int32_t>(row.warnBeforeRun);
        ar << static_cast<std::int32_t>(bAutoUpdate);
        return;
    }

    const unsigned int schema = CheckArchiveSchema(ar, kErrorSettingsSchema);
    ar >> fFanVelocityLimit >> fConductivityLimit >> fThirdLimit >> fFourthLimit;
    // Findings are never stored: a loaded project has none until the next check.
    Clear();
    std::int32_t count = 0;
    ar >> count;
    if (count < 0)
        ar.ThrowException(CArchiveException::genericException);
    // Four int32 per row, checked before anything is read for them.
    ar.CheckRemaining(static_cast<std::uint64_t>(count), 16);
    m_categories.clear();
    // Only the categories this program knows are kept, each once: a longer table (rows of a
    // later program, or rows repeated) would give the dialog and the run question categories
    // that no check fills.
    const auto isKnown = [](int bit)
    {
        return std::ranges::any_of(kDefaultCategories,
                                   [bit](const TCategory& row) { return row.bit == bit; });
    };
    const auto keep = [this, &isKnown](const TCategory& row)
    {
        if (static_cast<int>(m_categories.size()) < kMaxCategories && isKnown(row.bit) &&
            !FindCategory(row.bit))
            m_categories.push_back(row);
    };
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::int32_t values[4] = {};
        ar >> values[0] >> values[1] >> values[2] >> values[3];
        keep({values[0], values[1], values[2], values[3]});
    }
    switch (schema)
    {
    case 0:
        keep(kPropertiesConflicts);
        keep(kMates);
        bAutoUpdate = 1;
        break;
    case 1:
        keep(kMates);
        bAutoUpdate = 1;
        break;
    case 2:
        bAutoUpdate = 1;
        break;
    default:
    {
        std::int32_t autoUpdate = 1;
        ar >> autoUpdate;
        bAutoUpdate = autoUpdate;
        break;
    }
    }
    if (auto* document = dynamic_cast<CSorvikDoc*>(ar.m_pDocument))
        SetOwnerDocument(document);
}
