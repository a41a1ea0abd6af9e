// libFuzzer entry of the server's request parsing (built with HALVORA_FUZZ).
// Run: fuzz_httprequest -max_total_time=600 <scratch-corpus> tests/data/server/fuzz-request

#include "fuzzhttprequest.h"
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
    FuzzCost::Run cost("fuzz_httprequest", qint64(size), FuzzCost::textMemory);
    FuzzHttpRequest::run(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
