// Process entry: answers the version and usage queries before anything else exists, then
// hands the arguments to the console or the window start-up. Built twice: the program users
// run (HALVORA_CONSOLE_PROGRAM), which links no window library, so a console run maps none,
// and hands window mode to the window program beside it; and that window program.

#include "fhbuildinfo.h"
#include "fhcommandline.h"
#include "fhconsolemode.h"
#ifndef HALVORA_CONSOLE_PROGRAM
#include "fhguimode.h"
#endif

#include <QImageReader>
#include <cstdio>
#include <cstring>

#ifdef HALVORA_CONSOLE_PROGRAM
#include "fhnativepath.h"

#include <string>

namespace {

// Replaces this process with the window program (same process id, arguments
// and environment), so scripts and desktops see one program; returns only
// when that fails, after saying why.
int execWindowProgram(char **argv)
{
    std::string why;
    // argv[0] stays what the caller gave, as the window program's own name.
    const std::string tried = FhNativePath::execBesideThisProgram(FhCommandLine::windowProgramName, argv, why);
    if (tried.empty())
        std::fprintf(stderr, "halvora: cannot find the window program: /proc/self/exe: %s\n", why.c_str());
    else
        std::fprintf(stderr, "halvora: cannot start the window program %s: %s\n", tried.c_str(), why.c_str());
    return 1;
}

} // namespace
#endif

int main(int argc, char **argv)
{
    QImageReader::setAllocationLimit(1500);
    bool console = false;
    // "-V" wins over everything, even an earlier "--cli".
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-V") == 0) {
            std::printf("%s %s/%s %s, %s\n", FhBuildInfo::applicationName, FhBuildInfo::version,
                        FhBuildInfo::buildRevision, FhBuildInfo::buildDate, FhBuildInfo::buildTime);
            std::fflush(stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--cli") == 0)
            console = true;
    }
    // Like the version, the usage needs no application object, nor a display.
    if (FhCommandLine::asksForHelp(argc, argv)) {
        std::fputs(FhCommandLine::usage(), stdout);
        std::fflush(stdout);
        return 0;
    }
    qSetMessagePattern(QStringLiteral("%{file}(%{line}): %{message}"));
    if (console)
        return runConsoleMode(argc, argv);
    // Qt would abort on the missing platform plugin with a page of advice
    // about plugins; the user needs to know about --cli instead.
    if (!FhCommandLine::windowDisplayAvailable(argc, argv)) {
        std::fputs(FhCommandLine::noDisplayMessage(), stderr);
        return 1;
    }
#ifdef HALVORA_CONSOLE_PROGRAM
    return execWindowProgram(argv);
#else
    return runGuiMode(argc, argv);
#endif
}
