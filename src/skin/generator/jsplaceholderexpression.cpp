#include "jsplaceholderexpression.h"

JsPlaceholderExpression::JsPlaceholderExpression(const QString &text)
    : source(text), expression(text), translationFormat(text)
{
}

void JsPlaceholderExpression::addUpdateEvent(int eventId)
{
    if (!updateEvents.contains(eventId))
        updateEvents.append(eventId);
}

void JsPlaceholderExpression::simplify()
{
    if (expression.startsWith(QLatin1String("\"\"+")))
        expression.remove(0, 3);
    if (expression.startsWith(QLatin1String("''+")))
        expression.remove(0, 3);
    if (expression.endsWith(QLatin1String("+''")))
        expression.chop(3);
    if (expression.endsWith(QLatin1String("+\"\"")))
        expression.chop(3);
}

// Position of the first marker "%n" that is not the start of a longer number.
static qsizetype markerPosition(const QString &format, int n)
{
    const QString marker = QLatin1Char('%') + QString::number(n);
    for (qsizetype at = format.indexOf(marker); at >= 0; at = format.indexOf(marker, at + 1)) {
        const qsizetype next = at + marker.size();
        if (next >= format.size() || !format.at(next).isDigit())
            return at;
    }
    return -1;
}

// Every whole marker "%a" becomes "%b" and every "%b" becomes "%a".
static QString swapMarkers(const QString &format, int a, int b)
{
    QString out;
    out.reserve(format.size());
    for (qsizetype i = 0; i < format.size();) {
        if (format.at(i) == QLatin1Char('%')) {
            qsizetype j = i + 1;
            while (j < format.size() && format.at(j).isDigit())
                ++j;
            if (j > i + 1) {
                const int n = format.mid(i + 1, j - i - 1).toInt();
                out += QLatin1Char('%') + QString::number(n == a ? b : n == b ? a : n);
                i = j;
                continue;
            }
        }
        out += format.at(i);
        ++i;
    }
    return out;
}

void replacePlaceholder(JsPlaceholderExpression &record, const QString &code, const QString &js, bool splice)
{
    // An empty code would match every "$": nothing to replace.
    if (code.isEmpty())
        return;
    const QString before = record.expression;
    QString spliced = js;
    if (splice)
        spliced = record.singleQuoted ? QStringLiteral("'+") + js + QStringLiteral("+'") : QStringLiteral("\"+") + js + QStringLiteral("+\"");
    const QString bracketed = QStringLiteral("$(") + code + QLatin1Char(')');
    const QString shortForm = QLatin1Char('$') + code;
    record.expression.replace(bracketed, spliced);
    record.expression.replace(shortForm, spliced);
    if (record.expression == before)
        return;
    const int n = int(record.parameters.size());
    const QString marker = QLatin1Char('%') + QString::number(n + 1);
    record.translationFormat.replace(bracketed, marker);
    record.translationFormat.replace(shortForm, marker);
    record.parameters.append(js);
    int h = n + 1;
    for (int k = n; k >= 1; --k) {
        const qsizetype ph = markerPosition(record.translationFormat, h);
        const qsizetype pk = markerPosition(record.translationFormat, k);
        if (ph >= 0 && (pk < 0 || ph < pk)) {
            record.parameters.swapItemsAt(h - 1, k - 1);
            record.translationFormat = swapMarkers(record.translationFormat, h, k);
            h = k;
        }
    }
}

void replaceTrackedPlaceholder(JsPlaceholderExpression &record, const QString &code, const QString &js, int event)
{
    const QString before = record.expression;
    replacePlaceholder(record, code, js, true);
    if (record.expression != before)
        record.addUpdateEvent(event);
}

void replacePrecisionPlaceholders(JsPlaceholderExpression &record, const QString &codePattern, const QString &jsPattern)
{
    for (int d = 0; d <= 9; ++d) {
        const QString digit = QString::number(d);
        replacePlaceholder(record, QString(codePattern).replace(QLatin1Char('%'), digit),
                           QString(jsPattern).replace(QLatin1Char('%'), digit), true);
    }
}

void replaceTrackedPrecisionPlaceholders(JsPlaceholderExpression &record, const QString &codePattern, const QString &jsPattern,
                                         int event)
{
    const QString before = record.expression;
    replacePrecisionPlaceholders(record, codePattern, jsPattern);
    if (record.expression != before)
        record.addUpdateEvent(event);
}
