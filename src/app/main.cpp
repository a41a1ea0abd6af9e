// Process entry: answers the version and usage queries before anything else exists, then
// hands the arguments to the console or the window start-up.

#include "fhbuildinfo.h"
#include "fhcommandline.h"
#include "fhconsolemode.h"
#include "fhguimode.h"

#include <QImageReader>
#include <cstdio>
#include <cstring>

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
    return runGuiMode(argc, argv);
}
