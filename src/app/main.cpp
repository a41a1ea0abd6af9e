// Process entry: answers the version query before anything else exists, then
// hands the arguments to the console or the window start-up.

#include "fhbuildinfo.h"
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
    qSetMessagePattern(QStringLiteral("%{file}(%{line}): %{message}"));
    if (console)
        return runConsoleMode(argc, argv);
    return runGuiMode(argc, argv);
}
