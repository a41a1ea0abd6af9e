// Process entry: answers the version query before anything else exists.

#include "fhbuildinfo.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    // "-V" wins over everything, even an earlier "--cli".
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-V") == 0) {
            std::printf("%s %s/%s %s, %s\n", FhBuildInfo::applicationName, FhBuildInfo::version,
                        FhBuildInfo::buildRevision, FhBuildInfo::buildDate, FhBuildInfo::buildTime);
            std::fflush(stdout);
            return 0;
        }
    }
    qSetMessagePattern(QStringLiteral("%{file}(%{line}): %{message}"));
    QCoreApplication app(argc, argv);
    std::fprintf(stderr, "halvora: nothing to do yet; try -V\n");
    return 0;
}
