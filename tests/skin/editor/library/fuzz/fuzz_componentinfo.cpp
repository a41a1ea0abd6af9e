// libFuzzer entry of the skin component package's "info.xml" (built with
// HALVORA_FUZZ). Run: fuzz_componentinfo -max_total_time=600 <scratch-corpus> tests/data/skin/fuzz-componentinfo

#include "fuzzcomponentinfo.h"
#include "fuzzcost.h"

#include <QGuiApplication>
#include <QLoggingCategory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The preview is read with Qt's image readers.
    static QGuiApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzCost::Run cost("fuzz_componentinfo", qint64(size), FuzzCost::mediaMemory);
    FuzzComponentInfo::run(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
