// libFuzzer entry of the player configuration round trip: a project file
// through the HTML5 writer, its configuration back through the player's
// parser in Node (built with HALVORA_FUZZ).
// Run: fuzz_playerconfig -max_total_time=600 <scratch-corpus> tests/data/output/fuzz-playerconfig

#include "fuzzplayerconfig.h"
#include "fuzzcost.h"

#include <QCoreApplication>
#include <QLoggingCategory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    if (!FuzzPlayerConfig::setUp(QStringLiteral(HALVORA_NODE_PROGRAM), QStringLiteral(HALVORA_PLAYER_CONFIG_READER),
                                 QStringLiteral(HALVORA_PLAYER_SOURCE)))
        FuzzPlayerConfig::fail("cannot start Node", QStringLiteral(HALVORA_NODE_PROGRAM));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzCost::Run cost("fuzz_playerconfig", qint64(size), FuzzCost::textMemory);
    FuzzPlayerConfig::run(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
