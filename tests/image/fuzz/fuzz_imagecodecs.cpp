// libFuzzer entry of one image codec, chosen at build time by FUZZ_CODEC
// (Jpeg, Png or Exr): fuzz_jpeg, fuzz_png and fuzz_exr.
// Run: fuzz_jpeg -max_total_time=600 <scratch-corpus> tests/data/image/fuzz-jpeg

#include "fuzzimagecodecs.h"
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
    FuzzCost::Run cost(FUZZ_TARGET_NAME, qint64(size), FuzzCost::mediaMemory);
    FuzzImageCodecs::run(FuzzImageCodecs::Codec::FUZZ_CODEC,
                         QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
