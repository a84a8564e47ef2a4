/*
 * Keeps the sampling state, the change stamp and the GL texture common to all textures. The
 * setters only record a change; GL sees it when ApplySampling next runs with the texture bound. A
 * GL name is stored with the generation of the device that made it, and GpuValid tests both before
 * the name is deleted or reused.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl.h"

namespace engine {

int BytesPerPixel(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGBA32:
            return 4;
        case TextureFormat::RGB24:
            return 3;
        case TextureFormat::Alpha8:
            return 1;
    }
    return 4;
}

Texture::Texture(int width, int height, TextureFormat format)
    : width_(ClampSize(width)), height_(ClampSize(height)), format_(format) {
    MarkChanged();
}

void Texture::MarkChanged() {
    changeStamp_ = DrawList::NewStamp();
}

int Texture::ClampSize(int size) {
    // Only sizes that are too large are logged; zero and negative ones become 1 silently.
    if (size > maxSize)
        Log::Warning("Texture: a size of " + std::to_string(size) + " pixels is more than " +
                     std::to_string(maxSize) + "; the texture is made smaller.");
    return std::clamp(size, 1, maxSize);
}

Texture::~Texture() {
    ReleaseGpu();
}

void Texture::setFilterMode(FilterMode mode) {
    filter_ = mode;
    samplingDirty_ = true;
    MarkChanged();
}

void Texture::setWrapMode(TextureWrapMode mode) {
    wrap_ = mode;
    samplingDirty_ = true;
    MarkChanged();
}

void Texture::Destroy() {
    destroyed_ = true;
    ReleaseGpu();
    MarkChanged();
}

bool Texture::GpuValid() const {
    return glName_ != 0 && gl::Alive(glGeneration_);
}

void Texture::ReleaseGpu() {
    // Names of a closed device went with its context.
    if (GpuValid()) glDeleteTextures(1, &glName_);
    // Clearing both makes a second call harmless, as when the destructor follows Destroy.
    glName_ = 0;
    glGeneration_ = 0;
}

unsigned Texture::CreateGpuTexture() {
    ReleaseGpu();
    glGenTextures(1, &glName_);
    glGeneration_ = gl::Generation();
    glBindTexture(GL_TEXTURE_2D, glName_);
    // A new GL texture starts with a minifying filter that expects mipmaps, so this texture's own
    // sampling must be set before it is drawn.
    samplingDirty_ = true;
    ApplySampling();
    return glName_;
}

void Texture::ApplySampling() {
    GLint wrap = wrap_ == TextureWrapMode::Repeat   ? GL_REPEAT
                 : wrap_ == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                    : GL_CLAMP_TO_EDGE;
    GLint mag = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Without mipmaps a mipmap filter would leave the texture incomplete in GL, so Trilinear then
    // falls back to plain GL_LINEAR.
    GLint min = mag;
    if (hasMipmaps_) {
        min = filter_ == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
              : filter_ == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                : GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    samplingDirty_ = false;
}

}  // namespace engine
