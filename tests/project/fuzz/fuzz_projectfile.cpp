// libFuzzer entry of the project file reader with its migrations (built with
// HALVORA_FUZZ). Run: fuzz_projectfile -max_total_time=600 <scratch-corpus> tests/data/project/fuzz

#include "fuzzprojectfile.h"
#include "fuzzcost.h"

#include <QCoreApplication>
#include <QLoggingCategory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    FuzzProjectFile::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzCost::Run cost("fuzz_projectfile", qint64(size), FuzzCost::textMemory);
    FuzzProjectFile::run(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
