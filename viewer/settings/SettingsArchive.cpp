// Schema rule and counted strings of the viewer's settings records.
#include "viewer/settings/SettingsArchive.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/Cp1252.h"

#include <cstdint>
#include <cstring>
#include <string>

// Gives the settings records a common schema rule and the string format of the old inline records.
// A loading object asks LoadSettingsSchema first and then reads its fields by the answer. The
// string helpers convert between UTF-8 in memory and code page 1252 in the archive.
unsigned int LoadSettingsSchema(CArchive& ar, unsigned int current, ENewerSchema rule)
{
    const unsigned int schema = ar.GetObjectSchema();
    if (schema == 0xFFFFFFFFu)
        return current;
    if (schema <= current)
        return schema;
    switch (rule)
    {
    case ENewerSchema::BadSchema:
        // The cases have no break because ThrowException is relied on not to return.
        ar.ThrowException(CArchiveException::badSchema);
    case ENewerSchema::Generic:
        ar.ThrowException(CArchiveException::genericException);
    case ENewerSchema::ReadAsCurrent:
        break;
    }
    return current;
}

void ReadCountedString(CArchive& ar, CString& text)
{
    std::int32_t length = 0;
    ar >> length;
    // Emptied before the length test, so that a length of 0 or less does not leave the old text.
    text.Empty();
    if (length <= 0)
        return;
    // Done before allocating, so that a damaged length cannot ask for more memory than the archive
    // could fill.
    ar.CheckRemaining(static_cast<std::uint64_t>(length));
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (ar.Read(bytes.data(), static_cast<unsigned int>(length)) !=
        static_cast<unsigned int>(length))
        ar.ThrowException(CArchiveException::endOfFile);
    // Cuts off the terminating zero that the length includes, and whatever follows it: the bytes
    // A, B, 0, 0 become "AB".
    bytes.resize(std::strlen(bytes.c_str()));
    text = CString(Cp1252ToUtf8(bytes).c_str());
}

void WriteCountedString(CArchive& ar, const CString& text)
{
    if (text.IsEmpty())
    {
        ar << std::int32_t(0);
        return;
    }
    const std::string bytes = Cp1252FromUtf8(text.str());
    // The count includes the terminating zero: "AB" is stored as 3 and three bytes. It is taken
    // after the conversion, since the UTF-8 text can be longer.
    ar << static_cast<std::int32_t>(bytes.size() + 1);
    ar.Write(bytes.c_str(), static_cast<unsigned int>(bytes.size() + 1));
}

void SkipInts(CArchive& ar, int count)
{
    for (int i = 0; i < count; ++i)
    {
        std::int32_t skipped = 0;
        ar >> skipped;
    }
}
