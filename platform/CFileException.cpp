// Messages of file errors and the mapping from errno values to causes.
#include "platform/CFileException.h"

#include <cerrno>
#include <system_error>

namespace
{
// Builds the message in two steps: a sentence chosen by cause, then the system's own reason if
// there is one. The subject is the quoted path, or "the file" when the path is empty.
std::string Describe(int cause, long osError, const CString& fileName)
{
    const std::string subject =
        fileName.IsEmpty() ? std::string("the file") : "\"" + fileName.str() + "\"";
    std::string text;
    switch (cause)
    {
    case CFileException::none:
        text = "No error with " + subject + ".";
        break;
    case CFileException::fileNotFound:
        text = subject + " was not found.";
        break;
    case CFileException::badPath:
        text = "The path of " + subject + " is invalid.";
        break;
    case CFileException::tooManyOpenFiles:
        text = "Too many open files to open " + subject + ".";
        break;
    case CFileException::accessDenied:
        text = "Access to " + subject + " was denied.";
        break;
    case CFileException::invalidFile:
        text = "An invalid or closed file was used for " + subject + ".";
        break;
    case CFileException::removeCurrentDir:
        text = "The current folder cannot be removed (" + subject + ").";
        break;
    case CFileException::directoryFull:
        text = "The folder is full; " + subject + " could not be created.";
        break;
    case CFileException::badSeek:
        text = "Could not move to that position in " + subject + ".";
        break;
    case CFileException::hardIO:
        text = "A hardware error occurred while accessing " + subject + ".";
        break;
    case CFileException::sharingViolation:
        text = subject + " is in use by another program.";
        break;
    case CFileException::lockViolation:
        text = "A locked part of " + subject + " was accessed.";
        break;
    case CFileException::diskFull:
        text = "The disk is full while writing " + subject + ".";
        break;
    case CFileException::endOfFile:
        text = "Unexpected end of " + subject + ".";
        break;
    case CFileException::genericException:
    default:
        text = "An error occurred while accessing " + subject + ".";
        break;
    }
    // Zero means that no system error is known. Otherwise the errno text follows in brackets, so
    // ENOENT adds its "No such file or directory" after the "was not found." sentence.
    if (osError != 0)
        text += " (" + std::generic_category().message(static_cast<int>(osError)) + ")";
    return text;
}
} // namespace

// The base is initialized before the members, so Describe must work from the parameters; m_cause
// and the others are not set yet at that point.
CFileException::CFileException(int cause, long osError, const CString& fileName)
    : CException(Describe(cause, osError, fileName)), m_cause(cause), m_lOsError(osError),
      m_strFileName(fileName)
{
}

// Many errno values share one cause, so the mapping cannot be reversed; ThrowErrno therefore keeps
// the original number in the exception as well.
int CFileException::ErrnoToException(int nErrno)
{
    switch (nErrno)
    {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    // CFile::Open sets this code itself when the path turns out to be a folder.
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ENOSPC:
    case EDQUOT:
    // CFile::SetLength also raises this for lengths above INT64_MAX, so such a request is reported
    // as diskFull.
    case EFBIG:
        return diskFull;
    case EIO:
        return hardIO;
    // Reached from CFile::GetPosition, for example on a pipe, which has no position; CFile::Seek
    // throws badSeek itself without this mapping.
    case ESPIPE:
    case EOVERFLOW:
        return badSeek;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    case EDEADLK:
    case ENOLCK:
        return lockViolation;
    default:
        return genericException;
    }
}

// Takes errno as a value, so the caller's reading of it is fixed before the exception and its
// strings are built, which could change errno.
void CFileException::ThrowErrno(int nErrno, const CString& fileName)
{
    throw CFileException(ErrnoToException(nErrno), nErrno, fileName);
}
