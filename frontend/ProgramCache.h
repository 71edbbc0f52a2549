#pragma once
// Linked GL programs kept on disk between runs, as the driver hands them out (glGetProgramBinary).
// A program loaded back spares the driver its GLSL compiler: in a software driver the first
// compile of a context sets up about 7 MB that stays for the context's life, even when the driver
// finds the shader in its own cache. Files are named by a hash of the sources and of the driver's
// name and version; one the driver refuses (another driver, a damaged file) is compiled again and
// written anew. Off until a program names a folder: tests and tools compile as before.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Environment.h"

namespace sc {

class ProgramCache {
public:
    // $XDG_CACHE_HOME/sirencity/programs (when absolute), else $HOME/.cache/sirencity/programs;
    // empty when neither is set.
    static std::filesystem::path DefaultFolder(const Environment::Reader& env);
    // An empty folder switches the cache off.
    static void UseFolder(std::filesystem::path folder);
    static const std::filesystem::path& Folder();

    // A command that fills the folder in a process of its own (see RunLinkPrograms), run once
    // by the first program missing from the cache, before this process would compile it: the
    // driver's compiler then never starts here. Empty: compile in this process.
    static void UseFiller(std::vector<std::string> command);

    // The file name for a program of these stage sources on the current context's driver.
    static std::string Key(const std::string& vertexSource, const std::string& fragmentSource);
    // A linked program made from the file of that key, or 0 (no cache, no file, refused).
    static unsigned Load(const std::string& key);
    // Writes the linked program's binary under that key (whole or not at all); false when the
    // cache is off, the driver gives no binary or the file cannot be written.
    static bool Store(const std::string& key, unsigned program);

    // Programs loaded and stored since the start, for the tests.
    struct Counts {
        int loaded = 0, stored = 0, refused = 0, filled = 0;
    };
    static const Counts& Stats();
};

}  // namespace sc
