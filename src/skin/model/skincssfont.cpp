/*
 * Works out the canvas font of a text element from CSS. A style string is cut into declarations,
 * and these are applied one after another to a single QFont that is passed along by reference, so
 * a later declaration overrides an earlier one and relative sizes build on what came before.
 * textFont runs the whole chain: defaults, the skin's style sheet, the element's own settings,
 * then its two inline styles.
 */
#include "skincssfont.h"

#include "skin.h"
#include "skinelementtext.h"
#include "skinvocabulary.h"

#include <QRegularExpression>
#include <QStringList>

namespace SkinCssFont {

namespace {

// The parts of `text` between `separator`s that stand outside quotes and
// brackets.
QStringList splitOutside(const QString &text, QChar separator)
{
    // Quotes and brackets stay in the parts: "url(a;b);x" split at ';' gives "url(a;b)" and "x".
    // There is at least one part, an empty one for empty text.
    QStringList parts;
    QString current;
    QChar quote;
    int depth = 0;
    for (const QChar c : text) {
        // Within quotes only the same quote character ends the run, so an apostrophe inside double
        // quotes, a bracket or a separator is ordinary text.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // Held at 0, since a stray ')' would otherwise make the depth negative and no later
            // separator would match.
            depth = qMax(0, depth - 1);
        } else if (c == separator && depth == 0) {
            parts << current;
            current.clear();
            continue;
        }
        current += c;
    }
    parts << current;
    return parts;
}

// CSS comments removed.
QString withoutComments(QString text)
{
    // The shortest match keeps the text between two comments; the option lets a comment span
    // lines.
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption);
    return text.remove(comment);
}

// Expects a lower-case name. "line-height" is kept for styleText, though apply sets nothing for
// it.
bool isFontProperty(const QString &property)
{
    static const QStringList names{QStringLiteral("font"),        QStringLiteral("font-family"), QStringLiteral("font-size"),
                                   QStringLiteral("font-style"),  QStringLiteral("font-weight"), QStringLiteral("line-height")};
    return names.contains(property);
}

QString bareValue(QString value)
{
    // Trimmed again after the cut, so "bold !important" becomes "bold". The priority itself is
    // dropped; order alone decides.
    value = value.trimmed();
    if (value.endsWith(QLatin1String("!important"), Qt::CaseInsensitive))
        value.chop(10);
    return value.trimmed();
}

// A length in pixels for a text whose size is `current` pixels; 0 when the
// value is none the canvas can draw (keywords, "inherit").
double pixels(const QString &value, double current)
{
    // The unit is required and no sign is accepted, so "14", "0" and "-2px" all give 0. "12pt"
    // gives 16.
    static const QRegularExpression length(QStringLiteral("^([0-9]*\\.?[0-9]+)(px|pt|em|rem|%)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = length.match(value.trimmed());
    if (!m.hasMatch())
        return 0;
    const double v = m.captured(1).toDouble();
    const QString unit = m.captured(2).toLower();
    if (unit == QLatin1String("px"))
        return v;
    if (unit == QLatin1String("pt"))
        return v * 4.0 / 3.0;
    if (unit == QLatin1String("%"))
        return current * v / 100.0;
    if (unit == QLatin1String("rem"))
        return v * 16.0; // a page's root size
    // Only em is left: 1.5em at 14 pixels is 21.
    return current * v;
}

void applyFamilies(QFont &font, const QString &value)
{
    QStringList families;
    for (QString family : splitOutside(value, QLatin1Char(','))) {
        family = family.trimmed();
        if (family.size() >= 2 && (family.front() == QLatin1Char('"') || family.front() == QLatin1Char('\''))
            && family.back() == family.front())
            family = family.mid(1, family.size() - 2);
        const QString generic = family.toLower();
        // One such word anywhere drops the whole list, and the font keeps its families.
        if (generic == QLatin1String("inherit") || generic == QLatin1String("initial"))
            return;
        if (generic == QLatin1String("serif"))
            font.setStyleHint(QFont::Serif);
        else if (generic == QLatin1String("sans-serif"))
            font.setStyleHint(QFont::SansSerif);
        else if (generic == QLatin1String("monospace"))
            font.setStyleHint(QFont::TypeWriter);
        // The generic names are families to the font matcher too.
        if (!family.isEmpty())
            families << family;
    }
    if (!families.isEmpty())
        font.setFamilies(families);
}

void applySize(QFont &font, const QString &value)
{
    // pixelSize() is -1 for a font sized in points, which is then converted at 4/3 pixels per
    // point. Relative sizes compound: 14, then 150%, then 2em gives 42.
    const double size = pixels(value, font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 4.0 / 3.0);
    // Rejects the 0 of an unreadable value as well as sizes below one pixel; others round to the
    // nearest, 13.6 to 14.
    if (size >= 1)
        font.setPixelSize(int(size + 0.5));
}

void applyStyle(QFont &font, const QString &value)
{
    const QString v = value.toLower();
    if (v == QLatin1String("italic") || v.startsWith(QLatin1String("oblique")))
        font.setItalic(true);
    else if (v == QLatin1String("normal"))
        font.setItalic(false);
}

void applyWeight(QFont &font, const QString &value)
{
    const int w = weight(value);
    if (w > 0)
        font.setWeight(QFont::Weight(w));
}

// "font: [style] [weight] size[/line-height] family": the shorthand sets
// style and weight back to normal unless it names them.
void applyShorthand(QFont &font, const QString &value)
{
    // "italic bold 12px/1.5 Arial" gives four tokens with the size at index 2. A quoted family
    // stays one token.
    const QStringList tokens = splitOutside(value.simplified(), QLatin1Char(' '));
    int sizeAt = -1;
    for (int i = 0; i < tokens.size(); ++i) {
        const QString size = tokens.at(i).section(QLatin1Char('/'), 0, 0);
        if (pixels(size, 16) > 0) {
            sizeAt = i;
            break;
        }
    }
    if (sizeAt < 0)
        return; // a system font keyword or no size: nothing the canvas knows
    font.setItalic(false);
    font.setWeight(QFont::Normal);
    // Each word goes to both setters, which ignore what they do not know.
    for (int i = 0; i < sizeAt; ++i) {
        applyStyle(font, tokens.at(i));
        applyWeight(font, tokens.at(i));
    }
    applySize(font, tokens.at(sizeAt).section(QLatin1Char('/'), 0, 0));
    // Joined again with spaces, so an unquoted family of several words is whole before the split
    // at commas.
    applyFamilies(font, tokens.mid(sizeAt + 1).join(QLatin1Char(' ')));
}

} // namespace

// Order and duplicates are kept, so the last one wins in apply. Parts without a colon or value are
// skipped.
QList<Declaration> fontDeclarations(const QString &style)
{
    QList<Declaration> found;
    for (const QString &part : splitOutside(withoutComments(style), QLatin1Char(';'))) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString property = part.left(colon).trimmed().toLower();
        const QString value = part.mid(colon + 1).trimmed();
        if (isFontProperty(property) && !value.isEmpty())
            found.append({property, value});
    }
    return found;
}

QString styleText(const QList<Declaration> &declarations)
{
    QString text;
    for (const Declaration &d : declarations)
        text += d.property + QStringLiteral(": ") + d.value + QLatin1Char(';');
    return text;
}

// Joins the blocks of every rule whose selector list has exactly this selector, in sheet order;
// ".fhskin p" does not match ".fhskin".
QString ruleStyle(const QString &sheet, const QString &selector)
{
    QString style;
    const QString text = withoutComments(sheet);
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('}'), open);
        if (close < 0)
            break;
        const QString selectors = text.mid(from, open - from);
        for (const QString &one : selectors.split(QLatin1Char(','))) {
            if (one.simplified() == selector) {
                // The added ';' parts this block from the next when its last declaration has none.
                style += text.mid(open + 1, close - open - 1) + QLatin1Char(';');
                break;
            }
        }
        from = close + 1;
    }
    return style;
}

// Reduces CSS weights to four steps, with "lighter" and "bolder" taken as fixed values. Unknown
// words give -1, which applyWeight ignores.
int weight(const QString &value)
{
    const QString v = bareValue(value).toLower();
    if (v == QLatin1String("lighter") || v == QLatin1String("100") || v == QLatin1String("200"))
        return 100;
    if (v == QLatin1String("normal") || v == QLatin1String("300") || v == QLatin1String("400") || v == QLatin1String("500"))
        return 400;
    if (v == QLatin1String("bold") || v == QLatin1String("600") || v == QLatin1String("700"))
        return 700;
    if (v == QLatin1String("bolder") || v == QLatin1String("800") || v == QLatin1String("900"))
        return 900;
    return -1;
}

void apply(QFont &font, const QList<Declaration> &declarations)
{
    for (const Declaration &d : declarations) {
        const QString value = bareValue(d.value);
        if (d.property == QLatin1String("font"))
            applyShorthand(font, value);
        else if (d.property == QLatin1String("font-family"))
            applyFamilies(font, value);
        else if (d.property == QLatin1String("font-size"))
            applySize(font, value);
        else if (d.property == QLatin1String("font-style"))
            applyStyle(font, value);
        else if (d.property == QLatin1String("font-weight"))
            applyWeight(font, value);
    }
}

QFont textFont(const SkinElementText &text)
{
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(14);
    if (const SkinSPtr skin = text.skinPointer())
        apply(font, fontDeclarations(ruleStyle(skin->embeddedStylesheet, QStringLiteral(".fhskin"))));
    // With defaultFont set, size and weight stay as the style sheet left them.
    if (!text.defaultFont) {
        font.setPixelSize(qMax(1, text.fontSize));
        applyWeight(font, SkinVocabulary::keyword(SkinEnum::FontWeight, text.fontWeight));
    }
    apply(font, fontDeclarations(text.cssStyles));
    // Applied last, so it wins over cssStyles, and its em sizes are relative to the result of
    // those.
    apply(font, fontDeclarations(text.cssStylesInner));
    return font;
}

} // namespace SkinCssFont
