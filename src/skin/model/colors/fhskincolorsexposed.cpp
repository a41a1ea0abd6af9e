// Exposed colours in the "Change Colors" dialog: binding the skin's exposed
// colours to entries, exposing, withdrawing and renaming. These change the
// skin's list directly; the dialog restores it on Cancel.

#include "fhskincolors.h"

#include "fhskincolorkinds.h"
#include "skin.h"
#include "skinrecords.h"

using namespace FhSkinColorKinds;

namespace {

// In scopeIds this id stands for the whole skin, in a sub-colour's skinElements for every element.
const QString all = QStringLiteral("*");

// The sub-colour is matched by found colour and kind together, since one title may cover several
// colours and one colour may occur under several kinds. Null when the title does not cover this
// entry yet.
SkinExternalizedSubColor *subColorOf(SkinExternalizedColor *x, const FhSkinColor *f)
{
    for (SkinExternalizedSubColor *s : std::as_const(x->subColors)) {
        if (normalized(s->color) == f->foundColor && s->colorCategory == f->kind)
            return s;
    }
    return nullptr;
}

} // namespace

bool FhSkinColors::elementHasKind(const SkinElement *element, int kind)
{
    if (!element)
        return false;
    // Kind 0 fits whatever element is given; a kind without a KindInfo fits none.
    if (kind == 0)
        return true;
    const KindInfo *info = kindInfo(kind);
    return info && info->cls == classOf(element);
}

QStringList FhSkinColors::elementIdsForKind(int kind) const
{
    QStringList ids;
    // A whole-skin scope is expanded to concrete ids from allElements. For a selection, ids that
    // the skin's tree no longer finds are left out.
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

void FhSkinColors::linkExternalizedColors(QList<SkinExternalizedColor *> *list)
{
    // The pointer is kept, not a copy, so later exposures edit the caller's list and it must
    // outlive its use here. With null, exposeColor and unexposeColor do nothing. Titles are
    // appended without clearing, so link a model once.
    externalizedColors = list;
    if (!list)
        return;
    for (const SkinExternalizedColor *x : std::as_const(*list))
        exposedTitles.append(x->title);
    for (const SkinExternalizedColor *x : std::as_const(*list)) {
        for (const SkinExternalizedSubColor *s : std::as_const(x->subColors)) {
            // With elements a and b both carrying the kind and skinElements holding just a, a sets
            // inScope and b sets partial. If the list names none of the scope's elements, inScope
            // stays false and the entry is exposed elsewhere.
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
                // A binding inside the scope is kept against later sub-colours; one outside the
                // scope may still be replaced.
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

void FhSkinColors::exposeColor(FhSkinColor *f, const QString &title, bool withAlpha)
{
    if (!f || !externalizedColors)
        return;
    // A second call acts as a toggle. The sub-colour is looked up under the given title, so it
    // must be the title the entry is bound to for anything to be withdrawn.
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
    auto newSubColor = [&]() {
        auto *s = new SkinExternalizedSubColor;
        // The found colour is stored, not the new one, because subColorOf and
        // linkExternalizedColors match on it. The ids are concrete here, while the entry's
        // elementIds may take over the "*" of scopeIds.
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
        // Exposing for a selection extends the list: a, b joined with a scope of b, c gives a, b,
        // c.
        QStringList ids = s->skinElements + elementIdsForKind(f->kind);
        ids.removeDuplicates();
        s->skinElements = ids;
        f->elementIds = ids;
        f->partial = true;
    }
}

void FhSkinColors::unexposeColor(FhSkinColor *f, const QString &title)
{
    if (!f || !externalizedColors)
        return;
    const bool wholeSkin = scopeIds.contains(all);
    // The loop runs over a copy because it removes exposed colours from the skin's list.
    const QList<SkinExternalizedColor *> list = *externalizedColors;
    for (SkinExternalizedColor *x : list) {
        if (x->title != title)
            continue;
        SkinExternalizedSubColor *s = subColorOf(x, f);
        if (s) {
            bool drop = wholeSkin;
            if (!wholeSkin) {
                QStringList ids;
                if (s->skinElements.contains(all)) {
                    // "*" withdrawn within a selection: every other element of the kind, by id.
                    for (const SkinElementSPtr &e : std::as_const(allElements)) {
                        if (!scopeIds.contains(e->id) && elementHasKind(e.data(), f->kind))
                            ids.append(e->id);
                    }
                } else {
                    // Ids a, b, c less a scope of b leave a, c: the entry stays exposed but out of
                    // scope, so the next exposeColor exposes it again instead of withdrawing. When
                    // no id is left, the sub-colour is dropped.
                    ids = s->skinElements;
                    for (const QString &id : std::as_const(scopeIds))
                        ids.removeAll(id);
                }
                s->skinElements = ids;
                if (ids.isEmpty()) {
                    drop = true;
                } else {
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
        // An exposed colour lives only as long as it has sub-colours; its title goes with it. The
        // title is taken out before the delete, as it is read from x.
        if (x->subColors.isEmpty()) {
            externalizedColors->removeOne(x);
            exposedTitles.removeOne(x->title);
            delete x;
        }
    }
}

// Resets the entry alone; the skin's list and the entry's withAlpha stay as they are.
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

// The title is the key that ties entries, the skin's list and the offered titles together, so all
// three change in one call; otherwise unexposeColor would no longer find the exposed colour.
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
