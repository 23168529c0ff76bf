// Messages of archive errors.
#include "platform/CArchiveException.h"

namespace
{
// An empty fileName gives the plain phrase "the archive"; otherwise the path stands in quotes, so
// endOfFile (3) for a.dat reads: Unexpected end of file while reading "a.dat".
std::string Describe(int cause, const CString& fileName)
{
    const std::string subject =
        fileName.IsEmpty() ? std::string("the archive") : "\"" + fileName.str() + "\"";
    switch (cause)
    {
    case CArchiveException::none:
        return "No error in " + subject + ".";
    case CArchiveException::readOnly:
        return "Tried to write to " + subject + " while reading it.";
    case CArchiveException::endOfFile:
        return "Unexpected end of file while reading " + subject + ".";
    case CArchiveException::writeOnly:
        return "Tried to read from " + subject + " while writing it.";
    case CArchiveException::badIndex:
        return "Invalid object or class reference in " + subject + ".";
    case CArchiveException::badClass:
        return "Unknown or unexpected kind of object in " + subject + ".";
    case CArchiveException::badSchema:
        return subject + " holds an object of a version this program cannot read.";
    case CArchiveException::bufferFull:
        return "The archive buffer of " + subject + " is full.";
    case CArchiveException::genericException:
    // Any number outside the enum shares the genericException text, so a cause never ends up
    // without a message.
    default:
        return "Unexpected file format in " + subject + ".";
    }
}
} // namespace

// The base takes its message only at construction, so Describe runs here from the parameters.
// Changing the public m_cause or m_strFileName later leaves what() as it was.
CArchiveException::CArchiveException(int cause, const CString& fileName)
    : CException(Describe(cause, fileName)), m_cause(cause), m_strFileName(fileName)
{
}
