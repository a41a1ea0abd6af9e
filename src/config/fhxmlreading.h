#pragma once
// The one road by which XML text from outside (project files, templates, skin
// documents, the clipboard) becomes a DOM document. Before the DOM is built the
// text is walked once with a stream reader that stops at the first element
// nested deeper than any real document and at entity declarations, so a
// crafted file is refused within a fraction of a second instead of making the
// DOM builder and the recursive walks after it run for minutes.

#include <QByteArray>
#include <QDomDocument>
#include <QString>

struct FhXmlReadError
{
    QString message; // one line, without the position
    int line = 0;
    int column = 0;
    bool namesLine = false; // the message already names its line (shape errors)
};

namespace FhXmlReading {

// Far above any document the program writes (a skin nests its groups a few
// dozen levels at most).
inline constexpr int maxDepth = 256;

// "Elements nested too deeply (line L)".
QString nestedTooDeeplyText(int line);
// "Entity declarations are not allowed (line L)".
QString entityDeclarationText(int line);

// Parses text into document. On failure document is left untouched and
// error, when given, says what and where.
bool parse(QDomDocument &document, const QString &text, FhXmlReadError *error = nullptr);
// As above, from the file's bytes in the encoding its declaration names
// (UTF-8 without one): no text copy of the whole file beside the DOM.
bool parse(QDomDocument &document, const QByteArray &text, FhXmlReadError *error = nullptr);

// The error as one line: the message, followed by "(line L, column C)" unless
// the message already names its line.
QString errorLine(const FhXmlReadError &error);

} // namespace FhXmlReading
