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
template <typename Text>
bool checkShape(const Text &text, FhXmlReadError *error)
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
qsizetype find(QStringView view, const char *what, qsizetype from)
{
    return view.indexOf(QLatin1String(what), from);
}

qsizetype find(QByteArrayView view, const char *what, qsizetype from)
{
    return view.indexOf(QByteArrayView(what), from);
}

// The markup characters are ASCII, so UTF-8 bytes are walked the same way.
template <typename View>
bool fitsQuickly(View view)
{
    using Char = std::remove_cv_t<std::remove_pointer_t<decltype(view.data())>>;
    const Char *s = view.data();
    const qsizetype n = view.size();
    const auto is = [](Char c, char ascii) { return c == Char(ascii); };
    int depth = 0;
    qsizetype i = 0;
    // Markup cut short is the parser's to report, with what it built before.
    const auto skipTo = [&](const char *end, qsizetype from) {
        const qsizetype at = find(view, end, from);
        return at < 0 ? n : at + qsizetype(qstrlen(end));
    };
    while ((i = find(view, "<", i)) >= 0 && i + 1 < n) {
        const Char next = s[i + 1];
        if (is(next, '/')) {
            if (--depth < 0)
                return false;
            i = skipTo(">", i + 2);
        } else if (is(next, '?')) {
            i = skipTo("?>", i + 2);
        } else if (is(next, '!')) {
            if (find(view.sliced(i).first(qMin<qsizetype>(4, n - i)), "<!--", 0) == 0)
                i = skipTo("-->", i + 4);
            else if (find(view.sliced(i).first(qMin<qsizetype>(9, n - i)), "<![CDATA[", 0) == 0)
                i = skipTo("]]>", i + 9);
            else
                return false;
        } else {
            Char quote = Char(0);
            qsizetype k = i + 1;
            for (; k < n; ++k) {
                const Char c = s[k];
                if (quote != Char(0)) {
                    if (c == quote)
                        quote = Char(0);
                } else if (is(c, '"') || is(c, '\'')) {
                    quote = c;
                } else if (is(c, '>')) {
                    break;
                }
            }
            if (k >= n)
                return true;
            // An empty element counts too: the reader enters and leaves it.
            if (depth + 1 > maxDepth)
                return false;
            if (!is(s[k - 1], '/'))
                ++depth;
            i = k + 1;
        }
    }
    return true;
}

QStringView viewOf(const QString &text)
{
    return text;
}

QByteArrayView viewOf(const QByteArray &text)
{
    return text;
}

template <typename Text>
bool parseText(QDomDocument &document, const Text &text, FhXmlReadError *error)
{
    if (!fitsQuickly(viewOf(text)) && !checkShape(text, error))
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

} // namespace

bool parse(QDomDocument &document, const QString &text, FhXmlReadError *error)
{
    return parseText(document, text, error);
}

bool parse(QDomDocument &document, const QByteArray &text, FhXmlReadError *error)
{
    return parseText(document, text, error);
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
