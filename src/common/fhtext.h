#pragma once
// Free functions that turn values into text: output file-name patterns,
// escaping for HTML, XML and JavaScript, shortening for display and size
// formatting. All are reentrant and share no state.

#include <QByteArray>
#include <QChar>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QPainter;

// Expands every "%" + k zeros + letter of the pattern in place with the value
// stored under the letter's lower-case form, padded with "0" to k + 1
// characters. An upper-case letter presents the value one-based and
// upper-cased. Unknown letters give zeros.
void expandFilePattern(const QMap<QChar, QVariant> &values, QString &pattern);
// A text that goes into a file pattern as it stands, the folder before a
// relative pattern: its '%' are kept as a mark (a noncharacter, never in a
// name) that expandFilePattern gives back as '%', so "50% off" stays a name.
inline constexpr char16_t filePatternPercent = 0xFDD0;
QString filePatternLiteral(const QString &text);

// Text for HTML content and attribute values.
QString escapeHtml(const QString &text);
// Text for XML; with onlyNonAscii only code units from 128 up are replaced.
QString escapeXml(const QString &text, bool onlyNonAscii = false);
// Body of a JavaScript string literal, as Latin-1 bytes.
QByteArray escapeJavaScriptBytes(const QString &text);
QString escapeJavaScript(const QString &text);

// Size in decimal units ("1.234 kB"), number cut to five characters.
QString formatSize(qint64 bytes);
QString formatSize(qint64 bytes, const QLocale &locale);

// Percent-encoding of a path as for URLs, "/" kept.
QString percentEncodePath(const QString &path);
// Removes everything that looks like a markup tag.
QString stripTags(const QString &text);
// Latin-1 form of the text without the characters reserved in URLs.
QString removeUrlReservedChars(const QString &text);
// True when the text, as UTF-8, parses into a JSON document.
bool isJson(const QString &text);

// At most n characters, cut at a late blank when there is one, with "…".
QString truncateText(const QString &text, int n);
// A path of at most n characters for tool tips, middle folders left out.
QString shortenPath(const QString &path, int n);
// Right-elides the text to the width, measured with the painter's font.
void elideText(QString &text, int width, QPainter *painter);

// Every line prefixed with n tabs.
QStringList indentLines(const QStringList &lines, int n);
// Puts spaces around the binary + and - of a CSS calc() value, which
// browsers require; other values come back unchanged.
QString cssCalc(const QString &value);
