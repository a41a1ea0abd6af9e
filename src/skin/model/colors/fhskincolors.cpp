// Collecting the colours of a skin, the output binding and configuration,
// and writing the new colours back through the writer.

#include "fhskincolors.h"

#include "fhskincolorkinds.h"
#include "fhxmlreading.h"
#include "fhxmlwriting.h"
#include "skin.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinmodel2.h"
#include "skinrecords.h"

#include <QLocale>

using namespace FhSkinColorKinds;

FhSkinColors::FhSkinColors(QSharedPointer<SkinColorWriter> writer, QSharedPointer<Skin> skin)
    : writer(writer)
    , skin(skin)
{
    if (skin)
        elements = elementsBreadthFirst(skin->root);
    collectColors();
}

FhSkinColors::FhSkinColors(QSharedPointer<SkinColorWriter> writer, QSharedPointer<Skin> skin,
                           const QList<SkinElementSPtr> &scope)
    : writer(writer)
    , skin(skin)
    , elements(scope)
{
    if (skin)
        allElements = elementsBreadthFirst(skin->root);
    collectColors();
}

FhSkinColors::~FhSkinColors()
{
    qDeleteAll(colors);
}

void FhSkinColors::applyOutputColors(const QSharedPointer<SkinModel2> &skin,
                                     const QMap<QString, QVariant> &configuration)
{
    if (!skin)
        return;
    const auto direct = QSharedPointer<SkinDirectColorWriter>::create(*skin);
    FhSkinColors colors(direct, skin);
    colors.setExternalizedColors(skin->externalizedColors);
    colors.applyConfiguration(configuration);
    colors.apply();
}

QList<SkinElementSPtr> FhSkinColors::elementsBreadthFirst(const SkinElementSPtr &root)
{
    QList<SkinElementSPtr> result;
    if (!root)
        return result;
    QList<SkinElementSPtr> queue{root};
    for (qsizetype i = 0; i < queue.size(); ++i) {
        const SkinElementSPtr e = queue.at(i);
        if (i > 0)
            result.append(e);
        queue.append(e->children);
    }
    return result;
}

void FhSkinColors::collectColors()
{
    for (const SkinElementSPtr &e : std::as_const(elements)) {
        if (e)
            collectElement(e);
    }
    addGroupEntries();
}

void FhSkinColors::collectElement(const SkinElementSPtr &element)
{
    const ElementClass cls = classOf(element.data());
    for (const int kind : propertyKinds(cls)) {
        if (const QColor *field = colorField(*element, kind))
            addColor(new FhSkinColor(kind, *field));
    }
    if (cls != ElementClass::Seekbar) {
        for (const SkinElementLogicBlockSPtr &block : std::as_const(element->logicBlocks)) {
            const int kind = logicKind(cls, block->logicProperty);
            if (kind == 0)
                continue;
            for (const SkinElementLogicExpressionSPtr &expression : std::as_const(block->expressions)) {
                const QColor c = colorFromLogicValue(*expression);
                if (c.isValid())
                    addColor(new FhSkinColor(kind, c));
            }
        }
    }
    if (cls == ElementClass::Svg) {
        const auto *svg = static_cast<const SkinElementSvg *>(element.data());
        for (int state = 0; state < 3; ++state) {
            const QByteArray &data = svgData(*svg, state);
            if (state > 0 && data.isEmpty())
                continue;
            QDomDocument document;
            if (parseSvg(document, data))
                processSvgDocument(document, element, false);
        }
    }
}

void FhSkinColors::addGroupEntries()
{
    const QStringList keys = colors.uniqueKeys();
    for (const QString &key : keys)
        colors.insert(key, new FhSkinColor(0, QColor::fromString(key)));
}

void FhSkinColors::addColor(FhSkinColor *color)
{
    if (!color)
        return;
    const QString key = color->key();
    for (auto it = colors.constFind(key); it != colors.cend() && it.key() == key; ++it) {
        if (it.value()->kind == color->kind && it.value()->foundColor == color->foundColor) {
            delete color;
            return;
        }
    }
    colors.insert(key, color);
}

QColor FhSkinColors::colorFromLogicValue(const QString &value)
{
    const QStringList parts = value.split(QLatin1Char('/'));
    if (parts.size() != 4)
        return QColor();
    int channel[4];
    for (int i = 0; i < 4; ++i)
        channel[i] = qBound(0, parts.at(i).trimmed().toInt(), 255);
    return QColor(channel[0], channel[1], channel[2], channel[3]);
}

QColor FhSkinColors::colorFromLogicValue(const SkinElementLogicExpression &expression)
{
    return colorFromLogicValue(expression.newValue);
}

// ---- output binding and configuration ------------------------------------------------

void FhSkinColors::setExternalizedColors(const QList<SkinExternalizedColor *> &list)
{
    exposedOnly = true;
    for (const SkinExternalizedColor *x : list) {
        if (!x)
            continue;
        for (const SkinExternalizedSubColor *s : std::as_const(x->subColors)) {
            if (!s)
                continue;
            const QColor found = normalized(s->color);
            QList<FhSkinColor *> copies;
            auto bind = [&](FhSkinColor *f) {
                f->exposed = true;
                f->title = x->title;
                f->withAlpha = x->withAlpha;
                f->elementIds = s->skinElements;
            };
            for (FhSkinColor *f : std::as_const(colors)) {
                if (f->foundColor != found || f->kind != s->colorCategory)
                    continue;
                if (!f->exposed) {
                    bind(f);
                } else {
                    auto *copy = new FhSkinColor(*f);
                    bind(copy);
                    copies.append(copy);
                }
            }
            for (FhSkinColor *copy : std::as_const(copies))
                colors.insert(copy->key(), copy);
        }
    }
    // Group entries never write; entries for every element go before those
    // that name elements.
    const QStringList keys = colors.uniqueKeys();
    for (const QString &key : keys) {
        QList<FhSkinColor *> entries = colors.values(key);
        for (qsizetype i = entries.size() - 1; i >= 0; --i) {
            if (entries.at(i)->kind == 0) {
                delete entries.at(i);
                entries.removeAt(i);
            }
        }
        QList<qsizetype> all;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QStringList &ids = entries.at(i)->elementIds;
            if (!ids.isEmpty() && ids.first() == QLatin1String("*"))
                all.append(i);
        }
        for (const qsizetype p : std::as_const(all)) {
            if (p != 0)
                entries.swapItemsAt(0, p);
        }
        colors.remove(key);
        for (qsizetype i = entries.size() - 1; i >= 0; --i)
            colors.insert(key, entries.at(i));
    }
}

void FhSkinColors::applyConfiguration(const QMap<QString, QVariant> &configuration)
{
    for (auto it = configuration.cbegin(); it != configuration.cend(); ++it) {
        bool ok = false;
        qlonglong number = it.value().toLongLong(&ok);
        if (!ok)
            number = 0;
        const QColor configured = QColor::fromRgba(QRgb(quint32(number)));
        for (FhSkinColor *f : std::as_const(colors)) {
            if (f->title != it.key())
                continue;
            if (f->withAlpha) {
                f->newColor = configured;
            } else {
                QColor c = configured;
                c.setAlpha(f->newColor.alpha());
                f->newColor = c;
            }
        }
    }
}

// ---- applying ---------------------------------------------------------------------

bool FhSkinColors::entryConcerns(const FhSkinColor *color, const SkinElement &element) const
{
    if (!exposedOnly)
        return true;
    return color->elementIds.contains(element.id) || color->elementIds.contains(QStringLiteral("*"));
}

void FhSkinColors::apply()
{
    const QSharedPointer<SkinColorWriter> out = writer.toStrongRef();
    const QSharedPointer<Skin> sk = skin.toStrongRef();
    if (!out || !sk)
        return;
    out->beginColorEdits(tr("Colorize Elements"));
    // The map is not changed while applying; every command changes the
    // element at once, so later entries compare against the new values.
    const QList<FhSkinColor *> entries = colors.values();
    for (FhSkinColor *f : entries) {
        if (f->kind == 0 || (!exposedOnly && normalized(f->newColor) == f->foundColor))
            continue;
        for (const SkinElementSPtr &e : std::as_const(elements)) {
            if (!e)
                continue;
            const bool lottie = dynamic_cast<const SkinElementLottie *>(e.data()) != nullptr;
            if (!lottie && !entryConcerns(f, *e))
                continue;
            applyEntry(f, e, *out, *sk);
            if (lottie)
                applyLottie(f, e, *out, sk);
        }
    }
    for (const SkinElementSPtr &e : std::as_const(elements)) {
        if (e && classOf(e.data()) == ElementClass::Svg)
            applySvg(e, *out, sk);
    }
    out->endColorEdits();
}

void FhSkinColors::applyEntry(FhSkinColor *color, const SkinElementSPtr &element, SkinColorWriter &out, Skin &)
{
    const KindInfo *info = kindInfo(color->kind);
    if (!info || info->cls != classOf(element.data()))
        return;
    if (info->logicProperty >= 0) {
        applyToLogicBlocks(element, info->logicProperty, color);
        return;
    }
    if (info->code < 0)
        return; // SVG kinds are written with the documents
    const QColor *current = colorField(*element, color->kind);
    if (!current || normalized(*current) != color->foundColor)
        return;
    const SkinElementSPtr fresh = SkinElement::create(element->kind(), element->skinPointer());
    if (!fresh)
        return;
    if (QColor *field = colorField(*fresh, color->kind)) {
        *field = normalized(color->newColor);
        out.writeElementProperty(element, fresh, SkinPropertyIds::PropertiesElements(info->code));
    }
}

void FhSkinColors::applyToLogicBlocks(const SkinElementSPtr &element, int logicProperty, FhSkinColor *color)
{
    const QSharedPointer<SkinColorWriter> out = writer.toStrongRef();
    if (!out || !element || !color)
        return;
    const QColor written = normalized(color->newColor);
    const QString value = QStringLiteral("%1/%2/%3/%4")
                              .arg(written.red())
                              .arg(written.green())
                              .arg(written.blue())
                              .arg(written.alpha());
    // Each command puts its block last, so the list is taken first.
    const QList<SkinElementLogicBlockSPtr> blocks = element->logicBlocks;
    for (const SkinElementLogicBlockSPtr &block : blocks) {
        if (!block || block->logicProperty != logicProperty)
            continue;
        const auto copy = SkinElementLogicBlockSPtr::create(*block);
        for (const SkinElementLogicExpressionSPtr &expression : std::as_const(copy->expressions)) {
            const QColor c = colorFromLogicValue(*expression);
            if (!c.isValid() || c != color->foundColor)
                continue;
            expression->newValue = value;
            out->writeLogicBlock(element, copy);
        }
    }
}

void FhSkinColors::applyLottie(FhSkinColor *color, const SkinElementSPtr &element, SkinColorWriter &out,
                               const QSharedPointer<Skin> &sk)
{
    if (color->title.isEmpty())
        return;
    const auto *lottie = static_cast<const SkinElementLottie *>(element.data());
    QString text = QString::fromUtf8(lottie->lottieData);
    const QString placeholder = QStringLiteral("{<fhColor['%1']>}").arg(color->title);
    if (!text.contains(placeholder))
        return;
    const QColor c = normalized(color->newColor);
    auto fraction = [](int channel) {
        return QString::number(double(float(channel) / 255.0f), 'g', QLocale::FloatingPointShortest);
    };
    text.replace(placeholder, QStringLiteral("[%1,%2,%3,%4]")
                                  .arg(fraction(c.red()), fraction(c.green()), fraction(c.blue()),
                                       fraction(c.alpha())));
    auto fresh = QSharedPointer<SkinElementLottie>::create(sk);
    fresh->setSelfPointer(fresh);
    fresh->lottieData = text.toUtf8();
    fresh->lottieSourceFile = lottie->lottieSourceFile;
    fresh->lottiePreview = lottie->lottiePreview;
    out.writeElementProperty(element, fresh, SkinPropertyIds::LottieAnimation);
}

void FhSkinColors::applySvg(const SkinElementSPtr &element, SkinColorWriter &out, const QSharedPointer<Skin> &sk)
{
    static const SkinPropertyIds::PropertiesElements codes[3] = {SkinPropertyIds::SvgNormal, SkinPropertyIds::SvgOver,
                                                                 SkinPropertyIds::SvgActive};
    for (int state = 0; state < 3; ++state) {
        const auto *svg = static_cast<const SkinElementSvg *>(element.data());
        const QByteArray data = svgData(*svg, state);
        if (state > 0 && data.isEmpty())
            continue;
        QDomDocument untouched;
        QDomDocument document;
        if (!parseSvg(untouched, data) || !parseSvg(document, data))
            continue;
        processSvgDocument(document, element, true);
        // In name order: the DOM's own order changes from run to run, and the
        // drawing goes into the generated skin as it is written here.
        const QByteArray rewritten = FhXmlWriting::toUtf8(document, 1);
        // Compared with the same document written without changes: the DOM
        // does not keep attribute order or formatting, so comparing with the
        // stored bytes would rewrite every drawing whose colours stay.
        if (rewritten == FhXmlWriting::toUtf8(untouched, 1) || rewritten == data)
            continue;
        auto fresh = QSharedPointer<SkinElementSvg>::create(sk);
        fresh->setSelfPointer(fresh);
        svgData(*fresh, state) = rewritten;
        out.writeElementProperty(element, fresh, codes[state]);
    }
}
