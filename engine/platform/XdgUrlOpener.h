#pragma once
// XdgUrlOpener: the desktop opener. It starts `xdg-open ADDRESS` directly, with the address as one
// argument of its own (no shell ever sees it), and does not wait for it. Only web and mail
// addresses are handed on: the addresses come from content and from the host's channel settings,
// and xdg-open would just as well run a local file or read a leading "-" as an option.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace sc {

class XdgUrlOpener : public UrlOpener {
public:
    // Starts argv[0] (looked up in PATH) with argv; false with a reason if it could not be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;

    explicit XdgUrlOpener(std::string program = "xdg-open");
    XdgUrlOpener(std::string program, Launcher launcher);

    bool Open(const std::string& address) override;

    std::vector<std::string> BuildArgv(const std::string& address) const;

    // http://, https:// or mailto: (any letter case), no control characters.
    static bool IsOpenableAddress(std::string_view address, std::string& reason);

    // The real launcher: posix_spawnp, standard input from /dev/null, the child reaped in the
    // background so no zombie is left.
    static bool SpawnDetached(const std::vector<std::string>& argv, std::string& error);

private:
    std::string program_;
    Launcher launcher_;
};

}  // namespace sc
