// The colour scan and rewrite of SVG documents: presentation attributes,
// style attributes and "text/css" style sheets.

#include "fhskincolors.h"

#include "fhskincolorkinds.h"
#include "fhskincolorsvg.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

using FhSkinColorKinds::normalized;

namespace {

// Ties an entry kind to the property that holds its colour and the one that holds its opacity. The
// order of svgKinds matters: processSvgNode uses the index for its parallel arrays, takes 0 as
// fill and 1 as stroke, and reads the first sheetKinds rows from style sheets.
struct SvgKind {
    int kind;
    QLatin1StringView color;
    QLatin1StringView opacity;
};

// Fill, stroke and stop colour are also read from style sheets (the first three).
const SvgKind svgKinds[5] = {
    {30, QLatin1StringView("fill"), QLatin1StringView("fill-opacity")},
    {31, QLatin1StringView("stroke"), QLatin1StringView("stroke-opacity")},
    {32, QLatin1StringView("stop-color"), QLatin1StringView("stop-opacity")},
    {33, QLatin1StringView("flood-color"), QLatin1StringView("flood-opacity")},
    {34, QLatin1StringView("lighting-color"), QLatin1StringView("lighting-opacity")},
};
constexpr int sheetKinds = 3;

// Of the tags, these alone can be given the implied black fill in processSvgNode.
bool isShape(const QString &tag)
{
    return tag == QLatin1String("path") || tag == QLatin1String("rect") || tag == QLatin1String("circle")
        || tag == QLatin1String("ellipse") || tag == QLatin1String("polygon");
}

// Replaces the colour's alpha instead of multiplying it: 0.5 becomes qRound(127.5), that is 128.
QColor withAlpha(QColor color, double fraction)
{
    color.setAlpha(qRound(qBound(0.0, fraction, 1.0) * 255));
    return color;
}

} // namespace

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
    // The longest prefix is tried first because "#ff0000" also begins with the valid colour
    // "#ff0". For " #ff0000;x" the text shrinks to "#ff0000", giving offset 1 and length 7.
    for (qsizetype len = trimmed.size(); len > 0; --len) {
        const QColor c = QColor::fromString(trimmed.left(len));
        if (c.isValid()) {
            if (offset)
                *offset = int(start);
            if (length)
                *length = int(len);
            return normalized(c);
        }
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
    // "150%" becomes 1.5 and is then limited to 1.
    double v = m.captured(1).toDouble();
    if (!m.captured(2).isEmpty())
        v /= 100.0;
    if (value)
        *value = qBound(0.0, v, 1.0);
    if (offset)
        *offset = int(m.capturedStart(1));
    // The length runs to the end of the whole match so that a "%" is replaced along with its
    // number; left behind, it would turn a written 0.5 into 0.5%.
    if (length)
        *length = int(m.capturedEnd(0) - m.capturedStart(1));
    return true;
}

int findDeclaration(const QString &style, const QString &name, int from, int to, int *valueStart)
{
    qsizetype i = style.indexOf(name, from, Qt::CaseInsensitive);
    while (i >= 0 && i < to) {
        // The character before keeps a name from matching inside a longer one, and the ':' after
        // it keeps "fill" from matching "fill-opacity". In "fill-opacity:.5;fill:#ff0000" the hit
        // at 0 is passed over, and the result is 16 with valueStart 21.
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

// Only the first declaration of the name is changed. Setting fill to #00ff00 in
// "fill:red;stroke:blue" gives "fill:#00ff00;stroke:blue".
void setCssDeclaration(QString &style, const QString &name, const QString &value)
{
    int valueStart = 0;
    if (findDeclaration(style, name, 0, int(style.size()), &valueStart) < 0) {
        style += QStringLiteral("; ") + name + QLatin1Char(':') + value;
        return;
    }
    qsizetype end = style.indexOf(QLatin1Char(';'), valueStart);
    if (end < 0)
        end = style.size();
    style.replace(valueStart, end - valueStart, value);
}

// The alpha is left out here and has to be written separately through opacityText.
QString colorText(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

// Six digits are enough to get the same alpha back: 128 is written as 0.501961, which withAlpha
// rounds to 128 again.
QString opacityText(const QColor &color)
{
    return QString::number(color.alpha() / 255.0, 'g', 6);
}

} // namespace FhSkinColorSvg

using namespace FhSkinColorSvg;

void FhSkinColors::processSvgDocument(QDomDocument &document, const SkinElementSPtr &element, bool apply)
{
    processSvgNode(document, document.documentElement(), element, apply, false);
}

// Collecting and applying share one walk, so a colour is recognised by the same rules, alpha
// included, in both passes. inheritedDefaultFill is true when an ancestor already set a paint,
// which rules out the implied black for shapes below.
void FhSkinColors::processSvgNode(QDomDocument &document, QDomNode node, const SkinElementSPtr &element, bool apply,
                                  bool inheritedDefaultFill)
{
    if (!node.isElement() || !element)
        return;
    QDomElement el = node.toElement();

    // The colour the entries of one kind write over `found`; false when none does.
    auto target = [&](int kind, const QColor &found, QColor *written) {
        bool any = false;
        // The loop does not stop at a match, so the last matching entry decides.
        for (auto it = colors.cbegin(); it != colors.cend(); ++it) {
            const FhSkinColor *f = it.value();
            if (f->kind != kind || !entryConcerns(f, *element))
                continue;
            // Outside exposedOnly mode an unchanged entry writes nothing, which leaves the SVG
            // text as it was; in that mode it is written even when the colour is the same.
            if (!exposedOnly && normalized(f->newColor) == f->foundColor)
                continue;
            if (f->foundColor != found)
                continue;
            *written = normalized(f->newColor);
            any = true;
        }
        return any;
    };

    // Starts from the inherited value and is only ever switched on, so a paint set higher up holds
    // for the whole subtree.
    bool passOn = inheritedDefaultFill;
    if (el.tagName() == QLatin1String("style") && el.hasAttribute(QStringLiteral("type"))
        && el.attribute(QStringLiteral("type")) == QLatin1String("text/css")) {
        // Text and CDATA pieces are joined so that all positions below refer to one string.
        QString text;
        for (QDomNode child = el.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isText() || child.isCDATASection())
                text += child.nodeValue();
        }
        struct Edit {
            int pos;
            int len;
            QString text;
        };
        // Positions refer to the unchanged text, so edits are gathered first and applied from the
        // back: a replacement of another length then shifts nothing that is still to be edited.
        QList<Edit> edits;
        qsizetype from = 0;
        while (true) {
            const qsizetype open = text.indexOf(QLatin1Char('{'), from);
            const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('}'), open);
            if (open < 0 || close < 0)
                break;
            for (int k = 0; k < sheetKinds; ++k) {
                const SvgKind &sk = svgKinds[k];
                int valueStart = 0;
                if (findDeclaration(text, sk.color, int(open), int(close), &valueStart) < 0)
                    continue;
                int offset = 0;
                int length = 0;
                // Twenty characters are cut out without looking for the end of the value;
                // parseColorPrefix drops what follows the colour.
                QColor found = parseColorPrefix(text.mid(valueStart, 20), &offset, &length);
                if (!found.isValid())
                    continue;
                // Taken before the opacity search, which reuses valueStart and offset.
                const int colorPos = valueStart + offset;
                int opacityPos = -1;
                int opacityLen = 0;
                if (findDeclaration(text, sk.opacity, int(open), int(close), &valueStart) >= 0) {
                    double a = 1;
                    if (parseOpacity(text.mid(valueStart, close - valueStart), &a, &offset, &opacityLen)) {
                        // The opacity is part of the colour that entries are matched by: #ff0000
                        // with fill-opacity 0.5 is looked up with alpha 128, not as opaque red.
                        found = withAlpha(found, a);
                        opacityPos = valueStart + offset;
                    }
                }
                if (!apply) {
                    addColor(new FhSkinColor(sk.kind, found));
                    continue;
                }
                QColor written;
                if (!target(sk.kind, found, &written))
                    continue;
                edits.append({colorPos, length, colorText(written)});
                // An opacity already present is overwritten even by 1, or the old transparency
                // would stay. A missing one is added only for a translucent colour, right behind
                // the colour's own declaration.
                if (opacityPos >= 0) {
                    edits.append({opacityPos, opacityLen, opacityText(written)});
                } else if (written.alpha() < 255) {
                    const qsizetype semi = text.indexOf(QLatin1Char(';'), colorPos + length);
                    if (semi >= 0 && semi < close)
                        edits.append({int(semi + 1), 0, sk.opacity + QLatin1Char(':') + opacityText(written) + QLatin1Char(';')});
                    else // the last declaration of its block, without ';'
                        edits.append({colorPos + length, 0, QLatin1Char(';') + sk.opacity + QLatin1Char(':') + opacityText(written)});
                }
            }
            from = close + 1;
        }
        if (!edits.isEmpty()) {
            std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.pos > b.pos; });
            QString rewritten = text;
            for (const Edit &e : std::as_const(edits))
                rewritten.replace(e.pos, e.len, e.text);
            // Only a changed sheet is replaced, so an untouched one keeps its CDATA section.
            while (el.hasChildNodes())
                el.removeChild(el.firstChild());
            el.appendChild(document.createTextNode(rewritten));
        }
    } else {
        const QString tag = el.tagName();
        const bool svgRoot = tag == QLatin1String("svg");
        bool hasClass = false;
        bool colorFound = false;
        bool fromStyle = false;
        bool fillSet = false;
        bool noted[5] = {};
        bool colorFromStyle[5] = {};
        QColor color[5];
        std::optional<double> styleOpacity[5];
        std::optional<double> attributeOpacity[5];

        // The style attribute first: its declarations win over presentation
        // attributes, whatever order the DOM keeps the attributes in.
        QDomAttr style = el.attributeNode(QStringLiteral("style"));
        const bool hasStyle = !style.isNull();
        if (hasStyle) {
            const QString s = style.value();
            for (int k = 0; k < 5; ++k) {
                int valueStart = 0;
                if (findDeclaration(s, svgKinds[k].color, 0, int(s.size()), &valueStart) >= 0) {
                    // Noted before the value is parsed, so "fill:none" counts as a set fill too.
                    if (k == 0)
                        fillSet = true;
                    const QColor c = parseColorPrefix(s.mid(valueStart, 20));
                    if (c.isValid()) {
                        color[k] = c;
                        noted[k] = colorFromStyle[k] = true;
                        colorFound = fromStyle = true;
                    }
                }
                // Kept apart from the colour because the colour itself may come from a
                // presentation attribute.
                if (findDeclaration(s, svgKinds[k].opacity, 0, int(s.size()), &valueStart) >= 0) {
                    double a = 1;
                    if (parseOpacity(s.mid(valueStart), &a))
                        styleOpacity[k] = a;
                }
            }
        }
        const QDomNamedNodeMap attributes = el.attributes();
        for (int i = 0; i < attributes.length(); ++i) {
            const QDomAttr a = attributes.item(i).toAttr();
            const QString name = a.name();
            // A class may get its colour from a style sheet, so such a shape is not assumed to be
            // black.
            if (name == QLatin1String("class")) {
                hasClass = true;
                continue;
            }
            for (int k = 0; k < 5; ++k) {
                if (name == svgKinds[k].color) {
                    if (k <= 1) {
                        // Any paint, "none" and references included, is a set
                        // paint: shapes below do not fall back to black.
                        if (k == 0)
                            fillSet = true;
                        if (svgRoot)
                            passOn = true;
                    }
                    if (colorFromStyle[k])
                        break;
                    // url(...), currentColor, inherit and "none" name no colour
                    // of their own: neither collected nor overwritten.
                    const QColor c = QColor::fromString(a.value().trimmed());
                    if (!c.isValid())
                        break;
                    color[k] = normalized(c);
                    noted[k] = colorFound = true;
                    break;
                }
                if (name == svgKinds[k].opacity) {
                    double v = 1;
                    if (parseOpacity(a.value(), &v))
                        attributeOpacity[k] = v;
                    break;
                }
            }
        }
        // A fill set here is inherited: shapes below have no default black.
        if (fillSet)
            passOn = true;
        // Opacity is merged after all attributes are read, since it may come before its colour.
        // The style's value wins over the attribute's; with neither, the colour keeps the alpha it
        // was parsed with.
        for (int k = 0; k < 5; ++k) {
            if (!noted[k])
                continue;
            if (styleOpacity[k])
                color[k] = withAlpha(color[k], *styleOpacity[k]);
            else if (attributeOpacity[k])
                color[k] = withAlpha(color[k], *attributeOpacity[k]);
        }
        const bool shape = isShape(tag);
        // SVG paints a shape black when no fill is given, so that black is treated as a colour of
        // its own. A path with nothing but fill-opacity 0.5 yields black with alpha 128. Any
        // colour found on the shape, a stroke included, rules this out.
        if (shape && !colorFound && !hasClass && !hasStyle && !inheritedDefaultFill && !fillSet) {
            color[0] = attributeOpacity[0] ? withAlpha(QColor(0, 0, 0), *attributeOpacity[0]) : QColor(0, 0, 0);
            noted[0] = true;
        }
        for (int k = 0; k < 5; ++k) {
            if (!noted[k])
                continue;
            if (!apply) {
                addColor(new FhSkinColor(svgKinds[k].kind, color[k]));
                continue;
            }
            QColor written;
            if (!target(svgKinds[k].kind, color[k], &written))
                continue;
            // Decided per element: once one colour came from the style attribute, all kinds are
            // written there, where they win over presentation attributes.
            if (fromStyle) {
                // Read again for each kind, so that the declarations written for the previous kind
                // are kept.
                QString s = style.value();
                setCssDeclaration(s, svgKinds[k].color, colorText(written));
                setCssDeclaration(s, svgKinds[k].opacity, opacityText(written));
                style.setValue(s);
            } else {
                el.setAttribute(svgKinds[k].color, colorText(written));
                el.setAttribute(svgKinds[k].opacity, opacityText(written));
            }
        }
    }

    // Text nodes, a rewritten sheet's among them, return at once from the isElement check. passOn
    // reaches the children but not the siblings.
    for (int i = 0; i < el.childNodes().count(); ++i)
        processSvgNode(document, el.childNodes().at(i), element, apply, passOn);
}
