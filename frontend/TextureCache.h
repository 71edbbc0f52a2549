#pragma once
// GL textures for the pictures of images, loaded once from PNG files under the assets folder.
// A missing or broken file is reported once and drawn as a plain colour.

#include <string>
#include <unordered_map>

namespace sc {

class TextureCache {
public:
    explicit TextureCache(std::string assetRoot) : root_(std::move(assetRoot)) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // GL texture name for a picture path relative to the asset root; 0 when it cannot be loaded.
    unsigned Get(const std::string& picture);
    // GL texture for a picture file the engine already accepted (a sprite's file path).
    unsigned GetFile(const std::string& path);
    // Uploads RGBA pixels under a name (generated pictures, tests).
    unsigned Put(const std::string& name, int w, int h, const unsigned char* rgba);
    // A surface texture of the world (a content-relative PNG): repeating and mipmapped, so
    // streets do not shimmer into the distance. 0 when it cannot be loaded.
    unsigned GetSurface(const std::string& contentPath);
    // Surfaces loaded from now on are filtered within the nearest mipmap level instead of between
    // two: on a software rasteriser that saves about a seventh of a city frame, and at the game's
    // texture sizes the step between levels does not show.
    void SetNearestMipLevel(bool on) { nearestMip_ = on; }
    bool NearestMipLevel() const { return nearestMip_; }
    // Bytes the loaded surface textures take on the GPU with their mipmaps.
    size_t SurfaceBytes() const { return surfaceBytes_; }

private:
    std::string root_;
    std::unordered_map<std::string, unsigned> textures_;
    size_t surfaceBytes_ = 0;
    bool nearestMip_ = false;
};

}  // namespace sc
