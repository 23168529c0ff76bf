// The archive format: buffering, values, strings, counts, and class and object tags.
#include "platform/CArchive.h"

#include "platform/CFile.h"
#include "platform/Cp1252.h"

#include <atomic>
#include <limits>
#include <string_view>

namespace
{
// Tags of the object map. A 16-bit tag is the null tag, an object index, a class index with
// the class bit, or the new-class tag; past the 16-bit range a 32-bit tag follows 0x7FFF, with
// the class bit moved to its top.
constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint32_t kBigClassTag = 0x80000000u;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kMaxMapCount = 0x3FFFFFFEu;
// Longest class name the format reads.
constexpr std::uint16_t kMaxClassName = 63;
constexpr unsigned int kNoSchema = 0xFFFFFFFFu;

// An object's archive stamp: the storing archive's serial above the index the object was
// written under. Indexes stay below kMaxMapCount, which fits the low 30 bits.
//
// Only one storing archive at a time stamps objects: the one made while no other storing
// archive was alive, in any thread. Archives made while it lives (one made inside a Serialize,
// another thread's) keep every object in their map instead. So no stamp is ever overwritten
// while its archive may still look at it, and an archive reads no stamp that another is
// writing; the count of live storing archives orders one stamping archive after the last.
constexpr unsigned int kStampIndexBits = 30;
constexpr std::uint64_t kStampIndexMask = (std::uint64_t(1) << kStampIndexBits) - 1;
static_assert(kMaxMapCount <= kStampIndexMask);
// Past this serial, archives no longer stamp: a serial that came round again could take an
// old stamp for its own.
constexpr std::uint64_t kMaxStoreSerial = (std::uint64_t(1) << (64 - kStampIndexBits)) - 1;
/// Storing archives alive (made and neither closed nor aborted).
std::atomic<std::uint32_t> g_liveStoring{0};
/// The serial of the stamping archive made last.
std::uint64_t g_lastStoreSerial = 0;
/// Loading archives' generations (see CLoadMark): the one handed out last.
std::atomic<std::uint32_t> g_lastLoadGeneration{0};
/// The loading archives of this thread that marked objects and are not yet done, with their
/// generations: an object's last Release looks its generation up here. Archives are used on
/// one thread at a time, and a marked object is released on the archive's thread while the
/// archive loads, so no lock is needed; the list is short (archives read inside one another).
thread_local std::vector<std::pair<std::uint32_t, CArchive*>> t_loadingArchives;
/// The number handed to the class written first last.
std::atomic<std::uint32_t> g_lastClassNumber{0};

/// The class's number, handed out when first asked for.
std::uint32_t ClassNumberOf(const CRuntimeClass& cls)
{
    std::atomic_ref<std::uint32_t> number(cls.m_nClassNumber);
    std::uint32_t known = number.load(std::memory_order_relaxed);
    if (known != 0)
        return known;
    const std::uint32_t mine = g_lastClassNumber.fetch_add(1) + 1;
    // Another thread may have numbered the class meanwhile: its number stands.
    return number.compare_exchange_strong(known, mine) ? mine : known;
}

/// Whether every byte is below 0x80, where Windows-1252 and UTF-8 agree.
bool IsAscii(std::string_view bytes)
{
    unsigned char any = 0;
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

/// UTF-8 text for little-endian UTF-16 code units; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const std::vector<unsigned char>& bytes)
{
    std::string out;
    const size_t n = bytes.size() / 2;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
    {
        const char32_t u = bytes[2 * i] | (bytes[2 * i + 1] << 8);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n)
        {
            const char32_t v = bytes[2 * i + 2] | (bytes[2 * i + 3] << 8);
            if (v >= 0xDC00 && v <= 0xDFFF)
            {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(out, u);
    }
    return out;
}
} // namespace

CArchive::CArchive(CFile* file, unsigned int mode, int bufferSize)
    : m_pFile(file), m_nMode(mode), m_buffer(static_cast<size_t>(std::max(bufferSize, 128)))
{
    if (m_pFile)
        m_strFileName = m_pFile->GetFilePath();
    if (m_pFile && IsStoring())
        m_nPutEnd = m_buffer.size();
    if (IsStoring())
    {
        m_bCountedStoring = true;
        // Only the count's first holder touches the last serial.
        if (g_liveStoring.fetch_add(1) == 0 && g_lastStoreSerial < kMaxStoreSerial)
            m_nStoreSerial = ++g_lastStoreSerial;
    }
}

void CArchive::EndStamps() noexcept
{
    if (!m_bCountedStoring)
        return;
    m_bCountedStoring = false;
    m_nStoreSerial = 0;
    g_liveStoring.fetch_sub(1);
}

CArchive::~CArchive()
{
    Abort();
}

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsLoading())
    {
        // Hand the bytes read ahead back to the file.
        if (Buffered() != 0)
            m_pFile->Seek(-static_cast<std::int64_t>(Buffered()), 1 /* current */);
        m_nBufCur = m_nBufMax = 0;
    }
    else
    {
        if (m_nBufCur != 0)
            m_pFile->Write(m_buffer.data(), static_cast<unsigned int>(m_nBufCur));
        m_nBufCur = 0;
    }
}

void CArchive::Close()
{
    Flush();
    m_pFile = nullptr;
    m_nPutEnd = 0;
    ReleaseLoadedObjects();
    EndStamps();
}

void CArchive::Abort()
{
    m_pFile = nullptr;
    m_nBufCur = m_nBufMax = 0;
    m_nPutEnd = 0;
    ReleaseLoadedObjects();
    EndStamps();
}

bool CArchive::DeferRelease(CObject& object, std::uint32_t generation, bool listed)
{
    for (const auto& [liveGeneration, archive] : t_loadingArchives)
    {
        if (liveGeneration != generation)
            continue;
        if (listed)
            return true;
        // Called by a Release, which must not throw: without memory for the list the object
        // stays alive (a leak, never a freed object the map still points at).
        try
        {
            archive->m_leftObjects.push_back(&object);
        }
        catch (...)
        {
        }
        return true;
    }
    return false;
}

void CArchive::StartLoadGeneration()
{
    // 31 bits, never 0: a generation that came round again only delays the freeing of an
    // older object left to the archive that has it now.
    std::uint32_t generation = 0;
    while (generation == 0)
        generation = (g_lastLoadGeneration.fetch_add(1) + 1) & 0x7FFFFFFFu;
    t_loadingArchives.emplace_back(generation, this);
    m_nLoadGeneration = generation;
}

void CArchive::SettleLastMade()
{
    CObject* object = m_pLastMade;
    m_pLastMade = nullptr;
    if (object && object->LeaveToArchive())
        m_leftObjects.push_back(object);
}

void CArchive::LoadEntries::AddBlock(std::size_t size)
{
    // Every entry is written when it is added: the block's memory is left as it comes.
    m_blocks.push_back(std::make_unique_for_overwrite<LoadEntry[]>(size));
}

void CArchive::ReleaseLoadedObjects() noexcept
{
    if (!IsLoading())
        return;
    m_loadArray.clear();
    m_bMapReady = false;
    if (m_nLoadGeneration == 0)
        return;
    // An object returned last may still be untaken: left to the archive like the others.
    try
    {
        SettleLastMade();
    }
    catch (...)
    {
        // Without memory for the list the object stays (a leak, not a freed object in use).
    }
    // The objects left to the archive: those nobody took are freed. The archive still counts
    // as loading meanwhile, so a destructor that gives back the last reference of another
    // marked object lists that one here too instead of freeing it under this loop.
    while (!m_leftObjects.empty())
    {
        CObject* object = m_leftObjects.back();
        m_leftObjects.pop_back();
        object->EndArchiveHold();
    }
    m_leftObjects.shrink_to_fit();
    std::erase_if(t_loadingArchives, [this](const auto& live) { return live.second == this; });
    m_nLoadGeneration = 0;
}

unsigned int CArchive::GetObjectSchema()
{
    const unsigned int schema = m_nObjectSchema;
    m_nObjectSchema = kNoSchema;
    return schema;
}

void CArchive::ThrowException(int cause) const
{
    throw CArchiveException(cause, m_strFileName);
}

void CArchive::CheckStoring() const
{
    if (!IsStoring())
        ThrowException(CArchiveException::readOnly);
    if (!m_pFile)
        ThrowException(CArchiveException::genericException);
}

void CArchive::CheckLoading() const
{
    if (!IsLoading())
        ThrowException(CArchiveException::writeOnly);
    if (!m_pFile)
        ThrowException(CArchiveException::genericException);
}

// ---- Bytes ----

void CArchive::PutBytes(const void* data, std::size_t count)
{
    CheckStoring();
    const auto* p = static_cast<const unsigned char*>(data);
    if (count <= m_buffer.size() - m_nBufCur)
    {
        std::memcpy(m_buffer.data() + m_nBufCur, p, count);
        m_nBufCur += count;
        return;
    }
    Flush();
    if (count >= m_buffer.size())
    {
        while (count > 0)
        {
            const auto chunk = static_cast<unsigned int>(
                std::min<std::size_t>(count, std::numeric_limits<unsigned int>::max()));
            m_pFile->Write(p, chunk);
            p += chunk;
            count -= chunk;
        }
        return;
    }
    std::memcpy(m_buffer.data(), p, count);
    m_nBufCur = count;
}

void CArchive::Write(const void* buffer, unsigned int count)
{
    PutBytes(buffer, count);
}

void CArchive::FillBuffer(std::size_t count)
{
    if (Buffered() >= count)
        return;
    // Keep the unread bytes, then read as much as fits.
    const std::size_t left = Buffered();
    std::memmove(m_buffer.data(), m_buffer.data() + m_nBufCur, left);
    m_nBufCur = 0;
    m_nBufMax = left;
    while (m_nBufMax < count)
    {
        const auto want = static_cast<unsigned int>(m_buffer.size() - m_nBufMax);
        const unsigned int got = m_pFile->Read(m_buffer.data() + m_nBufMax, want);
        m_nBufMax += got;
        if (got == 0)
            break;
    }
}

unsigned int CArchive::Read(void* buffer, unsigned int count)
{
    CheckLoading();
    auto* p = static_cast<unsigned char*>(buffer);
    const std::size_t first = std::min<std::size_t>(count, Buffered());
    if (first > 0)
        std::memcpy(p, m_buffer.data() + m_nBufCur, first);
    m_nBufCur += first;
    std::size_t done = first;
    std::size_t rest = count - first;
    if (rest >= m_buffer.size())
    {
        // Large reads go straight to the caller's memory.
        while (rest > 0)
        {
            const unsigned int got = m_pFile->Read(p + done, static_cast<unsigned int>(rest));
            if (got == 0)
                break;
            done += got;
            rest -= got;
        }
    }
    else if (rest > 0)
    {
        FillBuffer(rest);
        const std::size_t n = std::min(rest, Buffered());
        std::memcpy(p + done, m_buffer.data() + m_nBufCur, n);
        m_nBufCur += n;
        done += n;
    }
    return static_cast<unsigned int>(done);
}

void CArchive::GetBytes(void* data, std::size_t count)
{
    CheckLoading();
    if (count == 0)
        return; // an empty string reads no bytes and may pass a null buffer
    if (count <= Buffered())
    {
        std::memcpy(data, m_buffer.data() + m_nBufCur, count);
        m_nBufCur += count;
        return;
    }
    auto* p = static_cast<unsigned char*>(data);
    while (count > 0)
    {
        const auto chunk = static_cast<unsigned int>(
            std::min<std::size_t>(count, std::numeric_limits<unsigned int>::max()));
        const unsigned int got = Read(p, chunk);
        if (got != chunk)
            ThrowException(CArchiveException::endOfFile);
        p += chunk;
        count -= chunk;
    }
}

bool CArchive::PeekByte(unsigned char& byte)
{
    FillBuffer(1);
    if (Buffered() == 0)
        return false;
    byte = m_buffer[m_nBufCur];
    return true;
}

std::uint64_t CArchive::GetRemainingLength()
{
    CheckLoading();
    const std::uint64_t length = m_pFile->GetLength();
    const std::uint64_t position = m_pFile->GetPosition();
    return Buffered() + (length > position ? length - position : 0);
}

void CArchive::CheckRemaining(std::uint64_t count, std::uint64_t itemSize)
{
    CheckLoading();
    if (itemSize != 0 && count > std::numeric_limits<std::uint64_t>::max() / itemSize)
        ThrowException(CArchiveException::endOfFile);
    const std::uint64_t bytes = count * itemSize;
    if (bytes > Buffered() && bytes > GetRemainingLength())
        ThrowException(CArchiveException::endOfFile);
}

// ---- Values and counts ----

CArchive& CArchive::operator<<(bool value)
{
    return PutValue(static_cast<std::uint8_t>(value ? 1 : 0));
}

CArchive& CArchive::operator>>(bool& value)
{
    std::uint8_t byte = 0;
    GetValue(byte);
    value = byte != 0;
    return *this;
}

void CArchive::WriteCount(std::uint64_t count)
{
    if (count < 0xFFFF)
    {
        *this << static_cast<std::uint16_t>(count);
        return;
    }
    *this << static_cast<std::uint16_t>(0xFFFF);
    if (count < 0xFFFFFFFFu)
    {
        *this << static_cast<std::uint32_t>(count);
        return;
    }
    *this << static_cast<std::uint32_t>(0xFFFFFFFFu) << static_cast<std::uint64_t>(count);
}

std::uint64_t CArchive::ReadCount()
{
    std::uint16_t word = 0;
    *this >> word;
    if (word != 0xFFFF)
        return word;
    std::uint32_t dword = 0;
    *this >> dword;
    if (dword != 0xFFFFFFFFu)
        return dword;
    std::uint64_t qword = 0;
    *this >> qword;
    return qword;
}

// ---- Strings ----

void CArchive::WriteCStringSlow(const CString& text)
{
    CheckStoring();
    // ASCII text reads the same in both encodings: it is written as it stands, without a
    // converted copy (nearly every name in a model is ASCII).
    const std::string& utf8 = text.str();
    const bool ascii = IsAscii(utf8);
    const std::string converted = ascii ? std::string() : Cp1252FromUtf8(utf8);
    if (!ascii && Cp1252ToUtf8(converted) != utf8)
    {
        // Windows-1252 cannot hold the text (a Cyrillic or Chinese name): it goes in the
        // marked 16-bit form, which every reader of the format reads, instead of losing its
        // characters to "?".
        WriteWideString(utf8);
        return;
    }
    const std::string& bytes = ascii ? utf8 : converted;
    WriteStringLength(bytes.size());
    PutBytes(bytes.data(), bytes.size());
}

void CArchive::WriteStringLength(std::uint64_t length)
{
    if (length < 0xFF)
    {
        *this << static_cast<std::uint8_t>(length);
    }
    else if (length < 0xFFFE)
    {
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(length);
    }
    else if (length < 0xFFFFFFFFu)
    {
        // 0xFFFE as a 16-bit length would read as the wide-string marker.
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFF)
              << static_cast<std::uint32_t>(length);
    }
    else
    {
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFF)
              << static_cast<std::uint32_t>(0xFFFFFFFFu) << length;
    }
}

void CArchive::WriteWideString(std::string_view utf8)
{
    const std::vector<std::uint16_t> units = Utf16FromUtf8(utf8);
    *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFE);
    WriteStringLength(units.size());
    for (const std::uint16_t unit : units)
        *this << unit;
}

std::uint64_t CArchive::ReadStringLength(bool& wide)
{
    wide = false;
    std::uint8_t byte = 0;
    *this >> byte;
    if (byte < 0xFF)
        return byte;
    std::uint16_t word = 0;
    *this >> word;
    if (word == 0xFFFE)
    {
        // Marker of a string of 16-bit characters; its length prefix follows.
        wide = true;
        *this >> byte;
        if (byte < 0xFF)
            return byte;
        *this >> word;
    }
    if (word < 0xFFFF)
        return word;
    std::uint32_t dword = 0;
    *this >> dword;
    if (dword < 0xFFFFFFFFu)
        return dword;
    std::uint64_t qword = 0;
    *this >> qword;
    return qword;
}

void CArchive::ReadCStringSlow(CString& text)
{
    CheckLoading();
    bool wide = false;
    const std::uint64_t length = ReadStringLength(wide);
    const std::uint64_t charSize = wide ? 2 : 1;
    CheckRemaining(length, charSize);
    if (!wide)
    {
        // Read straight into the text; only bytes outside ASCII need converting.
        std::string bytes(static_cast<std::size_t>(length), '\0');
        GetBytes(bytes.data(), bytes.size());
        if (IsAscii(bytes))
            text.str() = std::move(bytes);
        else
            text = CString(Cp1252ToUtf8(bytes));
        return;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(length * charSize));
    GetBytes(bytes.data(), bytes.size());
    text = CString(Utf16ToUtf8(bytes));
}

CArchive& CArchive::operator<<(const char* text)
{
    WriteCString(CString(text));
    return *this;
}

void CArchive::WriteString(const char* text)
{
    CheckStoring();
    if (!text)
        return;
    const std::string bytes = Cp1252FromUtf8(text);
    PutBytes(bytes.data(), bytes.size());
}

bool CArchive::ReadString(CString& line)
{
    CheckLoading();
    std::string bytes;
    bool any = false;
    unsigned char c = 0;
    while (PeekByte(c))
    {
        ++m_nBufCur;
        any = true;
        if (c == '\n')
            break;
        if (c == '\r')
        {
            if (PeekByte(c) && c == '\n')
                ++m_nBufCur;
            break;
        }
        bytes += static_cast<char>(c);
    }
    line = CString(Cp1252ToUtf8(bytes));
    return any;
}

// ---- Classes and objects ----

void CArchive::NextMapIndex()
{
    if (m_nMapCount >= kMaxMapCount)
        ThrowException(CArchiveException::badIndex);
    ++m_nMapCount;
}

void CArchive::MapObject(const CObject* object)
{
    if (!m_bMapReady)
    {
        m_bMapReady = true;
        m_nMapCount = 1;
        if (IsStoring())
            m_storeMap.Set(nullptr, kNullTag);
        else
        {
            m_loadArray.clear();
            m_loadArray.push_back(LoadEntry{});
        }
    }
    if (!object)
        return;
    const std::uint32_t index = m_nMapCount;
    NextMapIndex();
    if (IsStoring())
    {
        m_storeMap.Set(object, index);
    }
    else
    {
        LoadEntry entry{};
        entry.object = const_cast<CObject*>(object);
        m_loadArray.push_back(entry);
    }
}

const std::uint32_t* CArchive::FindStored(const CObject* object)
{
    // Entries of MapObject come first, as they would in a map of everything.
    if (m_nStoreSerial == 0 || m_storeMap.GetCount() > 1)
    {
        if (const std::uint32_t* known = m_storeMap.Find(object))
            return known;
        if (m_nStoreSerial == 0)
            return nullptr;
    }
    const std::uint64_t stamp = object->m_nArchiveStamp;
    if ((stamp >> kStampIndexBits) != m_nStoreSerial)
        return nullptr;
    m_nFound = static_cast<std::uint32_t>(stamp & kStampIndexMask);
    return &m_nFound;
}

void CArchive::EnterStored(const CObject* object, std::uint32_t index)
{
    if (m_nStoreSerial != 0)
        object->m_nArchiveStamp = (m_nStoreSerial << kStampIndexBits) | index;
    else
        m_storeMap.Set(object, index);
}

void CArchive::WriteClassTag(const CRuntimeClass* cls)
{
    static_assert(kInlineClassIndexEnd == kBigObjectTag && kInlineClassBit == kClassTag,
                  "the inline class tag is the 16-bit one");
    CheckStoring();
    if (!cls || !cls->IsSerializable())
        ThrowException(CArchiveException::badClass);
    PrepareMap();
    const std::uint32_t number = ClassNumberOf(*cls);
    if (number < m_classIndexes.size() && m_classIndexes[number] != 0)
    {
        const std::uint32_t index = m_classIndexes[number];
        if (index < kBigObjectTag)
            *this << static_cast<std::uint16_t>(kClassTag | index);
        else
            *this << kBigObjectTag << (kBigClassTag | index);
        return;
    }
    const std::size_t nameLength = std::strlen(cls->m_lpszClassName);
    if (nameLength > kMaxClassName)
        ThrowException(CArchiveException::badClass);
    *this << kNewClassTag << static_cast<std::uint16_t>(cls->GetStoredSchema())
          << static_cast<std::uint16_t>(nameLength);
    PutBytes(cls->m_lpszClassName, nameLength);
    const std::uint32_t index = m_nMapCount;
    NextMapIndex();
    if (number >= m_classIndexes.size())
        m_classIndexes.resize(std::max<std::size_t>(number + 1, 2 * m_classIndexes.size()), 0);
    m_classIndexes[number] = index;
}

void CArchive::WriteObjectTag(const CObject* object)
{
    CheckStoring();
    PrepareMap();
    if (!object)
    {
        *this << kNullTag;
        return;
    }
    if (const std::uint32_t* known = FindStored(object))
    {
        const std::uint32_t index = *known;
        if (index < kBigObjectTag)
            *this << static_cast<std::uint16_t>(index);
        else
            *this << kBigObjectTag << index;
        return;
    }
    WriteClass(object->GetRuntimeClass());
    const std::uint32_t index = m_nMapCount;
    NextMapIndex();
    EnterStored(object, index);
    const_cast<CObject*>(object)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, unsigned int* schema,
                                         std::uint32_t* objectTag)
{
    CheckLoading();
    PrepareMap();

    std::uint16_t wordTag = 0;
    std::uint32_t tag = 0;
    *this >> wordTag;
    if (wordTag == kBigObjectTag)
        *this >> tag;
    else
        tag = (static_cast<std::uint32_t>(wordTag & kClassTag) << 16) | (wordTag & ~kClassTag);

    if (!(tag & kBigClassTag))
    {
        // An object reference, not a class.
        if (!objectTag)
            ThrowException(CArchiveException::badIndex);
        *objectTag = tag;
        return nullptr;
    }

    const CRuntimeClass* cls = nullptr;
    unsigned int loadedSchema = 0;
    if (wordTag == kNewClassTag)
    {
        std::uint16_t storedSchema = 0;
        std::uint16_t nameLength = 0;
        *this >> storedSchema >> nameLength;
        if (nameLength > kMaxClassName)
            ThrowException(CArchiveException::badClass);
        char name[kMaxClassName + 1] = {};
        GetBytes(name, nameLength);
        if (std::strlen(name) != nameLength)
            ThrowException(CArchiveException::badClass);
        cls = CRuntimeClass::FromName(name);
        if (!cls || !cls->IsSerializable())
            ThrowException(CArchiveException::badClass);
        loadedSchema = storedSchema;
        if (cls->GetStoredSchema() != loadedSchema && !cls->IsVersionable())
            ThrowException(CArchiveException::badSchema);
        NextMapIndex();
        // The class's entry keeps the schema the file stores it with, for every later tag of
        // the class.
        LoadEntry entry{};
        entry.cls = cls;
        entry.schema = loadedSchema;
        m_loadArray.push_back(entry);
    }
    else
    {
        const std::uint32_t index = tag & ~kBigClassTag;
        if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].cls)
            ThrowException(CArchiveException::badIndex);
        const LoadEntry& known = m_loadArray[index];
        cls = known.cls;
        loadedSchema = known.schema;
    }

    if (requested && !cls->IsDerivedFrom(requested))
        ThrowException(CArchiveException::badClass);

    if (schema)
        *schema = loadedSchema;
    else
        m_nObjectSchema = loadedSchema;
    if (objectTag)
        *objectTag = tag;
    return cls;
}

CObject* CArchive::ReadOwnedObject(const CRuntimeClass* requested)
{
    bool isNew = false;
    CObject* object = ReadObject(requested, isNew);
    // A reference back to an object read before would give it a second owner: only a damaged
    // or crafted file stores one where the reader owns what it reads.
    if (object && !isNew)
        ThrowException(CArchiveException::badIndex);
    return object;
}

CObject* CArchive::ReadReferenceBack(const CRuntimeClass* requested)
{
    bool isNew = false;
    CObject* object = ReadObject(requested, isNew);
    if (!object || !isNew)
        return object;
    // Only a damaged or crafted file stores a whole object where an owner is referred to. The
    // new one (and what it owns) may not be referred to again; a plain one has no other owner.
    for (std::size_t i = m_loadArray.size(); i-- > 1;)
    {
        LoadEntry& entry = m_loadArray[i];
        if (entry.object != object)
            continue;
        entry.failed = true;
        if (!entry.counted)
        {
            entry.object = nullptr;
            delete object;
        }
        break;
    }
    ThrowException(CArchiveException::badIndex);
}

CObject* CArchive::ReadObject(const CRuntimeClass* requested, bool& isNew)
{
    CheckLoading();
    isNew = false;
    unsigned int schema = 0;
    std::uint32_t tag = 0;
    const CRuntimeClass* cls = ReadClass(requested, &schema, &tag);
    if (!cls)
    {
        if (tag >= m_loadArray.size() ||
            (tag != 0 && (!m_loadArray[tag].object || m_loadArray[tag].failed)))
            ThrowException(CArchiveException::badIndex);
        CObject* object = m_loadArray[tag].object;
        if (object && requested && !object->IsKindOf(requested))
            ThrowException(CArchiveException::badClass);
        return object;
    }

    // Each level of objects read inside one another costs stack in the readers between.
    if (m_nLoadDepth >= kMaxObjectDepth)
        ThrowException(CArchiveException::genericException);

    CObject* object = cls->CreateObjectForLoading();
    if (!object)
        ThrowException(CArchiveException::badClass);
    // Entered before its data is read, so that the data can refer back to it. A counted
    // object is marked as this archive's from here on, so that whatever its readers (or those
    // of objects read after it) give back, the map never points at a freed object.
    const std::size_t index = m_loadArray.size();
    LoadEntry entry{};
    entry.object = object;
    entry.counted = object->IsRefCounted();
    try
    {
        // The object returned before this one has had its chance to be taken.
        SettleLastMade();
        NextMapIndex();
        m_loadArray.push_back(entry);
        if (entry.counted && m_nLoadGeneration == 0)
            StartLoadGeneration();
    }
    catch (...)
    {
        delete object; // not yet seen by anyone, counted or not
        throw;
    }
    if (entry.counted)
        object->MarkLoaded(m_nLoadGeneration);

    const unsigned int savedSchema = m_nObjectSchema;
    m_nObjectSchema = schema;
    ++m_nLoadDepth;
    try
    {
        object->Serialize(*this);
    }
    catch (...)
    {
        --m_nLoadDepth;
        m_nObjectSchema = savedSchema;
        // The half-read object goes: a counted one is left to the archive, which frees it
        // when it ends (unless something read meanwhile holds it); a plain one, which no
        // caller has yet, is deleted now.
        if (index < m_loadArray.size() && m_loadArray[index].object == object)
        {
            LoadEntry& failed = m_loadArray[index];
            failed.failed = true;
            if (!failed.counted)
            {
                failed.object = nullptr;
                delete object;
            }
            else
            {
                try
                {
                    SettleLastMade();
                    if (object->LeaveToArchive())
                        m_leftObjects.push_back(object);
                }
                catch (...)
                {
                    // Without memory for the list the object stays: a leak, not a fault.
                }
            }
        }
        throw;
    }
    --m_nLoadDepth;
    m_nObjectSchema = savedSchema;
    // The last object read inside this one was its reader's to take; this one is its
    // caller's, which is looked at when the archive reads on or ends.
    SettleLastMade();
    if (entry.counted)
        m_pLastMade = object;
    isNew = true;
    return object;
}

CArchive& operator<<(CArchive& ar, const CObject* object)
{
    ar.WriteObject(object);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& object)
{
    object = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& object)
{
    object = ar.ReadObject(nullptr);
    return ar;
}
