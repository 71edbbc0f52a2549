/*
 * Copies the bound framebuffer's pixels into memory once; saving and pixel lookups then work on
 * that copy and need no GL context.
 */
#include "frontend/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>

namespace sc {

Screenshot Screenshot::Capture(int width, int height) {
    Screenshot s;
    if (width <= 0 || height <= 0) return s;
    s.width = width;
    s.height = height;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    s.rgba.resize(raw.size());
    size_t row = static_cast<size_t>(width) * 4;
    // GL hands back the bottom row first, so the rows are flipped: at height 3, output row 0 comes
    // from raw row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&s.rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row], row);
    for (size_t i = 3; i < s.rgba.size(); i += 4) s.rgba[i] = 255;  // the window is opaque
    return s;
}

bool Screenshot::SavePng(const std::string& path) const {
    // A capture with a zero or negative size leaves rgba empty and ends here, with no file
    // written.
    if (rgba.empty()) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

const uint8_t* Screenshot::At(int x, int y) const {
    static const uint8_t zero[4] = {0, 0, 0, 0};
    if (x < 0 || y < 0 || x >= width || y >= height) return zero;
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
}

}  // namespace sc
