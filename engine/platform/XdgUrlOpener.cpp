/*
 * Checks an address, then starts a separate program with it. Open passes the address through
 * IsOpenableAddress and gives the argument list to the launcher, which is SpawnDetached unless the
 * constructor received another. Both steps report failure as false plus a reason, and Open logs
 * that reason.
 */
#include "engine/platform/XdgUrlOpener.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "engine/platform/PlatformLog.h"

extern char** environ;

namespace sc {

namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // The cast matters: tolower is undefined for negative values, which bytes above 0x7f
        // become where char is signed.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

// Delegates to the other constructor, so launcher_ is set on either path.
XdgUrlOpener::XdgUrlOpener(std::string program) : XdgUrlOpener(std::move(program), &XdgUrlOpener::SpawnDetached) {}

XdgUrlOpener::XdgUrlOpener(std::string program, Launcher launcher)
    : program_(std::move(program)), launcher_(std::move(launcher)) {}

std::vector<std::string> XdgUrlOpener::BuildArgv(const std::string& address) const { return {program_, address}; }

bool XdgUrlOpener::IsOpenableAddress(std::string_view address, std::string& reason) {
    if (address.empty()) {
        reason = "the address is empty";
        return false;
    }
    for (char c : address) {
        auto byte = static_cast<unsigned char>(c);
        // Bytes of 0x80 and above pass, so UTF-8 text is not refused here.
        if (byte < 0x20 || byte == 0x7f) {
            reason = "the address contains a control character";
            return false;
        }
    }
    if (StartsWithNoCase(address, "https://") || StartsWithNoCase(address, "http://")) {
        if (address.find_first_not_of('/', address.find(':') + 1) == std::string_view::npos) {
            reason = "the web address names no site";
            return false;
        }
        return true;
    }
    if (StartsWithNoCase(address, "mailto:")) return true;
    reason = "only http, https and mailto addresses are opened";
    return false;
}

bool XdgUrlOpener::Open(const std::string& address) {
    std::string reason;
    if (!IsOpenableAddress(address, reason)) {
        PlatformLog::Warning("not opening \"" + address + "\": " + reason);
        return false;
    }
    std::string error;
    if (!launcher_(BuildArgv(address), error)) {
        PlatformLog::Error("cannot open \"" + address + "\": " + error);
        return false;
    }
    return true;
}

bool XdgUrlOpener::SpawnDetached(const std::vector<std::string>& argv, std::string& error) {
    // front() needs a non-empty list, so the order of these two tests matters.
    if (argv.empty() || argv.front().empty()) {
        error = "no program to start";
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow argv's strings, which outlive the spawn call; the cast only satisfies
    // the C signature.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The spawn call finds the end of the list by this null.
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    // The child starts with default signal handling and nothing blocked, whatever the game set up.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored signal would stay ignored in the new program, so these are reset by name.
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without these flags the mask and the default set above would have no effect.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The error number is the return value, not errno, hence strerror(rc).
    if (rc != 0) {
        error = "cannot start " + argv.front() + ": " + std::strerror(rc);
        return false;
    }
    // xdg-open may stay until the browser closes; reap it whenever it ends.
    std::thread([pid] {
        int status = 0;
        // Retries only when a signal interrupts the wait; any other error ends the thread.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace sc
