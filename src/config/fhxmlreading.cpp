#include "fhxmlreading.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace FhXmlReading {

QString nestedTooDeeplyText(int line)
{
    return QCoreApplication::translate("FhXmlReading", "Elements nested too deeply (line %1)").arg(line);
}

QString entityDeclarationText(int line)
{
    return QCoreApplication::translate("FhXmlReading", "Entity declarations are not allowed (line %1)").arg(line);
}

namespace {

// False with error filled at the first element deeper than maxDepth or the
// first entity declaration. Syntax errors are left to the DOM parser, which
// reports them with its own texts.
bool checkShape(const QString &text, FhXmlReadError *error)
{
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth) {
                if (error) {
                    error->line = int(reader.lineNumber());
                    error->column = int(reader.columnNumber());
                    error->message = nestedTooDeeplyText(error->line);
                    error->namesLine = true;
                }
                return false;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::DTD:
            // No document of the program declares entities; expanding
            // declared ones is how a small file becomes gigabytes of text.
            if (!reader.entityDeclarations().isEmpty()) {
                if (error) {
                    error->line = int(reader.lineNumber());
                    error->column = int(reader.columnNumber());
                    error->message = entityDeclarationText(error->line);
                    error->namesLine = true;
                }
                return false;
            }
            break;
        default:
            break;
        }
    }
    return true;
}

// True when the markup alone shows the text within the depth limit and
// without a document type (so without entity declarations): a walk from '<'
// to '<' that takes a tenth of the stream reader's time, which otherwise
// tokenised each project twice. Comments, CDATA sections, processing
// instructions, end tags and quoted attribute values end where XML ends
// them, so up to the parser's first error it counts every element the
// parser builds, and the parser builds none after it. False (a document
// type, nesting past the limit, an end tag too many) leaves the verdict and
// its line to checkShape().
bool fitsQuickly(const QString &text)
{
    const QStringView view(text);
    const QChar *s = text.constData();
    const qsizetype n = text.size();
    int depth = 0;
    qsizetype i = 0;
    // Markup cut short is the parser's to report, with what it built before.
    const auto skipTo = [&](QStringView end, qsizetype from) {
        const qsizetype at = view.indexOf(end, from);
        return at < 0 ? n : at + end.size();
    };
    while ((i = view.indexOf(QLatin1Char('<'), i)) >= 0 && i + 1 < n) {
        const QChar next = s[i + 1];
        if (next == QLatin1Char('/')) {
            if (--depth < 0)
                return false;
            i = skipTo(u">", i + 2);
        } else if (next == QLatin1Char('?')) {
            i = skipTo(u"?>", i + 2);
        } else if (next == QLatin1Char('!')) {
            if (view.sliced(i).startsWith(u"<!--"))
                i = skipTo(u"-->", i + 4);
            else if (view.sliced(i).startsWith(u"<![CDATA["))
                i = skipTo(u"]]>", i + 9);
            else
                return false;
        } else {
            QChar quote;
            qsizetype k = i + 1;
            for (; k < n; ++k) {
                const QChar c = s[k];
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                    quote = c;
                } else if (c == QLatin1Char('>')) {
                    break;
                }
            }
            if (k >= n)
                return true;
            // An empty element counts too: the reader enters and leaves it.
            if (depth + 1 > maxDepth)
                return false;
            if (s[k - 1] != QLatin1Char('/'))
                ++depth;
            i = k + 1;
        }
    }
    return true;
}

} // namespace

bool parse(QDomDocument &document, const QString &text, FhXmlReadError *error)
{
    if (!fitsQuickly(text) && !checkShape(text, error))
        return false;
    QDomDocument parsed;
    QString message;
    int line = 0;
    int column = 0;
    if (!parsed.setContent(text, &message, &line, &column)) {
        if (error) {
            error->message = message;
            error->line = line;
            error->column = column;
            error->namesLine = false;
        }
        return false;
    }
    document = parsed;
    return true;
}

QString errorLine(const FhXmlReadError &error)
{
    if (error.namesLine)
        return error.message;
    return QCoreApplication::translate("FhXmlReading", "%1 (line %2, column %3)")
        .arg(error.message)
        .arg(error.line)
        .arg(error.column);
}

} // namespace FhXmlReading
