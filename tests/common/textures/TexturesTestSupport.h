// The textures tests' vocabulary: a scratch folder removed at the end, test pictures, and
// library files built through the libraries' own import and save.
#pragma once

#include "common/textures/CTexture.h"
#include "common/textures/CTexturesLib.h"
#include "common/textures/CTexturesLibsContainer.h"

#include "platform/image/BmpFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace textures_test
{
class CScratchFolder
{
public:
    CScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "texturesXXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~CScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Get() const { return m_path; }

private:
    std::string m_path;
};

/// A picture whose every pixel tells its place and the seed: blue x, green y, red seed.
inline TDibImage MakeImage(int width, int height, std::uint8_t seed)
{
    TDibImage image;
    image.Allocate(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t* const p = image.PixelFromTop(x, y);
            p[0] = static_cast<std::uint8_t>(x * 7);
            p[1] = static_cast<std::uint8_t>(y * 5);
            p[2] = seed;
        }
    return image;
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Writes a bitmap picture `name`.bmp into the folder and returns its path.
inline std::string WritePicture(const CScratchFolder& folder, const std::string& name, int width,
                                int height, std::uint8_t seed)
{
    const std::string path = folder.Path(name + ".bmp");
    WriteFile(path, WriteBmp24(MakeImage(width, height, seed)));
    return path;
}

/// The folder at "a/b" below `root`, made as needed.
inline CTexturesFolder* MakeFolders(CTexturesLib& library, const std::string& path)
{
    CTexturesFolder* folder = &library;
    std::size_t start = 0;
    while (start < path.size())
    {
        const std::size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? slash : slash - start);
        CTexturesFolder* next = folder->FindFolder(name.c_str());
        if (!next)
            next = library.NewFolder(folder, name.c_str());
        folder = next;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return folder;
}

/// Writes the library file `path` holding textures at the given paths below the library root
/// ("Folder/Name" or "Name"), each a 4 x 4 picture of its own seed.
inline void WriteLibraryFile(CTexturesLibsContainer& container, const CScratchFolder& scratch,
                             const std::string& path, const std::vector<std::string>& textures)
{
    std::unique_ptr<CTexturesLib> library(CTexturesLib::CreateNew(&container, "Building"));
    ASSERT_TRUE(library);
    std::uint8_t seed = 1;
    for (const std::string& texture : textures)
    {
        const std::size_t slash = texture.rfind('/');
        CTexturesFolder* const folder =
            slash == std::string::npos ? library.get()
                                       : MakeFolders(*library, texture.substr(0, slash));
        const std::string name = slash == std::string::npos ? texture : texture.substr(slash + 1);
        const std::string picture = WritePicture(scratch, name, 4, 4, seed++);
        ASSERT_TRUE(library->ImportImage(folder, picture.c_str())) << texture;
    }
    ASSERT_TRUE(library->SaveAs(path.c_str()));
}
} // namespace textures_test
