// CPaintPictureFolder: where the viewer puts the picture it hands to a painting program. The
// folder is this user's alone, made with a unique name by mkdtemp (mode 0700) in the system's
// temporary folder at first use, so that no other user can plant a link or read the picture;
// it goes with everything in it when the object goes.
#pragma once

#include <string>

class CPaintPictureFolder
{
public:
    CPaintPictureFolder() = default;
    ~CPaintPictureFolder();
    CPaintPictureFolder(const CPaintPictureFolder&) = delete;
    CPaintPictureFolder& operator=(const CPaintPictureFolder&) = delete;

    /// "picture.png" in the folder, which is made now when there is none yet; empty when it
    /// cannot be made.
    std::string GetPicturePath();
    /// The folder; empty until a picture path was asked for.
    const std::string& GetFolder() const { return m_folder; }

private:
    std::string m_folder;
};
