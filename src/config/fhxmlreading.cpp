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

} // namespace

bool parse(QDomDocument &document, const QString &text, FhXmlReadError *error)
{
    if (!checkShape(text, error))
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
