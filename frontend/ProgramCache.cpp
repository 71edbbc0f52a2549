/*
 * Keeps linked GL programs as files in one folder, so that a later run can hand the driver its own
 * binary instead of compiling. A caller builds a key from its sources, tries to load by it and, on
 * 0, compiles and stores the result under the same key. The first miss may run an outside command
 * that fills the folder, after which the load is tried once more. Folder, command and counters are
 * globals without a lock, and everything that asks the driver needs a current GL context.
 */
#include "frontend/ProgramCache.h"

#include <epoxy/gl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace sc {

namespace {

std::filesystem::path gFolder;
std::vector<std::string> gFiller;
bool gFillerRan = false;
ProgramCache::Counts gCounts;

// A file of ours: this tag, the driver's binary format, the binary.
constexpr char kMagic[8] = {'S', 'C', 'P', 'R', 'O', 'G', '0', '1'};
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// Takes the running hash and returns it extended by the text, so calls chain over several strings
// and their order matters.
std::uint64_t Fnv1a(std::uint64_t h, const std::string& text) {
    // Unsigned, so that a byte above 127 is not sign-extended into the upper bits of the hash.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    // A separator, so that ("ab", "c") and ("a", "bc") differ.
    h ^= 0xff;
    h *= 0x100000001b3ull;
    return h;
}

std::string GlString(GLenum name) {
    const GLubyte* s = glGetString(name);
    // glGetString gives null on an error, which std::string must not be built from.
    return s ? reinterpret_cast<const char*>(s) : "";
}

bool Available() {
    // First, so that a switched-off cache makes no GL calls.
    if (gFolder.empty()) return false;
    // Core in GL 4.1 and GLES 3.0, an extension before 4.1.
    const bool api = epoxy_is_desktop_gl()
                         ? epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary")
                         : epoxy_gl_version() >= 30;
    if (!api) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // A driver may have the calls and still offer no format to save in.
    return formats > 0;
}

// Runs the filler and waits for it (at most half a minute; a filler that hangs is stopped).
bool RunFiller() {
    std::vector<char*> argv;
    // These point into gFiller's own strings, which must stay unchanged until the spawn.
    for (std::string& a : gFiller) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A filler ended by a signal counts as failed, like one with a nonzero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

unsigned LoadFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // The head is 8 + 4 = 12 bytes, so a file needs at least 13. A missing file ends here too and
    // is not counted as refused.
    if (ec || !std::filesystem::is_regular_file(file, ec) || size <= sizeof kMagic + 4 || size > kMaxFileBytes) return 0;
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != size || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        ++gCounts.refused;
        return 0;
    }
    std::uint32_t format = 0;
    std::memcpy(&format, bytes.data() + sizeof kMagic, 4);
    const size_t head = sizeof kMagic + 4;
    GLuint p = glCreateProgram();
    glProgramBinary(p, format, bytes.data() + head, static_cast<GLsizei>(bytes.size() - head));
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        // Another driver's or a damaged binary: the caller compiles and writes it again.
        glDeleteProgram(p);
        // A rejected binary can leave GL errors behind; they are cleared so that a later check
        // does not blame another call.
        while (glGetError() != GL_NO_ERROR) {
        }
        ++gCounts.refused;
        return 0;
    }
    ++gCounts.loaded;
    return p;
}

}  // namespace

void ProgramCache::UseFiller(std::vector<std::string> command) {
    gFiller = std::move(command);
    // A new command gets its own single run.
    gFillerRan = false;
}

std::filesystem::path ProgramCache::DefaultFolder(const Environment::Reader& env) {
    auto set = [&](const char* name) {
        std::optional<std::string> v = env(name);
        return v && !v->empty() ? v : std::nullopt;
    };
    // An empty variable counts as unset, and a relative XDG_CACHE_HOME falls through to HOME.
    if (auto xdg = set("XDG_CACHE_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
        return std::filesystem::path(*xdg) / "sirencity" / "programs";
    if (auto home = set("HOME")) return std::filesystem::path(*home) / ".cache" / "sirencity" / "programs";
    return {};
}

void ProgramCache::UseFolder(std::filesystem::path folder) { gFolder = std::move(folder); }

const std::filesystem::path& ProgramCache::Folder() { return gFolder; }

const ProgramCache::Counts& ProgramCache::Stats() { return gCounts; }

std::string ProgramCache::Key(const std::string& vertexSource, const std::string& fragmentSource) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    // With the driver's strings in the hash, a driver update changes every key, and the old files
    // are simply no longer looked up.
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) h = Fnv1a(h, GlString(name));
    h = Fnv1a(Fnv1a(h, vertexSource), fragmentSource);
    // 16 hex digits, zero-padded, and the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

unsigned ProgramCache::Load(const std::string& key) {
    if (!Available()) return 0;
    const std::filesystem::path file = gFolder / (key + ".bin");
    if (GLuint p = LoadFile(file)) return p;
    if (gFiller.empty() || gFillerRan) return 0;
    // Set before the run, so a filler that fails or hangs is not started again for each further
    // miss.
    gFillerRan = true;
    if (!RunFiller()) return 0;
    ++gCounts.filled;
    return LoadFile(file);
}

bool ProgramCache::Store(const std::string& key, unsigned program) {
    if (!Available()) return false;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return false;
    std::vector<char> binary(static_cast<size_t>(length));
    GLsizei got = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &got, &format, binary.data());
    if (got <= 0) return false;
    std::error_code ec;
    // The error is not checked here: without the folder the write below fails and returns false.
    std::filesystem::create_directories(gFolder, ec);
    // Written beside and renamed into place: another run reading meanwhile sees the old file or
    // the whole new one.
    const std::filesystem::path file = gFolder / (key + ".bin");
    // The process id keeps two runs storing the same key from writing into one part file.
    const std::filesystem::path part = gFolder / (key + ".part" + std::to_string(::getpid()));
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        const std::uint32_t f = format;
        out.write(kMagic, sizeof kMagic);
        out.write(reinterpret_cast<const char*>(&f), 4);
        out.write(binary.data(), got);
        // A failed open or an earlier failed write also shows here, as the stream keeps its error
        // state.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        return false;
    }
    ++gCounts.stored;
    return true;
}

}  // namespace sc
