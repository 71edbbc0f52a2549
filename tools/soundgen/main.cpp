// tools_soundgen: synthesises every sound clip of the game into a folder of WAV files.
//
//   tools_soundgen DIR           write DIR/<clip>.wav and DIR/README.md
//   tools_soundgen --check DIR   exit 1 unless DIR holds exactly what this program makes
//
// The output depends on nothing but this code: no seeds from the clock, no downloads.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/soundgen/Clips.h"
#include "tools/soundgen/WavEncoder.h"

namespace fs = std::filesystem;
using namespace sc::soundgen;

namespace {

struct Rendered {
    const ClipRecipe* recipe;
    std::vector<std::uint8_t> wav;
    double seconds;
};

std::string Readme(const std::vector<Rendered>& clips) {
    std::ostringstream o;
    o << "# Sound clips\n\n"
         "Made by `tools/soundgen` (target `tools_soundgen`); do not edit by hand. Regenerate with\n"
         "`cmake --build <build> --target sounds`, which writes this folder again; the test\n"
         "`soundgen_assets_current` fails when the files here differ from what the generator makes.\n\n"
         "All clips are 16-bit PCM mono at "
      << kRate
      << " Hz. Loops are built on a whole number of their own cycles,\n"
         "so they repeat without a click at any pitch; one-shots fade out to silence.\n\n"
         "| File | Length | Loop | What it is for |\n|---|---|---|---|\n";
    for (const Rendered& r : clips) {
        char len[32];
        std::snprintf(len, sizeof len, "%.2f s", r.seconds);
        o << "| " << r.recipe->name << ".wav | " << len << " | " << (r.recipe->loop ? "yes" : "no") << " | "
          << r.recipe->purpose << " |\n";
    }
    return o.str();
}

std::vector<std::uint8_t> ReadFile(const fs::path& p, bool& ok) {
    std::ifstream in(p, std::ios::binary);
    ok = static_cast<bool>(in);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteFile(const fs::path& p, const void* data, std::size_t size) {
    const fs::path tmp = p.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, p, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0)
            check = true;
        else
            dir = argv[i];
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: tools_soundgen [--check] DIR\n");
        return 2;
    }

    const auto& recipes = AllClips();
    std::vector<std::future<Rendered>> jobs;
    for (const ClipRecipe& r : recipes) {
        jobs.push_back(std::async(std::launch::async, [&r] {
            const Samples s = r.make();
            return Rendered{&r, WavEncoder::Encode(s, kRate), static_cast<double>(s.size()) / kRate};
        }));
    }
    std::vector<Rendered> clips;
    for (auto& j : jobs) clips.push_back(j.get());
    const std::string readme = Readme(clips);

    if (check) {
        int bad = 0;
        for (const Rendered& r : clips) {
            bool ok = false;
            const auto have = ReadFile(fs::path(dir) / (r.recipe->name + ".wav"), ok);
            if (!ok || have != r.wav) {
                std::fprintf(stderr, "soundgen: %s.wav is %s\n", r.recipe->name.c_str(),
                             ok ? "out of date" : "missing");
                ++bad;
            }
        }
        bool ok = false;
        const auto have = ReadFile(fs::path(dir) / "README.md", ok);
        if (!ok || std::string(have.begin(), have.end()) != readme) {
            std::fprintf(stderr, "soundgen: README.md is %s\n", ok ? "out of date" : "missing");
            ++bad;
        }
        if (bad) {
            std::fprintf(stderr, "soundgen: %d file(s) differ from the generator; rebuild the 'sounds' target\n", bad);
            return 1;
        }
        std::printf("soundgen: %zu clips current in %s\n", clips.size(), dir.c_str());
        return 0;
    }

    std::error_code ec;
    fs::create_directories(dir, ec);
    std::size_t total = 0;
    for (const Rendered& r : clips) {
        const fs::path p = fs::path(dir) / (r.recipe->name + ".wav");
        if (!WriteFile(p, r.wav.data(), r.wav.size())) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", p.string().c_str());
            return 1;
        }
        total += r.wav.size();
        std::printf("%-16s %6.2f s %8zu bytes%s\n", r.recipe->name.c_str(), r.seconds, r.wav.size(),
                    r.recipe->loop ? "  loop" : "");
    }
    if (!WriteFile(fs::path(dir) / "README.md", readme.data(), readme.size())) {
        std::fprintf(stderr, "soundgen: cannot write README.md\n");
        return 1;
    }
    std::printf("soundgen: %zu clips, %zu bytes in %s\n", clips.size(), total, dir.c_str());
    return 0;
}
