#pragma once
// The colour scheme of one skin: every colour its elements use (colour
// properties, colour values of logic blocks, colours inside SVG data),
// grouped by value under the colour's "#aarrggbb" key, each with a colour to
// write and an optional binding to one of the skin's exposed colours. The
// "Change Colors" dialog edits the entries; the HTML5 writer binds the
// exposed colours and sets them from an output's configuration
// (applyOutputColors). apply() writes the new colours through a writer as
// one step: the skin editor's controller makes it one undo step, the output
// writes into the skin at once.
//
// Ownership: the model owns its entries. The writer and the skin are held
// weakly; the exposed-colour list belongs to the skin. A model describes
// the skin as it was when built (collecting runs once).

#include "fhskincolor.h"
#include "skincolorwriter.h"
#include "skinelement.h"

#include <QDomDocument>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>
#include <QVariant>
#include <QWeakPointer>

class Skin;
class SkinModel2;
class SkinElementLogicExpression;
class SkinExternalizedColor;

class FhSkinColors : public QObject
{
    Q_OBJECT
public:
    // Output use: the scope is every element but the root, breadth first.
    FhSkinColors(QSharedPointer<SkinColorWriter> writer, QSharedPointer<Skin> skin);
    // Dialog use: the scope is the given elements; allElements lists every
    // element but the root.
    FhSkinColors(QSharedPointer<SkinColorWriter> writer, QSharedPointer<Skin> skin,
                 const QList<SkinElementSPtr> &scope);
    ~FhSkinColors() override;

    // An output's colours written into the skin at once: the skin's exposed
    // colours bound and set from `configuration` (as applyConfiguration).
    static void applyOutputColors(const QSharedPointer<SkinModel2> &skin,
                                  const QMap<QString, QVariant> &configuration);

    void collectColors();
    // Takes ownership; deletes the entry when one of its kind and colour exists.
    void addColor(FhSkinColor *color);
    // "r/g/b/a" with integers 0 to 255; invalid for any other number of parts.
    static QColor colorFromLogicValue(const QString &value);
    static QColor colorFromLogicValue(const SkinElementLogicExpression &expression);

    // Collects (apply false) or rewrites (apply true) the colours of one SVG
    // document of `element`.
    void processSvgDocument(QDomDocument &document, const SkinElementSPtr &element, bool apply);
    void processSvgNode(QDomDocument &document, QDomNode node, const SkinElementSPtr &element, bool apply,
                        bool inheritedDefaultFill);

    // Output mode: binds the entries to the skin's exposed colours (copies
    // for colours exposed twice), "*" entries first within each key.
    void setExternalizedColors(const QList<SkinExternalizedColor *> &list);
    // Title -> 0xAARRGGBB as a number (text or integer).
    void applyConfiguration(const QMap<QString, QVariant> &configuration);
    // One step "Colorize Elements"; nothing when the skin or the writer is gone.
    void apply();
    void applyToLogicBlocks(const SkinElementSPtr &element, int logicProperty, FhSkinColor *color);

    // ---- exposed colours in the dialog ----
    // Keeps the skin's list, offers its titles and binds the entries.
    void linkExternalizedColors(QList<SkinExternalizedColor *> *list);
    // Exposes the entry under the title, or withdraws it when it is already
    // exposed within the scope.
    void exposeColor(FhSkinColor *color, const QString &title, bool withAlpha);
    void unexposeColor(FhSkinColor *color, const QString &title);
    static void clearExposure(FhSkinColor *color);
    void renameExposedColor(const QString &oldTitle, const QString &newTitle);
    // The ids in the scope (never "*") of elements that carry the kind.
    QStringList elementIdsForKind(int kind) const;
    static bool elementHasKind(const SkinElement *element, int kind);

    // Every element but the root, breadth first, children in order.
    static QList<SkinElementSPtr> elementsBreadthFirst(const SkinElementSPtr &root);

    QMultiMap<QString, FhSkinColor *> colors;
    QStringList exposedTitles;
    QWeakPointer<SkinColorWriter> writer;
    QWeakPointer<Skin> skin;
    QList<SkinElementSPtr> elements;
    QList<SkinElementSPtr> allElements;
    QList<SkinExternalizedColor *> *externalizedColors = nullptr;
    QStringList scopeIds;
    bool exposedOnly = false;

private:
    void collectElement(const SkinElementSPtr &element);
    void addGroupEntries();
    // Writes the property and logic kinds of one entry into one element.
    void applyEntry(FhSkinColor *color, const SkinElementSPtr &element, SkinColorWriter &writer, Skin &skin);
    void applyLottie(FhSkinColor *color, const SkinElementSPtr &element, SkinColorWriter &writer,
                     const QSharedPointer<Skin> &skin);
    void applySvg(const SkinElementSPtr &element, SkinColorWriter &writer, const QSharedPointer<Skin> &skin);
    // Whether an entry may write into the element in the current mode.
    bool entryConcerns(const FhSkinColor *color, const SkinElement &element) const;
};
