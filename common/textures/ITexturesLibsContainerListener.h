// ITexturesLibsContainerListener: what the textures container tells its owner when textures in
// use change, so that the windows showing them are brought up to date.
#pragma once

class ITexturesLibsContainerListener
{
public:
    /// Placeholders became real textures again (a library opened, a picture imported).
    virtual void OnTexturesResolved() = 0;
    /// Textures in use became placeholders (a library closed, a texture or folder deleted).
    virtual void OnTexturesLost() = 0;
    /// A texture, folder or library that may be referred to got a new name.
    virtual void OnTextureNamesChanged() = 0;
    /// The stretch or scale of a texture in use changed.
    virtual void OnTextureMappingChanged() = 0;

protected:
    ITexturesLibsContainerListener() = default;
    ITexturesLibsContainerListener(const ITexturesLibsContainerListener&) = default;
    ITexturesLibsContainerListener& operator=(const ITexturesLibsContainerListener&) = default;
    ~ITexturesLibsContainerListener() = default;
};
