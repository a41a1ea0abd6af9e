// libFuzzer entry of the movie reader (built with -DHALVORA_FUZZ=ON).

#include "fuzzquicktime.h"
#include "fuzzcost.h"

#include "fhenumtables.h"

#include <QGuiApplication>
#include <QLoggingCategory>

// Runs once before the first input. The platform is set before the application is made, since Qt
// reads it then, and the static keeps the application alive between inputs.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    static QGuiApplication app(*argc, *argv);
    initEnumTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Declared first so that its scope spans the whole parse.
    FuzzCost::Run cost("fuzz_quicktime", qint64(size), FuzzCost::mediaMemory);
    FuzzQuickTime::run(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
