#pragma once
// One fuzz input through the gettext reader: the bytes are a catalogue read
// as the tour-language tools read one (UTF-8), then its language is taken
// and every text goes through the escaping both ways and the placeholder
// numbering. What escapePoString writes, unescapePoString must give back.
// Shared by the libFuzzer target and the corpus replay test.

#include "fhpofile.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace FuzzPoFile {

[[noreturn]] inline void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz_pofile: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}

inline void roundTrip(const QString &text)
{
    const QString back = FhPo::unescapePoString(FhPo::escapePoString(text));
    if (back != text)
        fail("an escaped text does not read back", text);
    QString numbered = text;
    FhPo::numberPlaceholders(numbered);
}

inline void run(const QByteArray &bytes)
{
    const QString content = QString::fromUtf8(bytes);
    const QMap<QString, QString> catalogue = FhPo::readPoFile(content);
    FhPo::poLanguage(content, QStringLiteral("pt_BR.tour.po"));
    for (auto it = catalogue.cbegin(); it != catalogue.cend(); ++it) {
        if (it.key().isEmpty())
            fail("the header entry was stored", it.value());
        roundTrip(it.key());
        roundTrip(it.value());
    }
    roundTrip(content.left(4096));
}

} // namespace FuzzPoFile
