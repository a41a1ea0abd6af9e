#pragma once
// Set-up shared by the skin document tests: a document made as the editor
// window makes it, and elements placed into its tree.

#include "skinelement.h"
#include "skinelementresizable.h"
#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinmodel2.h"

#include "fhproject.h"

#include <QColor>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace SkinDocTest {

inline SkinModel2SPtr newDocument(QSharedPointer<FhProject> project = QSharedPointer<FhProject>())
{
    SkinModel2SPtr document(new SkinModel2(project));
    document->resetSkin(document);
    return document;
}

// A new element of the kind, named id, appended to parent at (x, y) pixels
// relative to the parent; resizable kinds get the size when it is given.
template<class Kind = SkinElement>
QSharedPointer<Kind> add(const SkinElementSPtr &parent, int kind, const QString &id, double x = 0, double y = 0,
                         float w = -1, float h = -1)
{
    const SkinElementSPtr e = SkinElement::create(kind, parent->skinPointer());
    e->id = id;
    e->x = x;
    e->y = y;
    if (auto *sized = dynamic_cast<SkinElementResizable *>(e.data())) {
        if (w >= 0)
            sized->setWidth(w, true);
        if (h >= 0)
            sized->setHeight(h, true);
    }
    parent->appendChild(e);
    return e.template staticCast<Kind>();
}

// An exposed colour with one sub-colour of the category over the element ids
// ("*" for every element), appended to the skin's list, which owns it.
inline SkinExternalizedColor *addExposedColor(const SkinModel2SPtr &document, const QString &title, const QColor &color,
                                              int category, const QStringList &ids, bool withAlpha = false)
{
    auto *x = new SkinExternalizedColor;
    x->title = title;
    x->withAlpha = withAlpha;
    auto *sub = new SkinExternalizedSubColor;
    sub->color = color;
    sub->colorCategory = category;
    sub->skinElements = ids;
    x->subColors.append(sub);
    document->externalizedColors.append(x);
    return x;
}

} // namespace SkinDocTest
