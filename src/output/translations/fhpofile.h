#pragma once
// Gettext files of tour and skin translations: the reader of templates and
// catalogues, the language a catalogue names, and the escaping of texts in
// both directions. Only what the tour-language tools write and read is
// handled: no message contexts, plural forms or line wrapping.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <functional>

namespace FhPo {

// Source text (msgid) to translation (msgstr), both unescaped. The header
// entry (empty msgid) is never stored; a later entry of the same text wins.
QMap<QString, QString> readPoFile(const QString &content);
// The same from a catalogue's UTF-8 bytes, a line at a time, keeping only
// the texts `wanted` takes (every one without it): a catalogue is neither
// held a second time whole as text nor stored for texts no template asks.
QMap<QString, QString> readPoFile(const QByteArray &bytes,
                                  const std::function<bool(const QString &)> &wanted = {});

// The catalogue's "Language:" header value, else its file name without
// ".po", as a language tag (see localeToLanguageTag).
QString poLanguage(const QString &content, const QString &fileName);
QString poLanguage(const QByteArray &bytes, const QString &fileName);

// The first line (counted from 1) that is not valid UTF-8, 0 when every
// line is: what such a line holds reads as U+FFFD, which the author is told.
qsizetype firstLineNotUtf8(const QByteArray &bytes);

// A gettext locale name as the language tag a page's lang takes: pt_BR gives
// pt-BR, sr@latin sr-Latn, ca_ES@valencia ca-ES-valencia; the codeset and
// modifiers that name no script or variant go, and each part takes the case
// tags write it in.
QString localeToLanguageTag(const QString &name);

// \" \' \\ \n \r \t give their characters; a backslash before anything else
// is dropped, so is one at the very end.
QString unescapePoString(const QString &text);

// The body of a quoted msgid: tab, line feed, carriage return, double quote
// and backslash escaped. The apostrophe stays plain, since msgfmt refuses \'.
QString escapePoString(const QString &text);

// Replaces each distinct "$(…)" placeholder by %1, %2, … in the order of
// first appearance, in place; true when the text is then exactly "%1".
bool numberPlaceholders(QString &text);

} // namespace FhPo
