// libFuzzer entry of the HTML template reader and its two script runs (built
// with HALVORA_FUZZ). Run: fuzz_htmltemplate -max_total_time=600 <scratch-corpus> tests/data/output/fuzz-template

#include "fuzzhtmltemplate.h"
#include "fuzzcost.h"

#include <QCoreApplication>
#include <QLoggingCategory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    FuzzHtmlTemplate::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzCost::Run cost("fuzz_htmltemplate", qint64(size), FuzzCost::textMemory);
    FuzzHtmlTemplate::run(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
