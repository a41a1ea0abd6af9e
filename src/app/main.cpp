// Process entry: answers the version and usage queries, and refuses a usage error, before
// anything else exists, then hands the arguments to the console or the window start-up.
// Built twice: the program users run (HALVORA_CONSOLE_PROGRAM), which links no window
// library, so a console run maps none, and hands window mode to the window program beside
// it; and that window program.

#include "fhbuildinfo.h"
#include "fhcommandline.h"
#include "fhconsolemode.h"
#include "fhimagereaderwriter.h"
#include "fhmessagehandlers.h"
#ifndef HALVORA_CONSOLE_PROGRAM
#include "fhguimode.h"
#endif

#include <QImageReader>
#include <cstdio>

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
    // One reading of the command line, by the one table, before anything
    // else exists: the version, the usage and a usage error need no
    // application object, nor a display. The debug lines of the reading go
    // nowhere here; the start-up that follows reads it again into its log.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const QtMessageHandler previous = qInstallMessageHandler(silentMessageHandler);
    const FhCommandLine line = FhCommandLine::parse(args, supportedImageSuffixes());
    qInstallMessageHandler(previous);
    // "-V" wins over everything, even an earlier "--cli".
    if (line.version) {
        std::printf("%s %s/%s %s, %s\n", FhBuildInfo::applicationName, FhBuildInfo::version,
                    FhBuildInfo::buildRevision, FhBuildInfo::buildDate, FhBuildInfo::buildTime);
        std::fflush(stdout);
        return 0;
    }
    if (line.help) {
        std::fputs(FhCommandLine::usage(), stdout);
        std::fflush(stdout);
        return 0;
    }
    if (!line.error.isEmpty())
        return line.refuseUsage();
    qSetMessagePattern(QStringLiteral("%{file}(%{line}): %{message}"));
    if (line.mode == FhCommandLine::ConsoleMode)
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
