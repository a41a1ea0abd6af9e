#pragma once
// The skin editor benches' window and skin: the real editor window, shown at
// a fixed size, and a skin of groups of ten (a container holding nine
// rectangles) spread over the canvas.

#include "dialogskin2.h"
#include "fhskincontroller.h"
#include "skinelementresizable.h"
#include "skinmodel2.h"
#include "skinvocabulary.h"

#include <QApplication>
#include <QString>
#include <QUndoStack>

#include <functional>

namespace SkinBench {

inline DialogSkin2 *newWindow()
{
    auto *w = new DialogSkin2(nullptr, QSharedPointer<HlvPanoramaProject>(), false, false);
    w->resize(1200, 800);
    w->show();
    QApplication::processEvents();
    return w;
}

// Closes without the save question.
inline void close(DialogSkin2 *w)
{
    w->views().undoStack->setClean();
    w->views().skinController->undoStack()->clear();
    delete w;
}

// `count` elements, the i-th named idOf(i).
inline void fill(SkinModel2 &skin, int count, const std::function<QString(int)> &idOf)
{
    SkinElementSPtr group;
    for (int i = 0; i < count; ++i) {
        const bool first = i % 10 == 0;
        const SkinElementSPtr e = SkinElement::create(first ? SkinKind::Container : SkinKind::Rectangle,
                                                      skin.selfRef.toStrongRef());
        e->id = idOf(i);
        e->x = (i * 37) % 900;
        e->y = (i * 53) % 700;
        if (auto *sized = dynamic_cast<SkinElementResizable *>(e.data())) {
            sized->setWidth(20 + i % 50, true);
            sized->setHeight(10 + i % 30, true);
        }
        (first ? skin.root : group)->appendChild(e);
        if (first)
            group = e;
    }
}

} // namespace SkinBench
