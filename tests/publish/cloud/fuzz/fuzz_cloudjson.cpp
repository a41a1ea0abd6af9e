// libFuzzer entry of the cloud client's JSON readers (built with HALVORA_FUZZ).
// Run: fuzz_cloudjson -max_total_time=600 <scratch-corpus> tests/data/publish/fuzz-cloud-json

#include "fuzzcloudjson.h"
#include "fuzzcost.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStandardPaths>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QStandardPaths::setTestModeEnabled(true);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzCost::Run cost("fuzz_cloudjson", qint64(size), FuzzCost::textMemory);
    FuzzCloudJson::run(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
