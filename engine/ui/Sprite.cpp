/*
 * Reads a picture's size and name without decoding its pixels. Load returns null with an error
 * when the file cannot be opened or its header does not match.
 */
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/core/ProjectSettings.h"

namespace sc {

// A leading slash marks a path used as it stands.
std::string Sprite::FilePath() const { return path_.starts_with("/") ? path_ : ProjectSettings::AssetsDir() + "/" + path_; }

std::shared_ptr<Sprite> Sprite::Load(const std::string& path, std::string& error) {
    auto s = std::make_shared<Sprite>();
    s->path_ = path;
    std::ifstream in(s->FilePath(), std::ios::binary);
    if (!in) {
        error = "cannot open picture " + path;
        return nullptr;
    }
    // 24 bytes cover the signature (8), chunk length (4), "IHDR" (4), width (4) and height (4).
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (in.gcount() < 24 || std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) {
        error = "picture " + path + " is not a PNG file";
        return nullptr;
    }
    // PNG stores the high byte first: 0, 0, 1, 0 reads as 256.
    auto be32 = [](const unsigned char* p) {
        return static_cast<int>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]);
    };
    s->width_ = be32(h + 16);
    s->height_ = be32(h + 20);
    size_t slash = path.find_last_of('/');
    s->name_ = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // Cuts at the last dot: "ui/a.b.png" becomes "a.b".
    if (auto dot = s->name_.rfind('.'); dot != std::string::npos) s->name_.resize(dot);
    return s;
}

}  // namespace sc
