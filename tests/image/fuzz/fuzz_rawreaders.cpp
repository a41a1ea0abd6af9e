// libFuzzer entry of the raw and ".kro" readers (built with HALVORA_FUZZ).
// Run: fuzz_rawreaders -max_total_time=600 <scratch-corpus> tests/data/image/fuzz-raw

#include "fuzzrawreaders.h"
#include "fuzzcost.h"

#include <QCoreApplication>
#include <QLoggingCategory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzCost::Run cost("fuzz_rawreaders", qint64(size), FuzzCost::mediaMemory);
    FuzzRawReaders::run(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
