/*
 * Finds, reads and replaces single values in style text without parsing it as CSS. findDeclaration
 * gives the position after a ':'; parseColorPrefix and parseOpacity read the value from there and
 * report offset and length relative to the text they were handed, so a caller adds its own start
 * before editing. setCssDeclaration uses the same search, and colorText and opacityText split one
 * colour into the two values to write. Nothing is kept between calls but the compiled number
 * pattern.
 */
#include "fhskincolorsvg.h"

#include "fhskincolorkinds.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

using FhSkinColorKinds::normalized;
using namespace FhSkinColorSvg;

// The colour scan and rewrite of SVG documents: presentation attributes,
// style attributes and "text/css" style sheets.

namespace FhSkinColorSvg {

QColor parseColorPrefix(const QString &text, int *offset, int *length)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    qsizetype end = text.size();
    while (end > start && text.at(end - 1).isSpace())
        --end;
    const QStringView trimmed = QStringView(text).mid(start, end - start);
    for (qsizetype len = trimmed.size(); len > 0; --len) {
        const QColor c = QColor::fromString(trimmed.left(len));
        if (c.isValid()) {
            if (offset)
                *offset = int(start);
            if (length)
                *length = int(len);
            return normalized(c);
        }
        // The check follows the attempt, so a trimmed text of three characters such as "red" is
        // still tried once.
        if (len <= 4)
            break;
    }
    return QColor();
}

bool parseOpacity(const QString &text, double *value, int *offset, int *length)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)(%?)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return false;
    double v = m.captured(1).toDouble();
    if (!m.captured(2).isEmpty())
        v /= 100.0;
    // The outputs are written only after a match; on false a caller's default value stays.
    if (value)
        *value = qBound(0.0, v, 1.0);
    if (offset)
        *offset = int(m.capturedStart(1));
    if (length)
        *length = int(m.capturedEnd(0) - m.capturedStart(1));
    return true;
}

int findDeclaration(const QString &style, const QString &name, int from, int to, int *valueStart)
{
    qsizetype i = style.indexOf(name, from, Qt::CaseInsensitive);
    while (i >= 0 && i < to) {
        const bool atStart = i == 0 || style.at(i - 1).isSpace() || style.at(i - 1) == QLatin1Char(';')
                          || style.at(i - 1) == QLatin1Char('{');
        qsizetype j = i + name.size();
        while (j < style.size() && style.at(j).isSpace())
            ++j;
        if (atStart && j < style.size() && j < to && style.at(j) == QLatin1Char(':')) {
            if (valueStart)
                *valueStart = int(j + 1);
            return int(i);
        }
        i = style.indexOf(name, i + 1, Qt::CaseInsensitive);
    }
    return -1;
}

void setCssDeclaration(QString &style, const QString &name, const QString &value)
{
    int valueStart = 0;
    if (findDeclaration(style, name, 0, int(style.size()), &valueStart) < 0) {
        style += QStringLiteral("; ") + name + QLatin1Char(':') + value;
        return;
    }
    // The value reaches to the next ';', which is kept, or to the end of the style when it is the
    // last declaration.
    qsizetype end = style.indexOf(QLatin1Char(';'), valueStart);
    if (end < 0)
        end = style.size();
    style.replace(valueStart, end - valueStart, value);
}

QString colorText(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

QString opacityText(const QColor &color)
{
    return QString::number(color.alpha() / 255.0, 'g', 6);
}

} // namespace FhSkinColorSvg
