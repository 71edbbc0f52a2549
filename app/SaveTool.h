#pragma once
// The save tool: `sirencity save show [--file F]` prints the saved game as JSON;
// `sirencity save write [--file F]` reads such JSON on standard input and writes the file.
// Without --file both use the game's own save file (under --data-dir when given).

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace sc {

// `args` are the words after "save". Returns the exit status: 0 done, 1 failed (the file is
// left untouched), 2 wrong usage.
int RunSaveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                const std::optional<std::string>& dataDir = std::nullopt);

}  // namespace sc
