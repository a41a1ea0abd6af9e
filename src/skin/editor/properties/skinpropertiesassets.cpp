// Linked pictures: bringing the stored copies up to date with their files,
// revealing a file, and removing links while keeping the copies.
#include "skinproperties.h"

#include "fhskincontroller.h"
#include "fhsystem.h"
#include "skinelementimage.h"
#include "skinelementresizable.h"
#include "skinfunctions.h"
#include "skinvocabulary.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QQueue>

namespace {

// The state record of an image element, or null.
FhSkinImage *record(SkinElement *e, int state)
{
    auto *image = dynamic_cast<SkinElementImage *>(e);
    if (!image || (state > 0 && e->kind() != SkinKind::Button))
        return nullptr;
    return state < image->images.size() ? image->images[state].data() : nullptr;
}

struct SvgState {
    QString *name;
    QByteArray *bytes;
    QImage *image;
};

SvgState svgState(SkinElementSvg *e, int state)
{
    if (state == 0)
        return {&e->imageNormalSourceFile, &e->svgNormal, &e->renderedNormal};
    if (state == 1)
        return {&e->imageOverSourceFile, &e->svgOver, &e->renderedOver};
    return {&e->imageActiveSourceFile, &e->svgActive, &e->renderedActive};
}

const SkinPropertyIds::PropertiesElements svgIds[3] = {SkinPropertyIds::SvgNormal, SkinPropertyIds::SvgOver,
                                                        SkinPropertyIds::SvgActive};

QString linkedName(SkinElement *e, int state)
{
    const FhSkinImage *r = record(e, state);
    return r ? r->sourceFile : QString();
}

} // namespace

void SkinProperties::fillRefreshButtons(const QList<SkinElementSPtr> &elements)
{
    bool allImages = true, allButtons = true;
    for (const SkinElementSPtr &e : elements) {
        const int k = e->kind();
        allImages = allImages && (k == SkinKind::Image || k == SkinKind::Button);
        allButtons = allButtons && k == SkinKind::Button;
    }
    for (int state = 0; state < 3; ++state) {
        bool linked = false, exists = false;
        for (const SkinElementSPtr &e : elements) {
            const QString name = linkedName(e.data(), state);
            if (!name.isEmpty()) {
                linked = true;
                exists = exists || QFileInfo::exists(name);
            }
        }
        QPushButton *b = imageRefresh[state];
        b->setVisible((state == 0 ? allImages : allButtons) && linked);
        b->setEnabled(exists);
        const QString first = linkedName(elements.first().data(), state);
        b->setToolTip(first.isEmpty() ? tr("Refresh") : tr("Refresh from '%1'").arg(first));
    }
}

namespace {

QList<SkinElementSPtr> assetTargets(const SkinModel2SPtr &model)
{
    if (!model->selectedElements.isEmpty())
        return model->selectedElements;
    QList<SkinElementSPtr> all;
    QQueue<SkinElementSPtr> queue;
    for (const SkinElementSPtr &c : std::as_const(model->root->children))
        queue.enqueue(c);
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.dequeue();
        all << e;
        for (const SkinElementSPtr &c : std::as_const(e->children))
            queue.enqueue(c);
    }
    return all;
}

} // namespace

void SkinProperties::slotRefreshAssets()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    if (!model || !controller)
        return;
    QList<int> states;
    QObject *s = sender();
    for (int i = 0; i < 3; ++i) {
        if (s && s == imageRefresh[i])
            states << i;
    }
    // The window's command (no button) refreshes every picture state.
    if (states.isEmpty() && !(s && qobject_cast<QPushButton *>(s)))
        states = {0, 1, 2};
    const bool svgs = !(s && qobject_cast<QPushButton *>(s));
    const QList<SkinElementSPtr> targets = assetTargets(model);
    if (targets.isEmpty())
        return;
    controller->slotBeginUndoMacro(tr("Refresh Assets"));
    for (const SkinElementSPtr &e : targets) {
        if (auto *vector = dynamic_cast<SkinElementSvg *>(e.data()); vector && svgs) {
            for (int state = 0; state < 3; ++state) {
                const QString name = *svgState(vector, state).name;
                QFile file(name);
                if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
                    continue;
                auto *carrier = new SkinElementSvg(model);
                const SvgState target = svgState(carrier, state);
                *target.bytes = file.readAll();
                *target.image = renderSvgImage(*target.bytes, QSize());
                *target.name = name;
                controller->slotModifyElement(e, SkinElementSPtr(carrier), svgIds[state]);
            }
        }
        for (int state : std::as_const(states)) {
            const QString name = linkedName(e.data(), state);
            if (name.isEmpty() || !QFileInfo::exists(name))
                continue;
            auto fresh = FhSkinImageSPtr(new FhSkinImage);
            if (!fresh->loadFile(name))
                continue;
            fresh->sourceFile = name;
            SkinElementImage *carrier = state == 0 ? new SkinElementImage(model) : new SkinElementButton(model);
            while (carrier->images.size() <= state)
                carrier->images << FhSkinImageSPtr(new FhSkinImage);
            carrier->images[state] = fresh;
            controller->slotModifyElement(e, SkinElementSPtr(carrier),
                                          state == 0 ? ImageNormal : state == 1 ? ButtonImageOver : ButtonImageActive);
        }
    }
    controller->slotEndUndoMacro();
}

void SkinProperties::slotRemoveAssetsLinks(QWidget *senderWidget)
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    if (!model || !controller)
        return;
    QList<int> states;
    if (!senderWidget)
        states = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        if (senderWidget && senderWidget == imageRefresh[i])
            states << i;
    }
    const QList<SkinElementSPtr> targets = assetTargets(model);
    controller->slotBeginUndoMacro(targets.size() <= 1 && senderWidget ? tr("Remove Link to Source File")
                                                                       : tr("Remove Links to Source Files"));
    for (const SkinElementSPtr &e : targets) {
        if (auto *vector = dynamic_cast<SkinElementSvg *>(e.data()); vector && !senderWidget) {
            for (int state = 0; state < 3; ++state) {
                auto *carrier = new SkinElementSvg(model);
                const SvgState from = svgState(vector, state);
                const SvgState to = svgState(carrier, state);
                to.name->clear();
                *to.bytes = *from.bytes;
                *to.image = from.image->copy();
                controller->slotModifyElement(e, SkinElementSPtr(carrier), svgIds[state]);
            }
        }
        for (int state : std::as_const(states)) {
            if (!record(e.data(), state))
                continue;
            SkinElementImage *carrier = e->kind() == SkinKind::Button
                                            ? new SkinElementButton(*static_cast<SkinElementButton *>(e.data()))
                                            : nullptr;
            if (!carrier) {
                auto *image = dynamic_cast<SkinElementImage *>(e.data());
                carrier = e->kind() == SkinKind::NodeImage
                              ? new SkinElementNodeImage(*static_cast<SkinElementNodeImage *>(e.data()))
                              : new SkinElementImage(*image);
            }
            // The copy shares the records; the changed one must be its own.
            carrier->images[state] = FhSkinImageSPtr(new FhSkinImage(*carrier->images[state]));
            carrier->images[state]->sourceFile.clear();
            controller->slotModifyElement(e, SkinElementSPtr(carrier),
                                          state == 0 ? ImageNormal : state == 1 ? ButtonImageOver : ButtonImageActive);
        }
    }
    controller->slotEndUndoMacro();
}

void SkinProperties::showContextMenuRefreshButtons(QPoint pos)
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!model || !button)
        return;
    int state = -1;
    for (int i = 0; i < 3; ++i) {
        if (button == imageRefresh[i])
            state = i;
    }
    QMenu menu(this);
    menu.addSeparator();
    QAction *show = menu.addAction(tr("Show Source File in Explorer"));
    QAction *remove = menu.addAction(tr("Remove Link to Source File"));
    QAction *chosen = menu.exec(button->mapToGlobal(pos));
    if (chosen == show) {
        const SkinElementSPtr active = model->activeElement();
        const QString name = active && state >= 0 ? linkedName(active.data(), state) : QString();
        if (!name.isEmpty())
            showInExplorer(name);
    } else if (chosen == remove) {
        slotRemoveAssetsLinks(button);
    }
}
