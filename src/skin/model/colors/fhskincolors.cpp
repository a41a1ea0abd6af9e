// Collecting the colours of a skin, the output binding and configuration,
// and writing the new colours back through the writer.

#include "fhskincolors.h"
#include "skindirectcolorwriter.h"

#include "fhskincolorkinds.h"
#include "fhskincolorsvg.h"
#include "fhxmlwriting.h"
#include "skin.h"
#include "skinelementlogicblock.h"
#include "skinelementlogicexpression.h"
#include "skinelementlottie.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementsvg.h"
#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinmodel2.h"

#include <QLocale>
#include <algorithm>
#include <optional>

using namespace FhSkinColorKinds;
using FhSkinColorKinds::normalized;
using namespace FhSkinColorSvg;

// Builds the set over the whole skin. The writer and skin are held weakly, so the caller must keep
// both alive until apply() has run. With a null skin the element list stays empty and no entry is
// collected.
FhSkinColors::FhSkinColors(QSharedPointer<SkinColorWriter> writer, QSharedPointer<Skin> skin)
    : writer(writer)
    , skin(skin)
{
    if (skin)
        elements = elementsBreadthFirst(skin->root);
    collectColors();
}

// Builds the set over a selection. Colours are collected from the given elements alone, while
// allElements still lists the whole skin, because exposing and withdrawing need the ids of
// elements outside the selection.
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

// The map owns its entries, so pointers taken from it end with this object.
FhSkinColors::~FhSkinColors()
{
    qDeleteAll(colors);
}

// The order of the calls matters. The constructor finds the colours, setExternalizedColors() gives
// the entries their titles, applyConfiguration() looks entries up by title, and apply() writes
// what they hold by then. A title missing from the configuration keeps the new colour its entry
// already has.
void FhSkinColors::applyOutputColors(const QSharedPointer<SkinModel2> &skin,
                                     const QMap<QString, QVariant> &configuration)
{
    if (!skin)
        return;
    // Held in a local variable because the colour set refers to its writer weakly; without it
    // apply() would find no writer and return.
    const auto direct = QSharedPointer<SkinDirectColorWriter>::create(*skin);
    FhSkinColors colors(direct, skin);
    colors.setExternalizedColors(skin->externalizedColors);
    colors.applyConfiguration(configuration);
    colors.apply();
}

// Lists the tree level by level without the root: a root with children A and B, where A has a
// child C, gives A, B, C. A null root gives an empty list.
QList<SkinElementSPtr> FhSkinColors::elementsBreadthFirst(const SkinElementSPtr &root)
{
    QList<SkinElementSPtr> result;
    if (!root)
        return result;
    QList<SkinElementSPtr> queue{root};
    // The queue is walked by index and grows during the walk, so the size has to be read again on
    // each turn.
    for (qsizetype i = 0; i < queue.size(); ++i) {
        // Taken by value, since the append below may move the storage of the queue and would leave
        // a reference dangling.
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
    // Comes last, because it adds one entry for each key that the elements have produced.
    addGroupEntries();
}

// Files the colours of one element from up to three sources: its own properties, the values of its
// logic blocks, and its SVG documents. addColor() merges repeats, so an entry stands for a colour
// and kind wherever they occur and not for one element.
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
                // A logic value that is not made of four parts gives an invalid colour and is
                // passed over, as it does not name a colour.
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
            // Read with apply set to false, so the parsed document only feeds addColor() and is
            // then dropped.
            if (parseSvg(document, data))
                processSvgDocument(document, element, false);
        }
    }
}

// Adds an entry of kind 0 under each colour key. It stands for the colour as a whole, and apply()
// skips it.
void FhSkinColors::addGroupEntries()
{
    const QStringList keys = colors.uniqueKeys();
    for (const QString &key : keys)
        colors.insert(key, new FhSkinColor(0, QColor::fromString(key)));
}

// Takes ownership of the entry. If one with the same kind and found colour is already filed, the
// new one is deleted, so callers must not use the pointer after the call.
void FhSkinColors::addColor(FhSkinColor *color)
{
    if (!color)
        return;
    const QString key = color->key();
    // Several entries share a key when a colour occurs in several kinds. They lie next to each
    // other, so the walk stops at the first other key.
    for (auto it = colors.constFind(key); it != colors.cend() && it.key() == key; ++it) {
        if (it.value()->kind == color->kind && it.value()->foundColor == color->foundColor) {
            delete color;
            return;
        }
    }
    colors.insert(key, color);
}

// Reads "red/green/blue/alpha", the form applyToLogicBlocks() writes. Another number of parts
// gives an invalid colour.
QColor FhSkinColors::colorFromLogicValue(const QString &value)
{
    const QStringList parts = value.split(QLatin1Char('/'));
    if (parts.size() != 4)
        return QColor();
    int channel[4];
    // A part that is not a number reads as 0 and one out of range is clamped: "300/ 16/x/255"
    // becomes 255, 16, 0, 255.
    for (int i = 0; i < 4; ++i)
        channel[i] = qBound(0, parts.at(i).trimmed().toInt(), 255);
    return QColor(channel[0], channel[1], channel[2], channel[3]);
}

QColor FhSkinColors::colorFromLogicValue(const SkinElementLogicExpression &expression)
{
    return colorFromLogicValue(expression.newValue);
}

// Ties the skin's exposed colours to the collected entries by found colour and kind, then puts the
// entries of each key in a new order. It must run before applyConfiguration(), which knows entries
// by their title.
void FhSkinColors::setExternalizedColors(const QList<SkinExternalizedColor *> &list)
{
    // From here on entryConcerns() looks at the element ids, and apply() also handles entries
    // whose colour has not changed.
    exposedOnly = true;
    for (const SkinExternalizedColor *x : list) {
        if (!x)
            continue;
        for (const SkinExternalizedSubColor *s : std::as_const(x->subColors)) {
            if (!s)
                continue;
            const QColor found = normalized(s->color);
            // Copies are gathered first and inserted after the loop, because inserting into the
            // map while it is being walked would disturb the iteration.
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
                // The first exposed colour that matches takes the entry itself. If another one
                // names the same colour and kind, it gets a copy, so that each title can carry its
                // own new colour.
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
        // Runs backwards so that removing an entry does not shift those still to be checked. The
        // group entries are freed here, but the map keeps their pointers until the key is removed
        // below.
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
        // A value inserted under an existing key comes before the older ones, so inserting from
        // the back keeps the order of the list.
        for (qsizetype i = entries.size() - 1; i >= 0; --i)
            colors.insert(key, entries.at(i));
    }
}

// The configuration maps the title of an exposed colour to a number holding alpha, red, green and
// blue in 32 bits. All entries with that title take the colour.
void FhSkinColors::applyConfiguration(const QMap<QString, QVariant> &configuration)
{
    for (auto it = configuration.cbegin(); it != configuration.cend(); ++it) {
        bool ok = false;
        // Read as 64 bits and then cut to 32, so signed and unsigned forms agree: -65536 and
        // 4294901760 both give opaque red. A value that is not a number counts as 0, which is
        // black with alpha 0.
        qlonglong number = it.value().toLongLong(&ok);
        if (!ok)
            number = 0;
        // fromRgba() keeps the alpha of the number; building a QColor directly from a QRgb would
        // make it opaque.
        const QColor configured = QColor::fromRgba(QRgb(quint32(number)));
        for (FhSkinColor *f : std::as_const(colors)) {
            if (f->title != it.key())
                continue;
            if (f->withAlpha) {
                f->newColor = configured;
            } else {
                QColor c = configured;
                // Without the alpha flag the configured alpha is ignored and the entry keeps its
                // own transparency.
                c.setAlpha(f->newColor.alpha());
                f->newColor = c;
            }
        }
    }
}

// Outside the exposed mode an entry concerns all elements. In it, the entry must list the
// element's id or "*".
bool FhSkinColors::entryConcerns(const FhSkinColor *color, const SkinElement &element) const
{
    if (!exposedOnly)
        return true;
    return color->elementIds.contains(element.id) || color->elementIds.contains(QStringLiteral("*"));
}

// Writes in two passes: first properties, logic values and Lottie placeholders, entry by entry,
// then each SVG element once with all entries together. Nothing is written when the writer or the
// skin is gone, and that is checked before the edit is opened, so begin and end stay paired.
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
        // Unchanged colours are skipped outside the exposed mode only. With exposed colours they
        // must go through, since a Lottie placeholder has to be replaced by a colour even when the
        // user kept the default.
        if (f->kind == 0 || (!exposedOnly && normalized(f->newColor) == f->foundColor))
            continue;
        for (const SkinElementSPtr &e : std::as_const(elements)) {
            if (!e)
                continue;
            // A Lottie drawing names the exposed colour by title inside its own text, so the
            // element ids of the entry do not decide here.
            const bool lottie = dynamic_cast<const SkinElementLottie *>(e.data()) != nullptr;
            if (!lottie && !entryConcerns(f, *e))
                continue;
            applyEntry(f, e, *out, *sk);
            if (lottie)
                applyLottie(f, e, *out, sk);
        }
    }
    // One pass for each drawing means that colours are compared as they stood before it. With red
    // to blue and blue to green both set, a red shape ends blue and is not picked up again as
    // blue.
    for (const SkinElementSPtr &e : std::as_const(elements)) {
        if (e && classOf(e.data()) == ElementClass::Svg)
            applySvg(e, *out, sk);
    }
    out->endColorEdits();
}

// Writes one entry to one element if the element's class carries the kind and its present colour
// is the found one. Group entries end at the first check, because kind 0 has no table row.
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
    // The new value travels in a fresh element of the same kind, so that colorField() finds the
    // same member on it. The property id passed with it says which member is meant.
    const SkinElementSPtr fresh = SkinElement::create(element->kind(), element->skinPointer());
    if (!fresh)
        return;
    if (QColor *field = colorField(*fresh, color->kind)) {
        *field = normalized(color->newColor);
        out.writeElementProperty(element, fresh, SkinPropertyIds::PropertiesElements(info->code));
    }
}

// Replaces the found colour in the logic expressions that read the given property. The new value
// is written as four decimal channels, so opaque red becomes "255/0/0/255", which
// colorFromLogicValue() can read back.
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

// Fills the placeholder that carries the entry's title with four channel fractions. Entries
// without a title have no placeholder. The element changes at once, so after one entry has filled
// a title, a later one with the same title finds nothing to replace.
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
    // Lottie wants channels from 0 to 1. The division is done in float and printed as a double, so
    // 255 gives "1" and 51 gives "0.20000000298023224". QString::number() uses a decimal point
    // whatever the system language, which the JSON needs.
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

// Rewrites each state's drawing on its own and writes it only if a colour in it changed. The
// document is parsed twice because processSvgDocument() changes the one it is given, and the other
// serves as the comparison.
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

// Exposed colours in the "Change Colors" dialog: binding the skin's exposed
// colours to entries, exposing, withdrawing and renaming. These change the
// skin's list directly; the dialog restores it on Cancel.

namespace {

// In a list of element ids this entry stands for all elements.
const QString all = QStringLiteral("*");

// Finds the part of an exposed colour that belongs to an entry. Colour and kind must both match,
// since one title can group the same colour in several kinds. Null when there is none.
SkinExternalizedSubColor *subColorOf(SkinExternalizedColor *x, const FhSkinColor *f)
{
    for (SkinExternalizedSubColor *s : std::as_const(x->subColors)) {
        if (normalized(s->color) == f->foundColor && s->colorCategory == f->kind)
            return s;
    }
    return nullptr;
}

} // namespace

// Tells whether an element's class can carry a kind, not whether the element has a particular
// colour. Kind 0 fits any element.
bool FhSkinColors::elementHasKind(const SkinElement *element, int kind)
{
    if (!element)
        return false;
    if (kind == 0)
        return true;
    const KindInfo *info = kindInfo(kind);
    return info && info->cls == classOf(element);
}

// Gives the ids of the elements in scope whose class carries the kind. With "*" in scope the ids
// are spelled out one by one, so the result names elements and not "*". Ids that no longer lead to
// an element are left out.
QStringList FhSkinColors::elementIdsForKind(int kind) const
{
    QStringList ids;
    if (scopeIds.contains(all)) {
        for (const SkinElementSPtr &e : allElements) {
            if (elementHasKind(e.data(), kind))
                ids.append(e->id);
        }
        return ids;
    }
    const QSharedPointer<Skin> sk = skin.toStrongRef();
    if (!sk || !sk->root)
        return ids;
    for (const QString &id : scopeIds) {
        const SkinElementSPtr e = sk->root->findById(id, false);
        if (e && elementHasKind(e.data(), kind))
            ids.append(id);
    }
    return ids;
}

// Keeps the pointer to the caller's list, which must outlive its use here because exposing and
// withdrawing edit it in place. Then marks the entries that the list already exposes.
void FhSkinColors::linkExternalizedColors(QList<SkinExternalizedColor *> *list)
{
    externalizedColors = list;
    if (!list)
        return;
    for (const SkinExternalizedColor *x : std::as_const(*list))
        exposedTitles.append(x->title);
    for (const SkinExternalizedColor *x : std::as_const(*list)) {
        for (const SkinExternalizedSubColor *s : std::as_const(x->subColors)) {
            // Two flags describe how a record meets the selection: inScope when it names a
            // selected element, partial when a selected element that could carry the kind is
            // missing from it. A record naming A, with texts A and B selected and a text kind,
            // sets both.
            bool partial = false;
            bool inScope = false;
            for (const QString &id : s->skinElements) {
                if (id == all) {
                    partial = false;
                    inScope = true;
                    continue;
                }
                // Only elements that carry the kind can be missing from it.
                for (const SkinElementSPtr &e : std::as_const(elements)) {
                    if (s->skinElements.contains(e->id))
                        inScope = true;
                    else if (elementHasKind(e.data(), s->colorCategory))
                        partial = true;
                }
            }
            if (s->skinElements.isEmpty())
                continue;
            const QColor found = normalized(s->color);
            for (FhSkinColor *f : std::as_const(colors)) {
                // An entry already bound within the selection stays as it is. One bound to
                // elements outside it may still be taken over by a later record.
                if (f->exposed && f->inScope)
                    continue;
                if (f->foundColor != found || f->kind != s->colorCategory)
                    continue;
                f->exposed = true;
                f->title = x->title;
                f->withAlpha = x->withAlpha;
                f->elementIds = s->skinElements;
                f->partial = partial;
                f->inScope = inScope;
            }
        }
    }
}

// Works as a switch: an entry exposed within the selection is withdrawn, any other is exposed. The
// title decides whether a new exposed colour is made or an existing one is extended.
void FhSkinColors::exposeColor(FhSkinColor *f, const QString &title, bool withAlpha)
{
    if (!f || !externalizedColors)
        return;
    if (f->exposed && f->inScope) {
        unexposeColor(f, title);
        return;
    }
    f->exposed = true;
    f->title = title;
    f->inScope = true;
    SkinExternalizedColor *x = nullptr;
    for (SkinExternalizedColor *c : std::as_const(*externalizedColors)) {
        if (c->title == title) {
            x = c;
            break;
        }
    }
    // Stores the found colour and not the new one, since records are matched to entries by the
    // found colour and kind.
    auto newSubColor = [&]() {
        auto *s = new SkinExternalizedSubColor;
        s->color = f->foundColor;
        s->colorCategory = f->kind;
        s->skinElements = elementIdsForKind(f->kind);
        return s;
    };
    if (!x) {
        exposedTitles.append(title);
        x = new SkinExternalizedColor;
        x->title = title;
        x->withAlpha = withAlpha;
        x->subColors.append(newSubColor());
        externalizedColors->append(x);
        f->elementIds = scopeIds;
        f->withAlpha = withAlpha;
        return;
    }
    // An existing exposed colour keeps its alpha flag.
    f->withAlpha = x->withAlpha;
    SkinExternalizedSubColor *s = subColorOf(x, f);
    if (!s) {
        x->subColors.append(newSubColor());
        f->elementIds = scopeIds;
    } else if (scopeIds.contains(all)) {
        s->skinElements = elementIdsForKind(f->kind);
        f->elementIds = s->skinElements;
        f->partial = false;
    } else {
        // Within a selection the ids are added to those already recorded: A, B joined with B, C
        // gives A, B, C. Replacing them would withdraw the colour from elements outside the
        // selection.
        QStringList ids = s->skinElements + elementIdsForKind(f->kind);
        ids.removeDuplicates();
        s->skinElements = ids;
        f->elementIds = ids;
        f->partial = true;
    }
}

// Withdraws an entry from the exposed colour of the given title. With the whole skin in scope its
// record goes; within a selection only the selected ids go, and the record follows once no id is
// left.
void FhSkinColors::unexposeColor(FhSkinColor *f, const QString &title)
{
    if (!f || !externalizedColors)
        return;
    const bool wholeSkin = scopeIds.contains(all);
    // Walks a copy of the list, because emptied exposed colours are removed from the original
    // inside the loop.
    const QList<SkinExternalizedColor *> list = *externalizedColors;
    for (SkinExternalizedColor *x : list) {
        if (x->title != title)
            continue;
        SkinExternalizedSubColor *s = subColorOf(x, f);
        if (s) {
            bool drop = wholeSkin;
            if (!wholeSkin) {
                QStringList ids;
                // With elements A, B and C of the kind and A selected, "*" turns into B, C.
                if (s->skinElements.contains(all)) {
                    // "*" withdrawn within a selection: every other element of the kind, by id.
                    for (const SkinElementSPtr &e : std::as_const(allElements)) {
                        if (!scopeIds.contains(e->id) && elementHasKind(e.data(), f->kind))
                            ids.append(e->id);
                    }
                } else {
                    ids = s->skinElements;
                    for (const QString &id : std::as_const(scopeIds))
                        ids.removeAll(id);
                }
                s->skinElements = ids;
                if (ids.isEmpty()) {
                    drop = true;
                } else {
                    // The colour remains exposed for elements outside the selection, so the entry
                    // keeps its title and is merely marked out of scope. A later exposeColor()
                    // then adds the selection again.
                    f->inScope = false;
                    f->elementIds = ids;
                }
            }
            if (drop) {
                x->subColors.removeOne(s);
                delete s;
                clearExposure(f);
            }
        }
        // An exposed colour without any part left is taken out of the list and the titles, then
        // freed. Pointers to it held elsewhere end here.
        if (x->subColors.isEmpty()) {
            externalizedColors->removeOne(x);
            exposedTitles.removeOne(x->title);
            delete x;
        }
    }
}

// Resets the exposure fields alone. The entry stays in the map with its found and new colours.
void FhSkinColors::clearExposure(FhSkinColor *f)
{
    if (!f)
        return;
    f->exposed = false;
    f->title.clear();
    f->elementIds.clear();
    f->partial = false;
    f->inScope = false;
}

// The title is kept in the entries, in the skin's list and in exposedTitles. All three must change
// together, because exposing, withdrawing and configuring match by title.
void FhSkinColors::renameExposedColor(const QString &oldTitle, const QString &newTitle)
{
    for (FhSkinColor *f : std::as_const(colors)) {
        if (f->title == oldTitle)
            f->title = newTitle;
    }
    if (externalizedColors) {
        for (SkinExternalizedColor *x : std::as_const(*externalizedColors)) {
            if (x->title == oldTitle)
                x->title = newTitle;
        }
    }
    for (QString &t : exposedTitles) {
        if (t == oldTitle)
            t = newTitle;
    }
}

// The colour scan and rewrite of SVG documents: presentation attributes,
// style attributes and "text/css" style sheets.

namespace {

// Ties a kind number to the names of its colour and its opacity. The same names serve as
// attributes and as CSS properties.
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

// Style sheets use the table from its start up to this count, so the order of its rows matters.
constexpr int sheetKinds = 3;

// Tags that count as shapes when an unset fill is read as black. Others, such as "g" or
// "polyline", get no default entry.
bool isShape(const QString &tag)
{
    return tag == QLatin1String("path") || tag == QLatin1String("rect") || tag == QLatin1String("circle")
        || tag == QLatin1String("ellipse") || tag == QLatin1String("polygon");
}

// Replaces the alpha of the colour and does not multiply with it. A fraction of 0.5 gives 127.5,
// rounded to 128; 1.7 is clamped and gives 255.
QColor withAlpha(QColor color, double fraction)
{
    color.setAlpha(qRound(qBound(0.0, fraction, 1.0) * 255));
    return color;
}

} // namespace

void FhSkinColors::processSvgDocument(QDomDocument &document, const SkinElementSPtr &element, bool apply)
{
    processSvgNode(document, document.documentElement(), element, apply, false);
}

// Handles one element and then its children, either filing the colours found or writing new ones
// over them. The last argument is true once a parent element has set a fill, which stops shapes
// below from being read as default black. Both modes work out the found colour by the same steps,
// which they must, or the entries would not match when applying.
void FhSkinColors::processSvgNode(QDomDocument &document, QDomNode node, const SkinElementSPtr &element, bool apply,
                                  bool inheritedDefaultFill)
{
    if (!node.isElement() || !element)
        return;
    QDomElement el = node.toElement();

    // The colour the entries of one kind write over `found`; false when none does.
    auto target = [&](int kind, const QColor &found, QColor *written) {
        bool any = false;
        // The loop does not stop at a match, so when several entries fit, the last one in map
        // order supplies the colour.
        for (auto it = colors.cbegin(); it != colors.cend(); ++it) {
            const FhSkinColor *f = it.value();
            if (f->kind != kind || !entryConcerns(f, *element))
                continue;
            if (!exposedOnly && normalized(f->newColor) == f->foundColor)
                continue;
            if (f->foundColor != found)
                continue;
            *written = normalized(f->newColor);
            any = true;
        }
        return any;
    };

    bool passOn = inheritedDefaultFill;
    if (el.tagName() == QLatin1String("style") && el.hasAttribute(QStringLiteral("type"))
        && el.attribute(QStringLiteral("type")) == QLatin1String("text/css")) {
        // Text and CDATA pieces are joined, so that a rule split over several nodes is still found
        // and positions count from the start of the whole sheet.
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
        // Edits hold positions in the unchanged text and are carried out after the scan; replacing
        // at once would shift the positions still to come.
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
                // Twenty characters are enough for a form such as "rgb(255, 255, 255)", which has
                // 18. The offset returned counts from the start of the value and is turned into a
                // sheet position below.
                QColor found = parseColorPrefix(text.mid(valueStart, 20), &offset, &length);
                if (!found.isValid())
                    continue;
                const int colorPos = valueStart + offset;
                int opacityPos = -1;
                int opacityLen = 0;
                if (findDeclaration(text, sk.opacity, int(open), int(close), &valueStart) >= 0) {
                    double a = 1;
                    if (parseOpacity(text.mid(valueStart, close - valueStart), &a, &offset, &opacityLen)) {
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
                // An opacity already present is always rewritten, or the old one would act on the
                // new colour. Without one, it is added only for a translucent colour. In
                // ".a{fill:#ff0000}" the colour starts at 8 and is 7 long, so the addition goes in
                // at 15, before the brace.
                if (opacityPos >= 0) {
                    edits.append({opacityPos, opacityLen, opacityText(written)});
                } else if (written.alpha() < 255) {
                    const qsizetype semi = text.indexOf(QLatin1Char(';'), colorPos + length);
                    // A semicolon after the closing brace belongs to a later rule and must not be
                    // used as the insertion point.
                    if (semi >= 0 && semi < close)
                        edits.append({int(semi + 1), 0, sk.opacity + QLatin1Char(':') + opacityText(written) + QLatin1Char(';')});
                    else // the last declaration of its block, without ';'
                        edits.append({colorPos + length, 0, QLatin1Char(';') + sk.opacity + QLatin1Char(':') + opacityText(written)});
                }
            }
            from = close + 1;
        }
        if (!edits.isEmpty()) {
            // Works from the end of the sheet to its start, so a replacement of another length
            // leaves the earlier positions valid.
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
                    // Set even when the value is no plain colour, as in "fill:none". The paint is
                    // then chosen on purpose and must not be read as black.
                    if (k == 0)
                        fillSet = true;
                    const QColor c = parseColorPrefix(s.mid(valueStart, 20));
                    if (c.isValid()) {
                        color[k] = c;
                        noted[k] = colorFromStyle[k] = true;
                        colorFound = fromStyle = true;
                    }
                }
                if (findDeclaration(s, svgKinds[k].opacity, 0, int(s.size()), &valueStart) >= 0) {
                    double a = 1;
                    if (parseOpacity(s.mid(valueStart), &a))
                        styleOpacity[k] = a;
                }
            }
        }
        const QList<QDomAttr> attributes = FhXmlWriting::attributesOf(el);
        for (const QDomAttr &a : attributes) {
            const QString name = a.name();
            // A class may take its fill from a style sheet, which is not resolved here, so such a
            // shape gets no default black.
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
                    // The colour from the style attribute has already won; reading this one would
                    // overwrite it.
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
        // Opacity is applied after all attributes are read, since it may come before or after its
        // colour. The style's opacity goes before the attribute's: red with a fill-opacity of 0.5
        // is filed as 255, 0, 0 with alpha 128.
        for (int k = 0; k < 5; ++k) {
            if (!noted[k])
                continue;
            if (styleOpacity[k])
                color[k] = withAlpha(color[k], *styleOpacity[k]);
            else if (attributeOpacity[k])
                color[k] = withAlpha(color[k], *attributeOpacity[k]);
        }
        const bool shape = isShape(tag);
        // SVG paints a shape without a fill black, so that black is filed as a fill colour and can
        // be changed. It is assumed only if nothing hints at another paint: a stroke colour, a
        // class, a style attribute or a fill set further up each prevent it.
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
            // Once any colour came from the style attribute, all colours of the element are
            // written there. Style declarations win over attributes, so the new values take effect
            // even for a colour that was read from an attribute.
            if (fromStyle) {
                QString s = style.value();
                setCssDeclaration(s, svgKinds[k].color, colorText(written));
                setCssDeclaration(s, svgKinds[k].opacity, opacityText(written));
                style.setValue(s);
            } else {
                // A default black has no attribute yet, so this adds one. The opacity is written
                // for opaque colours too, which replaces an older value.
                el.setAttribute(svgKinds[k].color, colorText(written));
                el.setAttribute(svgKinds[k].opacity, opacityText(written));
            }
        }
    }

    // Text, comments and other nodes that are not elements return at once in the call. The fill
    // state passed down includes what this element has set.
    for (int i = 0; i < el.childNodes().count(); ++i)
        processSvgNode(document, el.childNodes().at(i), element, apply, passOn);
}
