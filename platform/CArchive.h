// CArchive: reads and writes the framework's binary archive format byte for byte over a CFile:
// little-endian values, 8-bit (Windows-1252) strings with their length prefixes, counts, and
// objects written with their class (name and schema the first time, an index afterwards) in
// one index map shared by classes and objects, so that an object stored twice is read back as
// one. Errors throw CArchiveException with the cause and the file's path.
#pragma once

#include "platform/CArchiveException.h"
#include "platform/CObject.h"
#include "platform/CString.h"
#include "platform/TPointerIndexMap.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class CDocument;
class CFile;

class CArchive
{
public:
    enum Mode : unsigned int
    {
        store = 0,
        load = 1,
        /// Leaves the archive's buffer alone on destruction (it is dropped in any case).
        bNoFlushOnDelete = 2,
    };

    /// An archive over an open file; `bufferSize` bytes are buffered in either direction.
    CArchive(CFile* file, unsigned int mode, int bufferSize = 4096);
    /// Drops the archive without writing what is still buffered: a storing archive must be
    /// closed (or flushed) explicitly. An archive abandoned by an exception thus adds nothing
    /// more to its file, which the caller discards (files are written under a temporary name).
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return (m_nMode & load) != 0; }
    bool IsStoring() const { return (m_nMode & load) == 0; }
    /// The file, null once the archive is closed.
    CFile* GetFile() const { return m_pFile; }

    /// Writes the buffer to the file (storing), or puts the file back to the first byte not yet
    /// used (loading).
    void Flush();
    /// Flushes and detaches from the file (the file stays open). A loading archive frees the
    /// counted objects it read that nobody holds. A loading archive ends on the thread that
    /// read with it: that thread's releases find it (see CLoadMark).
    void Close();
    /// Detaches from the file, dropping what is buffered; as Close for the objects read.
    void Abort();

    /// Schema of the object being loaded, as the archive read it. Handed out once: a second
    /// call gives all ones (0xFFFFFFFF), as does a call before any schema was read.
    unsigned int GetObjectSchema();
    void SetObjectSchema(unsigned int schema) { m_nObjectSchema = schema; }

    // Raw bytes
    /// Reads up to `count` bytes; fewer only at the end of the data.
    unsigned int Read(void* buffer, unsigned int count);
    void Write(const void* buffer, unsigned int count);

    /// Bytes left to load (buffered and in the file); UINT64_MAX when unknown.
    std::uint64_t GetRemainingLength();
    /// Throws endOfFile unless `count` items of `itemSize` bytes can still be loaded: readers
    /// call it before they allocate for a stored count.
    void CheckRemaining(std::uint64_t count, std::uint64_t itemSize = 1);

    // Counts: 16 bits; 0xFFFF then 32 bits; 0xFFFF, 0xFFFFFFFF then 64 bits.
    void WriteCount(std::uint64_t count);
    std::uint64_t ReadCount();

    // Text lines of 8-bit characters (Windows-1252 in the file, UTF-8 in memory).
    /// Writes the text as it stands, without a line end.
    void WriteString(const char* text);
    /// The next line without its end ("\n", "\r\n" or "\r"); false at the end of the data.
    [[nodiscard]] bool ReadString(CString& line);

    // Objects and classes
    /// Writes null, a reference to an object already written, or the object's class and data.
    void WriteObject(const CObject* object)
    {
        // Null is the commonest object a model writes (empty tables, unbound nodes): its tag
        // goes straight into the buffer once the map is ready.
        if (!object && m_bMapReady && m_nBufCur + sizeof(std::uint16_t) <= m_nPutEnd)
        {
            PutValue(std::uint16_t(0));
            return;
        }
        WriteObjectTag(object);
    }
    /// Reads what WriteObject wrote: null, the object already read under that index, or a new
    /// object of the stored class. With a requested class, an object of another kind raises
    /// badClass before any of its data is read. A plain new object is the caller's; a
    /// reference-counted one is kept alive by the archive until it is closed or destroyed (see
    /// CObject's lifetime hooks), so a caller that keeps it takes its own reference before
    /// that. When the object's data cannot be read the archive frees it (a plain object at
    /// once, a counted one nobody holds when the archive ends), and later references to it in the
    /// file raise badIndex. Objects nested deeper than kMaxObjectDepth raise genericException.
    CObject* ReadObject(const CRuntimeClass* requested)
    {
        if (TakeNullTag())
            return nullptr;
        bool isNew = false;
        return ReadObject(requested, isNew);
    }
    /// ReadObject for a reader that owns what it reads (a plain object kept in a unique_ptr):
    /// a reference back to an object read before raises badIndex, so that nothing gets two
    /// owners. Null stays null.
    CObject* ReadOwnedObject(const CRuntimeClass* requested);
    /// ReadObject for a pointer back to an object that holds the reader (an owner read before
    /// it): a new object in its place raises badIndex and goes at once (a plain one is freed,
    /// a counted one left to the archive), so that nothing is made that nobody owns. Null stays
    /// null.
    CObject* ReadReferenceBack(const CRuntimeClass* requested);
    /// Deepest nesting of objects read inside one another that ReadObject accepts. Deeper
    /// files are damaged or crafted: each level costs stack, and the limit keeps the reader
    /// well inside a thread's default stack.
    static constexpr unsigned int kMaxObjectDepth = 2000;
    /// Writes the class tag: name and schema the first time, the class's index afterwards.
    void WriteClass(const CRuntimeClass* cls)
    {
        // A class written before, under a 16-bit index: its tag goes straight into the buffer.
        if (cls && m_bMapReady && m_nBufCur + sizeof(std::uint16_t) <= m_nPutEnd)
        {
            const std::uint32_t number =
                std::atomic_ref<std::uint32_t>(cls->m_nClassNumber).load(std::memory_order_relaxed);
            if (number < m_classIndexes.size())
            {
                const std::uint32_t index = m_classIndexes[number];
                if (index != 0 && index < kInlineClassIndexEnd)
                {
                    PutValue(static_cast<std::uint16_t>(kInlineClassBit | index));
                    return;
                }
            }
        }
        WriteClassTag(cls);
    }
    /// Reads a class tag, checking it against the requested class (badClass) and the schema
    /// rules (badSchema). The schema goes to `schema`, or when that is null into the object
    /// schema. When `objectTag` is given the tag may also be an object reference: the result
    /// is then null and the reference's index is in `objectTag`; otherwise such a tag raises
    /// badIndex.
    const CRuntimeClass* ReadClass(const CRuntimeClass* requested = nullptr,
                                   unsigned int* schema = nullptr,
                                   std::uint32_t* objectTag = nullptr);
    /// Enters an object in the index map as if it had been written or read, so that later
    /// references to it are written as (or read back to) that index. Null only prepares the
    /// map. Entries on the storing side may be placeholders that are never dereferenced. A
    /// loading archive takes no reference on an object entered here: it stays its caller's.
    void MapObject(const CObject* object);

    // Values, little-endian. `long` is 64 bits here, unlike the framework's LONG: fields that
    // the format keeps as 32 bits are written as std::int32_t / std::uint32_t.
    CArchive& operator<<(bool value);
    CArchive& operator<<(char value) { return PutValue(value); }
    CArchive& operator<<(signed char value) { return PutValue(value); }
    CArchive& operator<<(unsigned char value) { return PutValue(value); }
    CArchive& operator<<(short value) { return PutValue(value); }
    CArchive& operator<<(unsigned short value) { return PutValue(value); }
    CArchive& operator<<(int value) { return PutValue(value); }
    CArchive& operator<<(unsigned int value) { return PutValue(value); }
    CArchive& operator<<(long value) { return PutValue(value); }
    CArchive& operator<<(unsigned long value) { return PutValue(value); }
    CArchive& operator<<(long long value) { return PutValue(value); }
    CArchive& operator<<(unsigned long long value) { return PutValue(value); }
    CArchive& operator<<(float value) { return PutValue(value); }
    CArchive& operator<<(double value) { return PutValue(value); }
    /// Writes the text as a string with a length prefix, like a CString.
    CArchive& operator<<(const char* text);

    CArchive& operator>>(bool& value);
    CArchive& operator>>(char& value) { return GetValue(value); }
    CArchive& operator>>(signed char& value) { return GetValue(value); }
    CArchive& operator>>(unsigned char& value) { return GetValue(value); }
    CArchive& operator>>(short& value) { return GetValue(value); }
    CArchive& operator>>(unsigned short& value) { return GetValue(value); }
    CArchive& operator>>(int& value) { return GetValue(value); }
    CArchive& operator>>(unsigned int& value) { return GetValue(value); }
    CArchive& operator>>(long& value) { return GetValue(value); }
    CArchive& operator>>(unsigned long& value) { return GetValue(value); }
    CArchive& operator>>(long long& value) { return GetValue(value); }
    CArchive& operator>>(unsigned long long& value) { return GetValue(value); }
    CArchive& operator>>(float& value) { return GetValue(value); }
    CArchive& operator>>(double& value) { return GetValue(value); }

    /// Writes a string: its length prefix and its Windows-1252 bytes.
    void WriteCString(const CString& text)
    {
        // A short ASCII string (nearly every name and label) reads the same in both encodings
        // and goes straight into the buffer behind its length byte.
        const std::string& bytes = text.str();
        const std::size_t length = bytes.size();
        if (length < 0xFF && m_nBufCur + 1 + length <= m_nPutEnd && IsAsciiText(bytes.data(), length))
        {
            m_buffer[m_nBufCur] = static_cast<unsigned char>(length);
            std::memcpy(m_buffer.data() + m_nBufCur + 1, bytes.data(), length);
            m_nBufCur += 1 + length;
            return;
        }
        WriteCStringSlow(text);
    }
    /// Reads a string of 8-bit or (marked) 16-bit characters.
    void ReadCString(CString& text)
    {
        // A short ASCII string already buffered is taken as it stands.
        if (m_nBufCur < m_nBufMax)
        {
            const std::size_t length = m_buffer[m_nBufCur];
            const char* bytes = reinterpret_cast<const char*>(m_buffer.data() + m_nBufCur + 1);
            if (length < 0xFF && m_nBufCur + 1 + length <= m_nBufMax && IsAsciiText(bytes, length))
            {
                text.str().assign(bytes, length);
                m_nBufCur += 1 + length;
                return;
            }
        }
        ReadCStringSlow(text);
    }

    /// Throws the archive exception of that cause with this archive's file path.
    [[noreturn]] void ThrowException(int cause) const;

    /// The document being loaded or stored, for objects that need it; set by the caller.
    CDocument* m_pDocument = nullptr;
    /// Path of the archive's file, carried by its exceptions.
    CString m_strFileName;

private:
    /// ReadObject that also tells whether the object was made by this call (false for a
    /// reference back to one read before, and for null).
    CObject* ReadObject(const CRuntimeClass* requested, bool& isNew);

    /// An entry of the loading side's index map; `LoadEntry{}` is the empty entry.
    struct LoadEntry
    {
        const CRuntimeClass* cls;
        CObject* object;
        /// A class's schema as stored in the file.
        unsigned int schema;
        /// A counted object the archive made (and marked).
        bool counted;
        /// The object's data could not be read: the file may not refer to it again.
        bool failed;
    };

    /// The loading side's index map: entries in blocks that never move, each twice the size
    /// of the one before, so that a file of a million objects neither copies its map as it
    /// grows nor asks the heap for a block every few hundred objects. Block k holds the
    /// entries from kFirstBlock * (2^k - 1) on.
    class LoadEntries
    {
    public:
        std::size_t size() const { return m_size; }
        LoadEntry& operator[](std::size_t index)
        {
            // Shifted by the first block's size, an index's highest bit names its block.
            const std::size_t shifted = index + kFirstBlock;
            const int block = std::bit_width(shifted) - 1 - kFirstBlockBits;
            return m_blocks[static_cast<std::size_t>(block)]
                           [shifted - (kFirstBlock << static_cast<unsigned int>(block))];
        }
        void push_back(const LoadEntry& entry)
        {
            // A block starts where the shifted index is a power of two, and is that large; a
            // map cleared keeps its first block.
            const std::size_t shifted = m_size + kFirstBlock;
            if ((shifted & (shifted - 1)) == 0 &&
                static_cast<std::size_t>(std::bit_width(shifted) - 1 - kFirstBlockBits) ==
                    m_blocks.size())
                AddBlock(shifted);
            (*this)[m_size] = entry;
            ++m_size;
        }
        /// Drops every entry; keeps the first block for the next use.
        void clear()
        {
            if (m_blocks.size() > 1)
                m_blocks.resize(1);
            m_size = 0;
        }
        void swap(LoadEntries& other) noexcept
        {
            m_blocks.swap(other.m_blocks);
            std::swap(m_size, other.m_size);
        }

    private:
        static constexpr int kFirstBlockBits = 8;
        static constexpr std::size_t kFirstBlock = std::size_t(1) << kFirstBlockBits;
        void AddBlock(std::size_t size);

        std::vector<std::unique_ptr<LoadEntry[]>> m_blocks;
        std::size_t m_size = 0;
    };

    // Values are written and read inline while they fit the buffer: a model stores millions
    // of them, and a call per value costs more than the copy.
    template <class T> CArchive& PutValue(T value)
    {
        static_assert(std::is_arithmetic_v<T>);
        if constexpr (std::endian::native == std::endian::little)
        {
            if (m_nBufCur + sizeof(T) <= m_nPutEnd)
            {
                std::memcpy(m_buffer.data() + m_nBufCur, &value, sizeof(T));
                m_nBufCur += sizeof(T);
                return *this;
            }
        }
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        if constexpr (std::endian::native == std::endian::big)
            std::reverse(bytes, bytes + sizeof(T));
        PutBytes(bytes, sizeof(T));
        return *this;
    }
    template <class T> CArchive& GetValue(T& value)
    {
        static_assert(std::is_arithmetic_v<T>);
        if constexpr (std::endian::native == std::endian::little)
        {
            // Loaded bytes exist only while loading: a storing or closed archive has none.
            if (m_nBufCur + sizeof(T) <= m_nBufMax)
            {
                std::memcpy(&value, m_buffer.data() + m_nBufCur, sizeof(T));
                m_nBufCur += sizeof(T);
                return *this;
            }
        }
        unsigned char bytes[sizeof(T)];
        GetBytes(bytes, sizeof(T));
        if constexpr (std::endian::native == std::endian::big)
            std::reverse(bytes, bytes + sizeof(T));
        std::memcpy(&value, bytes, sizeof(T));
        return *this;
    }

    void CheckStoring() const;
    void CheckLoading() const;
    void PutBytes(const void* data, std::size_t count);
    /// Exactly `count` bytes, or endOfFile.
    void GetBytes(void* data, std::size_t count);
    /// Makes at least `count` bytes available in the buffer (fewer only at the end).
    void FillBuffer(std::size_t count);
    std::size_t Buffered() const { return m_nBufMax - m_nBufCur; }
    /// The next byte without taking it; false at the end of the data.
    bool PeekByte(unsigned char& byte);
    std::uint64_t ReadStringLength(bool& wide);
    void NextMapIndex();
    /// Empties the loading side's map and frees the counted objects left to the archive that
    /// nobody holds.
    void ReleaseLoadedObjects() noexcept;
    friend class CLoadMark;
    /// CLoadMark::DeferRelease: whether the loading archive of `generation` is alive on this
    /// thread; it lists the object unless `listed`.
    static bool DeferRelease(CObject& object, std::uint32_t generation, bool listed);
    /// Gives the archive a generation of its own and counts it among the loading archives.
    void StartLoadGeneration();
    /// Leaves the object ReadObject returned last to the archive when nobody took it.
    void SettleLastMade();
    /// Prepares the map on first use; inline, as every object and class tag asks.
    void PrepareMap()
    {
        if (!m_bMapReady)
            MapObject(nullptr);
    }
    /// Takes a null object tag that is already buffered, once the map is ready; false (and
    /// nothing taken) otherwise. Null is the commonest object a model reads.
    bool TakeNullTag()
    {
        if (!m_bMapReady || m_nBufCur + sizeof(std::uint16_t) > m_nBufMax ||
            m_buffer[m_nBufCur] != 0 || m_buffer[m_nBufCur + 1] != 0)
            return false;
        m_nBufCur += sizeof(std::uint16_t);
        return true;
    }
    /// WriteObject past its inline case.
    void WriteObjectTag(const CObject* object);
    /// WriteClass past its inline case.
    void WriteClassTag(const CRuntimeClass* cls);
    void WriteCStringSlow(const CString& text);
    /// A string's length prefix (after the wide marker too: both take the same form).
    void WriteStringLength(std::uint64_t length);
    /// Text in the marked form of 16-bit characters.
    void WriteWideString(std::string_view utf8);
    void ReadCStringSlow(CString& text);
    /// Whether every byte is below 0x80, where Windows-1252 and UTF-8 agree.
    static bool IsAsciiText(const char* bytes, std::size_t length)
    {
        unsigned char any = 0;
        for (std::size_t i = 0; i < length; ++i)
            any |= static_cast<unsigned char>(bytes[i]);
        return any < 0x80;
    }
    /// Class tags below this index are a 16-bit tag with the class bit.
    static constexpr std::uint32_t kInlineClassIndexEnd = 0x7FFF;
    static constexpr std::uint16_t kInlineClassBit = 0x8000;
    /// The index under which this storing archive wrote `object`, or null when it has not.
    const std::uint32_t* FindStored(const CObject* object);
    /// Enters an object just written under `index`.
    void EnterStored(const CObject* object, std::uint32_t index);
    /// Gives up stamping objects (the archive is done), letting the next archive stamp.
    void EndStamps() noexcept;

    CFile* m_pFile;
    unsigned int m_nMode;
    std::vector<unsigned char> m_buffer;
    std::size_t m_nBufCur = 0; // next byte to read or write
    std::size_t m_nBufMax = 0; // end of the loaded bytes
    std::size_t m_nPutEnd = 0; // end of the writable buffer: 0 unless storing over a file
    unsigned int m_nObjectSchema = 0xFFFFFFFFu;

    std::uint32_t m_nMapCount = 1; // next index (0 is the null tag)
    bool m_bMapReady = false;
    /// Storing: objects entered through MapObject, and every object written when the archive
    /// does not stamp objects (see CObject's stamp).
    TPointerIndexMap m_storeMap;
    /// Storing: this archive's serial in the objects' stamps; 0 when it does not stamp them.
    std::uint64_t m_nStoreSerial = 0;
    /// Storing: this archive counts among the storing archives alive (see EndStamps).
    bool m_bCountedStoring = false;
    /// Storing: the index of each class written, by the class's number (0: not yet written).
    std::vector<std::uint32_t> m_classIndexes;
    /// Storing: the index FindStored last found in a stamp.
    std::uint32_t m_nFound = 0;
    LoadEntries m_loadArray;
    /// Loading: the generation of this archive's marks; 0 until it made a counted object.
    std::uint32_t m_nLoadGeneration = 0;
    /// Loading: the counted object ReadObject made and returned last, not yet looked at.
    CObject* m_pLastMade = nullptr;
    /// Loading: counted objects left to the archive (no holder when they were listed).
    std::vector<CObject*> m_leftObjects;
    /// Objects being read inside one another (ReadObject calls in progress).
    unsigned int m_nLoadDepth = 0;
};

inline CArchive& operator<<(CArchive& ar, const CString& text)
{
    ar.WriteCString(text);
    return ar;
}
inline CArchive& operator>>(CArchive& ar, CString& text)
{
    ar.ReadCString(text);
    return ar;
}
CArchive& operator<<(CArchive& ar, const CObject* object);
CArchive& operator>>(CArchive& ar, CObject*& object);
CArchive& operator>>(CArchive& ar, const CObject*& object);
