// libFuzzer entry of the skin file reader, ZIP and XML (built with
// HALVORA_FUZZ). Run: fuzz_skinfile -max_total_time=600 <scratch-corpus> tests/data/skin/fuzz

#include "fuzzskinfile.h"
#include "fuzzcost.h"

#include <QGuiApplication>
#include <QLoggingCategory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Skin images are decoded with Qt's image readers, which need a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    FuzzSkinFile::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzCost::Run cost("fuzz_skinfile", qint64(size), FuzzCost::mediaMemory);
    FuzzSkinFile::run(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
