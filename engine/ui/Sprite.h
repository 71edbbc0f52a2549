// A picture for UI images: a PNG file under assets/ (its size read from the header).
#pragma once

#include <memory>
#include <string>

namespace sc {

class Sprite {
public:
    static std::shared_ptr<Sprite> Load(const std::string& path, std::string& error);
    const std::string& Path() const { return path_; }
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Full file path for the renderer.
    std::string FilePath() const;

private:
    std::string path_, name_;
    int width_ = 0, height_ = 0;
};

}  // namespace sc
