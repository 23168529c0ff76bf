// CBatchList: the batch queue, its cases and its file.
#include "solver/run/CBatchList.h"

#include "ui/FilePaths.h"

#include "foundation/ArchiveValues.h"

#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CFile.h"
#include "platform/CFileReplacement.h"
#include "platform/window/CWaitCursor.h"

#include <algorithm>
#include <memory>

namespace
{
/// The least a stored case takes: three integers and three empty strings.
constexpr std::uint64_t kMinStoredItemSize = 3 * 4 + 3 * 1;
} // namespace

// ---- BatchItem --------------------------------------------------------------------------------

CString BatchItem::GetRestartPath() const
{
    return CompletePath(restartFile.GetString(), projectPath.GetString());
}

void BatchItem::SetRestartFile(const CString& path)
{
    restartFile = GetDistinctPathTail(path.GetString(), projectPath.GetString());
}

// The fields carry no tags, so their order must match the reads in CBatchList::Serialize one for
// one. `ready`, `serverName`, `runTimeMs` and `starter` are not stored: a loaded case has their
// defaults.
void StoreBatchItem(CArchive& ar, const BatchItem& item)
{
    ar << static_cast<std::int32_t>(item.state);
    ar << item.projectPath;
    ar << static_cast<std::int32_t>(item.restart);
    ar << item.restartFile;
    ar << item.message;
}

// ---- CBatchList -------------------------------------------------------------------------------

CBatchList::~CBatchList()
{
    DeleteAllItems();
}

void CBatchList::Clear()
{
    DeleteAllItems();
    m_nCurrent = -1;
    m_strPath.Empty();
    m_bModified = 0;
}

void CBatchList::InsertItem(int at, BatchItem* item)
{
    // CheckBatchCases has already gone through the queue when a case runs, and StartNextBatchCase
    // passes over a case whose `ready` is 0, so a late arrival must be marked here to get its
    // turn.
    if (GetRunningCount() > 0)
        item->ready = 1;
    at = std::max(at, 0);
    if (at >= GetCount())
        m_items.push_back(item);
    else
        m_items.insert(m_items.begin() + at, item);
    m_bModified = 1;
}

void CBatchList::RemoveItem(int i)
{
    if (i < 0 || i >= GetCount())
        return;
    delete m_items[static_cast<std::size_t>(i)];
    m_items.erase(m_items.begin() + i);
    // With case 2 current, removing case 2 leaves 1, so the runner's next index, 2, is the case
    // that used to be 3.
    if (i <= m_nCurrent)
        --m_nCurrent;
    m_bModified = 1;
}

void CBatchList::RemoveAll()
{
    // Unlike Clear, the path stays, so a later save writes the emptied queue to the same file.
    DeleteAllItems();
    m_nCurrent = -1;
    m_bModified = 1;
}

int CBatchList::MoveItem(int from, int to)
{
    const int count = GetCount();
    if (from < 0 || from >= count)
        return from;
    // `to` may equal the count, which means the end of the queue.
    to = std::clamp(to, 0, count);
    int index = from;
    if (to != from && to != from + 1)
    {
        BatchItem* item = m_items[static_cast<std::size_t>(from)];
        m_items.erase(m_items.begin() + from);
        // Erasing shifts the later cases down by one: from 1 to 4 lands at 3, while from 4 to 1
        // lands at 1.
        index = to > from ? to - 1 : to;
        m_items.insert(m_items.begin() + index, item);
    }
    // A move wholly below the current case leaves its index right: with 3 current, 0 to 3 lands at
    // 2 and keeps it, but 0 to 4 lands at 3 and resets it to -1.
    if (!(from < m_nCurrent && index < m_nCurrent))
        m_nCurrent = -1;
    m_bModified = 1;
    return index;
}

void CBatchList::ResetStates()
{
    m_nCurrent = -1;
    m_bModified = 1;
    // `ready` is left alone here; CheckBatchCases works it out anew before a run.
    for (BatchItem* item : m_items)
    {
        item->state = BatchItem::kWaiting;
        item->message.Empty();
    }
}

int CBatchList::GetRunningCount() const
{
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(),
                                          [](const BatchItem* item)
                                          { return item->state == BatchItem::kRunning; }));
}

bool CBatchList::IsRunning(int i) const
{
    const BatchItem* item = GetItem(i);
    return item && item->state == BatchItem::kRunning;
}

// Leaves `m_nCurrent` alone, so callers that need it reset do so themselves.
void CBatchList::DeleteAllItems()
{
    for (BatchItem* item : m_items)
        delete item;
    m_items.clear();
}

void CBatchList::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(GetCount());
        ar << static_cast<std::int32_t>(m_nCurrent);
        for (const BatchItem* item : m_items)
            StoreBatchItem(ar, *item);
        return;
    }
    DeleteAllItems();
    const std::int32_t count = ReadStoredCount(ar, kMinStoredItemSize);
    ar >> m_nCurrent;
    m_items.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
    {
        // Held by the unique_ptr because any of the reads below can throw.
        auto item = std::make_unique<BatchItem>();
        ar >> item->state;
        ar >> item->projectPath;
        ar >> item->restart;
        ar >> item->restartFile;
        ar >> item->message;
        // The reserve above means push_back need not allocate, so the released pointer cannot be
        // lost to an exception.
        m_items.push_back(item.release());
    }
}

int CBatchList::Load(const CString& fileName)
{
    CFile file;
    if (!file.Open(fileName.GetString(), CFile::modeRead | CFile::shareDenyWrite))
        return 0;
    try
    {
        CWaitCursor wait;
        CArchive ar(&file, CArchive::load, 4096);
        Serialize(ar);
        ar.Close();
    }
    catch (const CException&)
    {
        // Drops the cases read before the failure, so that no partial queue remains.
        DeleteAllItems();
        return 0;
    }
    m_strPath = fileName;
    m_bModified = 0;
    return 1;
}

bool CBatchList::Store(const CString& fileName)
{
    bool stored = false;
    {
        CWaitCursor wait;
        stored = StoreArchiveReplacing(fileName.str(), [this](CArchive& ar) { Serialize(ar); });
    }
    if (!stored)
        return false;
    m_strPath = fileName;
    m_bModified = 0;
    return true;
}
