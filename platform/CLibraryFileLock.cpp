// Open file description locks: they belong to the open file, not to the process, so two
// libraries of one program conflict as two programs do, and closing another descriptor of the
// same file does not drop them.
#include "platform/CLibraryFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

CLibraryFileLock::EResult CLibraryFileLock::Acquire(const std::string& path)
{
    Release();
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return EResult::Unavailable;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_SETLK, &lock) != 0)
    {
        const int error = errno;
        close(fd);
        return error == EAGAIN || error == EACCES ? EResult::HeldElsewhere : EResult::Unavailable;
    }
    m_fd = fd;
    return EResult::Held;
}

void CLibraryFileLock::Release()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}
