// The support package's entries through libzip.
#include "app/CSupportZip.h"

#include "foundation/FileUtils.h"
#include "foundation/xlsx/ZipLibrary.h"

#include "platform/CFileReplacement.h"

#include <cerrno>
#include <cstring>
#include <memory>

namespace
{
/// libzip's functions, once OpenPackage has found them.
const TZipApi& Zip()
{
    // The error text is dropped and the result is dereferenced unchecked, so call this only after
    // OpenPackage has returned an archive or has itself passed the FindZipApi test.
    std::string error;
    return *FindZipApi(error);
}

struct TZipDiscard
{
    // Discarding closes the archive without writing, so each early return in Add leaves the
    // package on disk as it was.
    void operator()(zip_t* archive) const { Zip().discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, TZipDiscard>;

std::string FileNameOf(const CString& path)
{
    // Only '/' separates folders: "logs/run.txt" gives "run.txt", and a path without one is
    // returned whole.
    const std::string& text = path.str();
    const std::size_t separator = text.find_last_of('/');
    return separator == std::string::npos ? text : text.substr(separator + 1);
}

// Opens the package; a damaged one is refused (ZIP_CHECKCONS) rather than half understood,
// since writing it back would lose what libzip skipped.
ZipPtr OpenPackage(const CString& path, int flags, CString& cause)
{
    std::string missing;
    if (!FindZipApi(missing))
    {
        cause = CString(missing);
        return ZipPtr();
    }
    int code = 0;
    zip_t* archive = Zip().open(path.GetString(), flags | ZIP_CHECKCONS, &code);
    if (!archive)
    {
        // A failed open yields no archive to ask, so the message is built from the code. It must
        // be copied into cause before error_fini, which frees the string.
        zip_error_t error;
        Zip().error_init_with_code(&error, code);
        cause = Zip().error_strerror(&error);
        Zip().error_fini(&error);
    }
    return ZipPtr(archive);
}

bool HasEntry(zip_t* archive, const std::string& name)
{
    return Zip().name_locate(archive, name.c_str(), 0) >= 0;
}
} // namespace

// The number goes before the last dot: "run.log" with 2 gives "run-2.log", "a.tar.gz" gives
// "a.tar-2.gz", and "notes" gives "notes-2".
std::string CSupportZip::MakeNumberedName(const std::string& fileName, int number)
{
    const std::size_t dot = fileName.find_last_of('.');
    const std::string suffix = "-" + std::to_string(number);
    if (dot == std::string::npos)
        return fileName + suffix;
    return fileName.substr(0, dot) + suffix + fileName.substr(dot);
}

// Without numbered, an entry of the same name is replaced; with it, the older entry is kept and
// the new one gets the first free number from 2.
bool CSupportZip::Add(const CString& filePath, bool numbered)
{
    m_cause.Empty();
    if (!FileExists(filePath.GetString()))
    {
        m_cause = CString("'") + filePath + "' does not exist";
        return false;
    }
    ZipPtr archive = OpenPackage(m_path, ZIP_CREATE, m_cause);
    if (!archive)
        return false;

    std::string name = FileNameOf(filePath);
    if (numbered && HasEntry(archive.get(), name))
    {
        // With "run.log" and "run-2.log" present, the loop stops at 3. kMaxNumber bounds the
        // search and is taken without a lookup.
        int number = 2;
        while (number < kMaxNumber && HasEntry(archive.get(), MakeNumberedName(name, number)))
            ++number;
        name = MakeNumberedName(name, number);
    }

    // The file is read when the package is written (at zip_close), so it must stay until then.
    zip_source_t* source = Zip().source_file(archive.get(), filePath.GetString(), 0, 0);
    if (!source)
    {
        m_cause = Zip().strerror(archive.get());
        return false;
    }
    // On success the archive owns the source; on failure it stays ours and must be freed here.
    if (Zip().file_add(archive.get(), name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) <
        0)
    {
        m_cause = Zip().strerror(archive.get());
        Zip().source_free(source);
        return false;
    }
    // zip_close writes a new file beside the package and renames it over the old one.
    if (Zip().close(archive.get()) != 0)
    {
        // A failed close leaves the archive open, so its error can still be read and ZipPtr then
        // discards it. A successful close frees the handle, hence the release below.
        m_cause = Zip().strerror(archive.get());
        return false;
    }
    (void)archive.release();
    return true;
}

// A missing package or entry gives absent with an empty cause; failed comes with a reason.
CSupportZip::EExtract CSupportZip::Extract(const CString& filePath)
{
    m_cause.Empty();
    if (!FileExists(m_path.GetString()))
        return EExtract::absent;
    ZipPtr archive = OpenPackage(m_path, ZIP_RDONLY, m_cause);
    if (!archive)
        return EExtract::failed;
    // The lookup uses the bare file name, so a numbered copy is found only when filePath itself
    // carries the number.
    const zip_int64_t index = Zip().name_locate(archive.get(), FileNameOf(filePath).c_str(), 0);
    if (index < 0)
        return EExtract::absent;

    zip_file_t* entry = Zip().fopen_index(archive.get(), static_cast<zip_uint64_t>(index), 0);
    if (!entry)
    {
        m_cause = Zip().strerror(archive.get());
        return EExtract::failed;
    }
    // Copied in pieces: the entry's stated size is not trusted for an allocation. libzip
    // checks the entry's CRC as the last piece is read.
    CFileReplacement target(filePath.str());
    // If the target did not open, the loop is skipped but the entry is still closed below.
    bool good = target.IsOpen();
    char buffer[65536];
    while (good)
    {
        const zip_int64_t got = Zip().fread(entry, buffer, sizeof(buffer));
        if (got < 0)
        {
            m_cause = Zip().file_strerror(entry);
            good = false;
        }
        if (got <= 0)
            break;
        good = target.Write(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    Zip().fclose(entry);
    // Commit is reached only once the whole entry has been read and written without error.
    if (good && !target.Commit())
        good = false;
    // A libzip read error set above takes precedence over the target's own cause.
    if (!good && m_cause.IsEmpty())
        m_cause = target.GetCause().empty() ? CString("the file cannot be written")
                                            : CString(target.GetCause());
    return good ? EExtract::extracted : EExtract::failed;
}

// A missing package counts as a failure here, since ZIP_RDONLY does not create one; names is then
// left empty.
bool CSupportZip::ReadEntryNames(std::vector<std::string>& names)
{
    m_cause.Empty();
    names.clear();
    ZipPtr archive = OpenPackage(m_path, ZIP_RDONLY, m_cause);
    if (!archive)
        return false;
    const zip_int64_t count = Zip().get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
    {
        // A null name becomes an empty string, so positions in names still match the archive's
        // indexes.
        const char* name = Zip().get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        names.emplace_back(name ? name : "");
    }
    return true;
}
