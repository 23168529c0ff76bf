// ITexturesLibsContainerListener: what the textures container tells its owner when textures
// come, go or change, so that windows showing them are brought up to date.
#pragma once

class ITexturesLibsContainerListener
{
public:
    /// A texture was imported from a file.
    virtual void OnTextureImported() = 0;
    /// A library was closed, or a texture or folder deleted.
    virtual void OnTexturesRemoved() = 0;
    virtual void OnTexturesChanged() = 0;
    /// A texture's properties were edited.
    virtual void OnTexturePropertiesChanged() = 0;

protected:
    ITexturesLibsContainerListener() = default;
    ITexturesLibsContainerListener(const ITexturesLibsContainerListener&) = default;
    ITexturesLibsContainerListener& operator=(const ITexturesLibsContainerListener&) = default;
    ~ITexturesLibsContainerListener() = default;
};
