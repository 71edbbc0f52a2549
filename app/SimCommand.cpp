// sirencity sim [-v] [--keep] [--seed N] SCRIPT...
//
// One script runs in this process. Several run one after another, each in a
// child process of its own: the game keeps session state in process-wide
// objects, and one script's leftovers must not decide the next one's result.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <iostream>

#include "app/Commands.h"
#include "app/ScenarioRunner.h"

namespace sc {
namespace {

void SimUsage(std::ostream& o) {
    o << "usage: sirencity sim [-v|--verbose] [--keep] [--seed N] SCRIPT...\n"
         "  -v, --verbose   print every log line, not only warnings and errors\n"
         "  --keep          keep each run's temporary data folder and print where it is\n"
         "  --seed N        seed of the random generator (default 12345)\n"
         "  --data-dir DIR  use DIR as the data folder (kept; shared by all scripts)\n"
         "The language is described in docs/scenarios.md.\n";
}

// The 0 or 1 returned here becomes the child's exit status under RunEach, which is how a script's
// result gets back to the parent.
int RunOne(const std::string& file, const ScenarioOptions& options) {
    std::cout << "== " << file << "\n";
    ScenarioRunner runner(options, std::cout);
    return runner.RunFile(file).Ok() ? 0 : 1;
}

int RunEach(const std::vector<std::string>& files, const ScenarioOptions& options) {
    int failedScripts = 0;
    for (const std::string& f : files) {
        // Text still buffered at the fork would be copied into the child and printed twice, so
        // both the C++ and the C streams are emptied first.
        std::cout.flush();
        std::fflush(nullptr);
        pid_t pid = ::fork();
        if (pid < 0) {
            // Failing to fork ends the whole batch with status 1 and no summary; the earlier
            // children have already been waited for.
            std::perror("fork");
            return 1;
        }
        if (pid == 0) {
            int code = RunOne(f, options);
            // _exit runs no exit handlers and flushes no stdio buffers, so the child must empty
            // its streams itself. It also keeps the child from going on with the parent's loop.
            std::cout.flush();
            std::fflush(nullptr);
            ::_exit(code);
        }
        int status = 0;
        // Waiting inside the loop keeps the scripts strictly one at a time. A signal can interrupt
        // the wait without the child having ended, so EINTR means try again.
        while (::waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) {
                std::perror("waitpid");
                return 1;
            }
        }
        // WEXITSTATUS has meaning only after a normal exit, hence the order of the test. A child
        // killed by a signal counts as failed and gets a line of its own, since it may have died
        // before reporting anything.
        bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!WIFEXITED(status))
            std::cout << f << ": error: the run ended abnormally (signal " << WTERMSIG(status) << ")\n";
        failedScripts += ok ? 0 : 1;
    }
    std::cout << files.size() << " scripts, " << files.size() - failedScripts << " passed, " << failedScripts
              << " failed\n";
    return failedScripts ? 1 : 0;
}

}  // namespace

// Returns 2 for a bad command line, 1 when a script failed or could not be run, and 0 when all
// passed or help was asked for. The data folder comes as a parameter because main removes
// --data-dir from the words beforehand.
int RunSim(const std::vector<std::string>& args, const std::optional<std::string>& dataDir) {
    ScenarioOptions options;
    options.dataDir = dataDir;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-v" || a == "--verbose") {
            options.verbose = true;
        } else if (a == "--keep") {
            options.keepData = true;
        } else if (a == "--seed") {
            unsigned long long s = 0;
            // A --seed at the end of the line leaves this empty, which the check below refuses.
            // That check also wants the number to use up the whole word, so "12x" and "-1" fail,
            // and caps it so the cast to 32 bits loses nothing.
            const std::string next = i + 1 < args.size() ? args[i + 1] : "";
            auto r = std::from_chars(next.data(), next.data() + next.size(), s);
            if (next.empty() || r.ec != std::errc() || r.ptr != next.data() + next.size() || s > 0xffffffffULL) {
                std::cerr << "--seed needs a whole number from 0 to 4294967295\n";
                return 2;
            }
            options.seed = static_cast<uint32_t>(s);
            // Steps over the number, which would otherwise be taken for a script name.
            ++i;
        } else if (a == "-h" || a == "--help") {
            SimUsage(std::cout);
            return 0;
        } else if (a.starts_with("-") && a.size() > 1) {
            std::cerr << "unknown option " << a << "\n";
            SimUsage(std::cerr);
            return 2;
        } else {
            // A lone "-" ends up here as a file name, because the option test asks for more than
            // one character.
            files.push_back(a);
        }
    }
    if (files.empty()) {
        SimUsage(std::cerr);
        return 2;
    }
    // Line by line, so a run that crashes still shows how far it got.
    std::cout << std::unitbuf;
    // Children inherit the unbuffered setting because it is made before the fork.
    int code = files.size() == 1 ? RunOne(files[0], options) : RunEach(files, options);
    std::cout << std::nounitbuf;
    return code;
}

}  // namespace sc
