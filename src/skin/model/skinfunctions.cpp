#include "skinfunctions.h"

#include "fhasker.h"
#include "fhinputfile.h"
#include "fhsettingkeys.h"
#include "fhsystem.h"
#include "hlvconfigskinelement.h"
#include "hlvpanoramaprojectfile.h"
#include "skin.h"
#include "skinelementabstractrectangle.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogicexpression.h"
#include "skinfiletexts.h"
#include "skingeometryhelpers.h"
#include "skintreewalk.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <functional>

using namespace SkinXmlIo;
using namespace SkinGeometry;

// Walks, look-ups and changes of the element tree; element naming for the
// skin file and generated scripts; scope and tree-row queries; code element
// headers, cloner tag entries and the skin folders.

QString fileBaseNameFromId(const QString &text)
{
    QString name;
    for (QChar c : text) {
        if (c == QLatin1Char(' '))
            c = QLatin1Char('_');
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || u == u'_' || (u >= u'a' && u <= u'z'))
            name.append(c);
    }
    if (name.isEmpty())
        name = QStringLiteral("_");
    if (name.front().isDigit())
        name.prepend(QLatin1Char('_'));
    while (name.contains(QLatin1StringView("__")))
        name.replace(QLatin1StringView("__"), QLatin1StringView("_"));
    return name;
}

void splitCodeHeader(const QString &code, QString &header, QString &body)
{
    QString s = code.mid(3);
    // Nested comments are dropped; the text right after one is kept, so a
    // quote or brace of the declaration that follows it survives.
    for (qsizetype open = s.indexOf(QLatin1StringView("/*")); open >= 0; open = s.indexOf(QLatin1StringView("/*"))) {
        const qsizetype close = s.indexOf(QLatin1StringView("*/"), open + 2);
        if (close < 0)
            return;
        s.remove(open, close + 2 - open);
    }
    const qsizetype end = s.indexOf(QLatin1StringView("*/"));
    if (end < 0)
        return;
    header = s.left(end);
    body = s.mid(end + 2);
}

QString extractCodeStyle(const QString &code)
{
    if (!code.startsWith(QLatin1StringView("/*!")))
        return QString();
    QString header;
    QString body;
    splitCodeHeader(code, header, body);
    const QLatin1StringView open("<style>");
    const qsizetype start = header.indexOf(open);
    if (start < 0)
        return QString();
    const qsizetype from = start + open.size();
    const qsizetype end = header.indexOf(QLatin1StringView("</style>"), from);
    return end < 0 ? header.mid(from) : header.mid(from, end - from);
}

QString clonerTagEntryTag(const QString &entry)
{
    return entry.section(QLatin1Char('|'), 0, 0);
}

QString clonerTagEntryTitle(const QString &entry)
{
    if (!entry.contains(QLatin1Char('|')))
        return entry;
    return entry.section(QLatin1Char('|'), 1, 1);
}

QString clonerTagEntryDescription(const QString &entry)
{
    if (entry.count(QLatin1Char('|')) < 2)
        return QString();
    return entry.section(QLatin1Char('|'), 2);
}

namespace {

QDir settingOrFallback(const QString &key, const char *fallbackFolder)
{
    return settingOrVendorDataFolder(key, QLatin1StringView(fallbackFolder));
}

} // namespace

QDir skinComponentsDir()
{
    return settingOrFallback(FhSettingKeys::general::skin_componentsdir.name, SkinFileTexts::componentsFolder);
}

QDir skinDir(bool vr)
{
    // The project's resolution of bare skin names reads the same folders.
    return projectSkinDir(vr);
}

// Skin XML of elements: the common and resizable layers, the element
// factory, and the kinds without boxes or pictures (hotspot templates,
// markers, containers, cloners, timers, videos, code).

int elementKindOfNode(HlvConfigSkinElement *node)
{
    return readKeyword(node, "type", SkinEnum::ElementKind, "none", 0);
}

void writeElementKind(HlvConfigSkinElement *node, int kind)
{
    writeKeyword(node, "type", SkinEnum::ElementKind, kind);
}

// Element geometry: anchors, units, pixel positions and sizes, borders, the
// rectangles the editor draws, hit tests and picking, scroll-area content
// size, and the conversion of positions written by skins before version 3.

void migrateLegacyGeometry(SkinElementSPtr element, bool convertPosition)
{
    if (!element)
        return;
    SkinElement *e = element.data();
    if (convertPosition) {
        e->setLegacyX(float(e->rawX()));
        e->setLegacyY(float(e->rawY()));
    }
    // Old sizes included the left and top border.
    auto *box = dynamic_cast<SkinElementAbstractRectangle *>(e);
    if (box) {
        if (box->widthUnit == SkinUnit::Pixels && box->pixelWidth() - box->borderLeft() > 5)
            box->width = box->pixelWidth() - float(box->borderLeft());
        if (box->heightUnit == SkinUnit::Pixels && box->pixelHeight() - box->borderTop() > 5)
            box->height = box->pixelHeight() - float(box->borderTop());
    }
    const double wp = e->parentPixelWidth();
    const double hp = e->parentPixelHeight();
    const bool xPercent = e->xUnit() == SkinUnit::Percent;
    const bool yPercent = e->yUnit() == SkinUnit::Percent;
    for (const SkinElementLogicBlockSPtr &block : std::as_const(e->logicBlocks)) {
        if (block->logicProperty == SkinLogicProperty::Position) {
            for (const SkinElementLogicExpressionSPtr &expression : std::as_const(block->expressions)) {
                const qsizetype slash = expression->newValue.indexOf(QLatin1Char('/'));
                if (slash < 0)
                    continue; // no second part: nothing to convert
                double a = expression->newValue.left(slash).toDouble();
                double b = expression->newValue.mid(slash + 1).toDouble();
                if (xPercent)
                    a *= wp / 100;
                if (yPercent)
                    b *= hp / 100;
                const double ox = e->anchorOriginX();
                const double oy = e->anchorOriginY();
                const double w = e->pixelWidth();
                const double h = e->pixelHeight();
                switch (column(e->anchor)) {
                case 1: a = a - ox + w * 0.5; break;
                case 2: a = ox - a - w; break;
                default: a = a - ox; break;
                }
                switch (row(e->anchor)) {
                case 1: b = b - oy + h * 0.5; break;
                case 2: b = oy - b - h; break;
                default: b = b - oy; break;
                }
                if (xPercent)
                    a = a / wp * 100;
                if (yPercent)
                    b = b / hp * 100;
                expression->newValue = QStringLiteral("%1/%2").arg(SkinXmlIo::shortestNumber(a),
                                                                    SkinXmlIo::shortestNumber(b));
            }
        } else if (block->logicProperty == SkinLogicProperty::Size && box && box->borderWidthAll() >= 1) {
            const int border = box->borderWidthAll();
            for (const SkinElementLogicExpressionSPtr &expression : std::as_const(block->expressions)) {
                const qsizetype slash = expression->newValue.indexOf(QLatin1Char('/'));
                if (slash < 0)
                    continue;
                const int a = expression->newValue.left(slash).trimmed().toInt();
                const int b = expression->newValue.mid(slash + 1).trimmed().toInt();
                expression->newValue = QStringLiteral("%1/%2").arg(a - border).arg(b - border);
            }
        }
    }
}

// Pictures of skin elements: the image record (decoding, format detection,
// encoding), node image previews rendered by the project, the rasterising
// of vector images, and the image formats a skin accepts and keeps.

QStringList skinImageFormats()
{
    return {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
            QStringLiteral("webp"), QStringLiteral("tif"), QStringLiteral("tiff")};
}

QStringList skinImagePassThroughFormats()
{
    return {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("gif"), QStringLiteral("webp")};
}

QImage renderSvgImage(const QByteArray &svgData, const QSize &size)
{
    if (svgData.isNull())
        return QImage();
    QSvgRenderer renderer(svgData);
    QSize target = size;
    if (target.width() <= 0 || target.height() <= 0) {
        const QSizeF natural = renderer.defaultSize();
        target = QSize(qRound(natural.width() * 2), qRound(natural.height() * 2));
    }
    if (target.width() > 1024 || target.height() > 1024)
        target = target.scaled(1024, 1024, Qt::KeepAspectRatio);
    if (target.isEmpty())
        return QImage();
    QImage image(target, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRect viewBox = renderer.viewBox();
    // A drawing without extent has no aspect to keep: it stays transparent.
    if (viewBox.width() <= 0 || viewBox.height() <= 0)
        return image;
    const double targetRatio = double(target.width()) / target.height();
    const double boxRatio = double(viewBox.width()) / viewBox.height();
    QRect into(QPoint(0, 0), target);
    if (!qFuzzyCompare(targetRatio, boxRatio)) {
        if (boxRatio < targetRatio)
            into.setSize(QSize(int(target.height() * boxRatio), target.height()));
        else
            into.setSize(QSize(target.width(), int(target.width() / boxRatio)));
        into.moveTo((target.width() - into.width()) / 2, (target.height() - into.height()) / 2);
    }
    QPainter painter(&image);
    renderer.render(&painter, QRectF(into));
    painter.end();
    return image;
}
