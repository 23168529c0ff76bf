// ILibraryManager: what the application needs of the IC packages and data-centre library
// managers: reopen the user's libraries at start and save or refuse at the end.
#pragma once

class ILibraryManager
{
public:
    virtual ~ILibraryManager() = default;
    /// Reopens the user libraries the profile lists; a failure shows its own message.
    virtual void ReopenLibraries() = 0;
    /// Asks to save each modified library; false when the user cancels.
    virtual bool SaveAllOnExit() = 0;
};
