#pragma once
// Reads back what was drawn into the current framebuffer and writes it as PNG.

#include <cstdint>
#include <string>
#include <vector>

namespace sc {

class Screenshot {
public:
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first

    static Screenshot Capture(int width, int height);
    bool SavePng(const std::string& path) const;

    // Pixel at (x, y) from the top-left; out of range reads as zero.
    const uint8_t* At(int x, int y) const;
};

}  // namespace sc
