/*
 * Loads image files into GL textures and keeps their ids in one map, so a path is decoded once and
 * later requests are lookups. Failures are stored as 0, which also stops a bad path from being
 * read and reported again. Prefixed keys let the same path live both as a clamped picture without
 * mipmaps and as a repeating, mipmapped surface. Loading and destruction need the GL context to be
 * current.
 */
#include "frontend/TextureCache.h"

#include "engine/core/SceneLoader.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <cstdio>
#include <filesystem>

namespace sc {

TextureCache::~TextureCache() {
    for (auto& [name, tex] : textures_)
        if (tex) glDeleteTextures(1, &tex);
}

// Uploads tightly packed RGBA pixels and files the texture under the name. An earlier texture of
// that name is deleted, so ids handed out for it before stop being valid.
unsigned TextureCache::Put(const std::string& name, int w, int h, const unsigned char* rgba) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // No mipmaps are made here, and GL's default minifying filter expects them: without this line
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, 0);
    // A new name starts at 0, so only a real predecessor is deleted.
    auto& slot = textures_[name];
    if (slot) glDeleteTextures(1, &slot);
    slot = tex;
    return tex;
}

unsigned TextureCache::GetFile(const std::string& path) {
    if (path.empty()) return 0;
    std::string key = "file:" + path;
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image expand the pixels to RGBA whatever channel count the file has,
    // which n reports.
    if (unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4)) {
        unsigned tex = Put(key, w, h, px);
        stbi_image_free(px);
        return tex;
    }
    std::fprintf(stderr, "frontend: picture \"%s\" could not be loaded (%s)\n", path.c_str(), stbi_failure_reason());
    textures_[key] = 0;
    return 0;
}

unsigned TextureCache::GetSurface(const std::string& contentPath) {
    if (contentPath.empty()) return 0;
    std::string key = "surface:" + contentPath;
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    unsigned tex = 0;
    std::filesystem::path rel(contentPath);
    bool safe = !rel.is_absolute();
    // Compared part by part: "a/../b" is refused, while a file called "a..b" passes.
    for (const auto& part : rel)
        if (part == "..") safe = false;
    if (!safe) {
        std::fprintf(stderr, "frontend: texture name \"%s\" is outside the content folder\n", contentPath.c_str());
    } else {
        const std::string path = SceneLoader::ResolveContentPath(contentPath);
        int w = 0, h = 0, n = 0;
        if (unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4)) {
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
            glGenerateMipmap(GL_TEXTURE_2D);
            // The nearest-mip choice samples one level instead of blending two, which costs fewer
            // texel reads but can show steps between levels.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            nearestMip_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            glBindTexture(GL_TEXTURE_2D, 0);
            // Four bytes a pixel, plus a third for the mipmap chain: a 256x256 surface adds 262144
            // * 4 / 3 = 349525 bytes.
            surfaceBytes_ += static_cast<size_t>(w) * static_cast<size_t>(h) * 4 * 4 / 3;
            stbi_image_free(px);
        } else {
            std::fprintf(stderr, "frontend: texture \"%s\" could not be loaded (%s)\n", path.c_str(),
                         stbi_failure_reason());
        }
    }
    textures_[key] = tex;
    return tex;
}

unsigned TextureCache::Get(const std::string& picture) {
    if (picture.empty()) return 0;
    // Pictures are keyed by their bare name, the same key Put receives below.
    if (auto it = textures_.find(picture); it != textures_.end()) return it->second;
    // Pictures are named relative to the assets; refuse anything that climbs out of them.
    std::filesystem::path rel(picture);
    bool safe = !rel.is_absolute();
    for (const auto& part : rel)
        if (part == "..") safe = false;
    unsigned tex = 0;
    if (safe) {
        std::string path = (std::filesystem::path(root_) / rel).string();
        int w = 0, h = 0, n = 0;
        if (unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4)) {
            tex = Put(picture, w, h, px);
            stbi_image_free(px);
            return tex;
        }
        std::fprintf(stderr, "frontend: picture \"%s\" could not be loaded (%s)\n", path.c_str(),
                     stbi_failure_reason());
    } else {
        std::fprintf(stderr, "frontend: picture name \"%s\" is outside the assets folder\n", picture.c_str());
    }
    textures_[picture] = 0;
    return 0;
}

}  // namespace sc
