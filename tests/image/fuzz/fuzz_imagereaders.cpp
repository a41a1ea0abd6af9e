// libFuzzer entry of the TIFF and PSD/PSB readers (built with HALVORA_FUZZ).
// Run: fuzz_imagereaders -max_total_time=120 <scratch-corpus> tests/data/image/fuzz

#include "fuzzimagereaders.h"
#include "fuzzcost.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <tiffio.h>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Thread pools and event processing of the readers need an application.
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzCost::Run cost("fuzz_imagereaders", qint64(size), FuzzCost::mediaMemory);
    FuzzImageReaders::run(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
