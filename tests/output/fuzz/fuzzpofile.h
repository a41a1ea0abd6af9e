#pragma once
// One fuzz input through the gettext reader: the bytes are a catalogue read
// as the tour-language tools read one (UTF-8), then its language is taken
// and every text goes through the escaping both ways and the placeholder
// numbering. What escapePoString writes, unescapePoString must give back;
// the output's reader of the bytes a line at a time reads what the reader of
// the whole text reads, and a line it finds not UTF-8 is one.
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
    const QString language = FhPo::poLanguage(content, QStringLiteral("pt_BR.tour.po"));
    if (FhPo::readPoFile(bytes) != catalogue)
        fail("the reader of bytes reads other texts than the reader of text", content.left(4096));
    if (FhPo::poLanguage(bytes, QStringLiteral("pt_BR.tour.po")) != language)
        fail("the reader of bytes reads another language", language);
    const qsizetype bad = FhPo::firstLineNotUtf8(bytes);
    if ((bad == 0) != bytes.isValidUtf8() || (bad > 0 && bytes.split('\n').value(bad - 1).isValidUtf8()))
        fail("the line said not to be UTF-8 is not the one", QString::number(bad));
    for (auto it = catalogue.cbegin(); it != catalogue.cend(); ++it) {
        if (it.key().isEmpty())
            fail("the header entry was stored", it.value());
        roundTrip(it.key());
        roundTrip(it.value());
    }
    roundTrip(content.left(4096));
}

} // namespace FuzzPoFile
