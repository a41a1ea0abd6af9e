// libFuzzer entry of the gettext catalogue reader (built with HALVORA_FUZZ).
// Run: fuzz_pofile -max_total_time=600 <scratch-corpus> tests/data/output/fuzz-po

#include "fuzzpofile.h"
#include "fuzzcost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzCost::Run cost("fuzz_pofile", qint64(size), FuzzCost::textMemory);
    FuzzPoFile::run(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
