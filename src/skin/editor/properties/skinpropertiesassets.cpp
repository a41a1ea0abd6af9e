/*
 * Reloads and unlinks the file-backed pictures, drawings and animations of skin elements. A slot
 * number from 0 to 6 is the common key: the helpers turn an element and a slot into a record, a
 * set of fields, a file name or a property id. A change is not written into the element here. It
 * is built in a new carrier element, and the controller gets that carrier with the slot's id
 * inside one undo macro. Refresh buttons are matched back to slots by pointer, so they have to be
 * registered with setButton first.
 */
#include "skinpropertiesassets.h"

#include "fhasker.h"
#include "fhskincontroller.h"
#include "fhsystem.h"
#include "skinelementbutton.h"
#include "skinelementimage.h"
#include "skinelementlottie.h"
#include "skinelementnodeimage.h"
#include "skinelementresizable.h"
#include "skinelementsvg.h"
#include "skinfunctions.h"
#include "skinvocabulary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QQueue>

namespace {

// The state record of an image element, or null.
FhSkinImage *record(SkinElement *e, int state)
{
    // The cast accepts every subclass of the image element, but states above 0 exist for buttons
    // only. Null also covers a list shorter than the state, so callers test the result before use.
    auto *image = dynamic_cast<SkinElementImage *>(e);
    if (!image || (state > 0 && e->kind() != SkinKind::Button))
        return nullptr;
    return state < image->images.size() ? image->images[state].data() : nullptr;
}

// Pointers into one drawing element for one of its states. They own nothing and must not outlive
// the element.
struct SvgState {
    QString *name;
    QByteArray *bytes;
    QImage *image;
};

// State 0 is normal, 1 is over, and any other number gives the pressed fields. SVG slots start at
// 3, so callers subtract 3: slot 4 becomes state 1 and yields svgOver.
SvgState svgState(SkinElementSvg *e, int state)
{
    if (state == 0)
        return {&e->imageNormalSourceFile, &e->svgNormal, &e->renderedNormal};
    if (state == 1)
        return {&e->imageOverSourceFile, &e->svgOver, &e->renderedOver};
    return {&e->imageActiveSourceFile, &e->svgActive, &e->renderedActive};
}

// Indexed by slot minus 3, in the same normal, over, pressed order that svgState uses; the two
// have to change together.
const SkinPropertyIds::PropertiesElements svgIds[3] = {SkinPropertyIds::SvgNormal, SkinPropertyIds::SvgOver,
                                                        SkinPropertyIds::SvgActive};

// The seven linked slots: image normal, over and pressed, SVG normal, over
// and pressed, and the Lottie animation.
constexpr int SlotCount = 7;
constexpr int LottieSlot = 6;

bool isSvgSlot(int slot)
{
    return slot >= 3 && slot < LottieSlot;
}

// Whether the slot belongs to the element's class.
bool applies(SkinElement *e, int slot)
{
    // Slot 0 goes by class, so buttons and node images pass as well as plain images, while slots 1
    // and 2 go by the exact kind.
    if (slot == 0)
        return dynamic_cast<SkinElementImage *>(e) != nullptr;
    if (slot < 3)
        return e->kind() == SkinKind::Button;
    if (isSvgSlot(slot))
        return dynamic_cast<SkinElementSvg *>(e) != nullptr;
    return dynamic_cast<SkinElementLottie *>(e) != nullptr;
}

// An empty result stands for no link, no record or an element of another class; refresh and
// fillButtons treat these alike.
QString linkedName(SkinElement *e, int slot)
{
    if (slot < 3) {
        const FhSkinImage *r = record(e, slot);
        return r ? r->sourceFile : QString();
    }
    if (auto *svg = dynamic_cast<SkinElementSvg *>(e); svg && isSvgSlot(slot))
        return *svgState(svg, slot - 3).name;
    if (auto *lottie = dynamic_cast<SkinElementLottie *>(e); lottie && slot == LottieSlot)
        return lottie->lottieSourceFile;
    return QString();
}

// Accepts 0 to 6 only: the default branch indexes svgIds with slot minus 3, so slot 5 picks entry
// 2, and -1 would read outside the array.
SkinPropertyIds::PropertiesElements slotId(int slot)
{
    switch (slot) {
    case 0: return SkinPropertyIds::ImageNormal;
    case 1: return SkinPropertyIds::ButtonImageOver;
    case 2: return SkinPropertyIds::ButtonImageActive;
    case LottieSlot: return SkinPropertyIds::LottieAnimation;
    default: return svgIds[slot - 3];
    }
}

} // namespace

SkinPropertiesAssets::SkinPropertiesAssets(QWeakPointer<FhSkinController> controller, QWeakPointer<SkinModel2> model,
                                           QObject *parent)
    : QObject(parent), m_controller(controller), m_model(model)
{
}

int SkinPropertiesAssets::slotOf(const QObject *button) const
{
    // Slots without a registered button hold null, so a null argument would otherwise match the
    // first of them.
    if (!button)
        return -1;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (button == m_buttons[slot])
            return slot;
    }
    return -1;
}

// The list must hold at least one element, because the tooltip compares the others with the first.
void SkinPropertiesAssets::fillButtons(const QList<SkinElementSPtr> &elements)
{
    // Each flag starts true and the first element of another kind clears it. Buttons count as
    // images too: one image and one button leave allImages true and allButtons false, so slot 0
    // can show and slots 1 and 2 cannot.
    bool allImages = true, allButtons = true, allSvgs = true, allLotties = true;
    for (const SkinElementSPtr &e : elements) {
        const int k = e->kind();
        allImages = allImages && (k == SkinKind::Image || k == SkinKind::Button);
        allButtons = allButtons && k == SkinKind::Button;
        allSvgs = allSvgs && k == SkinKind::Svg;
        allLotties = allLotties && k == SkinKind::Lottie;
    }
    const bool sectionHolds[SlotCount] = {allImages, allButtons, allButtons, allSvgs, allSvgs, allSvgs, allLotties};
    for (int slot = 0; slot < SlotCount; ++slot) {
        QPushButton *b = m_buttons[slot];
        if (!b)
            continue;
        // One linked element is enough to show the button and one file on disk is enough to enable
        // it. If every linked file has gone, the button stays visible but disabled.
        bool linked = false, exists = false;
        for (const SkinElementSPtr &e : elements) {
            if (!applies(e.data(), slot))
                continue;
            const QString name = linkedName(e.data(), slot);
            if (!name.isEmpty()) {
                linked = true;
                exists = exists || QFileInfo::exists(name);
            }
        }
        b->setVisible(sectionHolds[slot] && linked);
        b->setEnabled(exists);
        // A row names the file only while the selection shares its picture.
        bool shared = true;
        SkinElement *first = elements.first().data();
        if (const FhSkinImage *ref = slot < 3 ? record(first, slot) : nullptr) {
            shared = !ref->isNull();
            for (const SkinElementSPtr &e : elements) {
                // Once shared is false the rest is skipped. The assignment below overwrites the
                // flag, so without this guard a later match would turn it back to true.
                if (!shared || !applies(e.data(), slot))
                    continue;
                const FhSkinImage *other = record(e.data(), slot);
                shared = other && other->samePicture(*ref);
            }
        } else if (auto *svg = dynamic_cast<SkinElementSvg *>(first); svg && isSvgSlot(slot)) {
            // An element with no drawing data counts as not shared, even if the others are empty
            // too.
            const QByteArray ref = *svgState(svg, slot - 3).bytes;
            shared = !ref.isEmpty();
            for (const SkinElementSPtr &e : elements) {
                if (auto *other = dynamic_cast<SkinElementSvg *>(e.data()); other && shared)
                    shared = *svgState(other, slot - 3).bytes == ref;
            }
        } else if (auto *lottie = dynamic_cast<SkinElementLottie *>(first); lottie && slot == LottieSlot) {
            for (const SkinElementSPtr &e : elements) {
                if (auto *other = dynamic_cast<SkinElementLottie *>(e.data()); other && shared)
                    shared = other->lottieData == lottie->lottieData;
            }
        }
        const QString name = linkedName(first, slot);
        b->setToolTip(name.isEmpty() || !shared ? tr("Refresh") : tr("Refresh from '%1'").arg(name));
    }
}

namespace {

// The selection is taken as it is, without the children of selected elements. With nothing
// selected, the tree is walked breadth first from the root's children; the root itself is left
// out.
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

// A carrier holding the slot's asset freshly read from `name`; null when
// the file cannot be read.
SkinElementSPtr reloaded(const SkinModel2SPtr &model, SkinElement *e, int slot, const QString &name)
{
    if (slot < 3) {
        auto fresh = FhSkinImageSPtr(new FhSkinImage);
        if (!fresh->loadFile(name))
            return SkinElementSPtr();
        fresh->sourceFile = name;
        // States above 0 need a button carrier, because record() returns null for them on any
        // other kind and sameAsStored reads the carrier through it.
        SkinElementImage *carrier = slot == 0 ? new SkinElementImage(model) : new SkinElementButton(model);
        // Pads the list so that the index exists: for slot 2 it ends with at least three records,
        // and only the one at index 2 is then replaced.
        while (carrier->images.size() <= slot)
            carrier->images << FhSkinImageSPtr(new FhSkinImage);
        carrier->images[slot] = fresh;
        return SkinElementSPtr(carrier);
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return SkinElementSPtr();
    if (isSvgSlot(slot)) {
        auto *carrier = new SkinElementSvg(model);
        // The target points into the carrier, so the writes below fill the carrier's own fields.
        // The bytes have to be read before the image, which is rendered from them.
        const SvgState target = svgState(carrier, slot - 3);
        *target.bytes = file.readAll();
        *target.image = renderSvgImage(*target.bytes, QSize());
        *target.name = name;
        return SkinElementSPtr(carrier);
    }
    // The thumbnail stays as it is; only the panel's player renders a new one.
    auto *carrier = new SkinElementLottie(model);
    carrier->lottieData = file.readAll();
    carrier->lottieSourceFile = name;
    carrier->lottiePreview = static_cast<SkinElementLottie *>(e)->lottiePreview.copy();
    return SkinElementSPtr(carrier);
}

// Whether the carrier's freshly read asset is what the element holds.
bool sameAsStored(SkinElement *e, int slot, const SkinElementSPtr &carrier)
{
    // Both the picture and its encoded bytes have to match, so a file saved again with other bytes
    // counts as changed even where the picture compares equal.
    if (slot < 3) {
        const FhSkinImage *stored = record(e, slot);
        const FhSkinImage *fresh = record(carrier.data(), slot);
        return stored && fresh && stored->samePicture(*fresh) && stored->encodedData() == fresh->encodedData();
    }
    if (isSvgSlot(slot))
        return *svgState(static_cast<SkinElementSvg *>(e), slot - 3).bytes
               == *svgState(static_cast<SkinElementSvg *>(carrier.data()), slot - 3).bytes;
    return static_cast<SkinElementLottie *>(e)->lottieData == static_cast<SkinElementLottie *>(carrier.data())->lottieData;
}

// A carrier holding the slot's stored asset without its link.
SkinElementSPtr unlinked(const SkinModel2SPtr &model, SkinElement *e, int slot)
{
    if (slot < 3) {
        SkinElementImage *carrier = nullptr;
        // Copying as the base class would drop the parts a button or node image adds, so the kind
        // picks the class to construct.
        if (e->kind() == SkinKind::Button)
            carrier = new SkinElementButton(*static_cast<SkinElementButton *>(e));
        else if (e->kind() == SkinKind::NodeImage)
            carrier = new SkinElementNodeImage(*static_cast<SkinElementNodeImage *>(e));
        else
            carrier = new SkinElementImage(*static_cast<SkinElementImage *>(e));
        // The copy shares the records; the changed one must be its own.
        carrier->images[slot] = FhSkinImageSPtr(new FhSkinImage(*carrier->images[slot]));
        // Only the carrier's own record loses its name. On a shared record this would take the
        // link from the live element at once, outside the controller's undo step.
        carrier->images[slot]->sourceFile.clear();
        return SkinElementSPtr(carrier);
    }
    // Unlike the image case, drawings start from a blank carrier with only this state filled in,
    // so the property id sent along has to name the same slot.
    if (isSvgSlot(slot)) {
        auto *carrier = new SkinElementSvg(model);
        const SvgState from = svgState(static_cast<SkinElementSvg *>(e), slot - 3);
        const SvgState to = svgState(carrier, slot - 3);
        to.name->clear();
        *to.bytes = *from.bytes;
        *to.image = from.image->copy();
        return SkinElementSPtr(carrier);
    }
    const auto *lottie = static_cast<SkinElementLottie *>(e);
    auto *carrier = new SkinElementLottie(model);
    carrier->lottieSourceFile.clear();
    carrier->lottieData = lottie->lottieData;
    carrier->lottiePreview = lottie->lottiePreview.copy();
    return SkinElementSPtr(carrier);
}

} // namespace

// Reads each linked file again and sends the controller only those assets that differ from the
// stored copy. Called with null or an unregistered object, it covers slots 0 to 5.
void SkinPropertiesAssets::refresh(const QObject *button)
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    if (!model || !controller)
        return;
    // A refresh button reloads its own slot; the window's command every
    // picture and drawing, not the animations.
    const int own = slotOf(button);
    const QList<int> chosenSlots = own >= 0 ? QList<int>{own} : QList<int>{0, 1, 2, 3, 4, 5};
    const QList<SkinElementSPtr> targets = assetTargets(model);
    if (targets.isEmpty())
        return;
    // The undo step opens with the first reload: a run that reloads nothing
    // leaves the skin unmodified.
    bool opened = false;
    QStringList missing;
    for (const SkinElementSPtr &e : targets) {
        for (int slot : chosenSlots) {
            if (!applies(e.data(), slot))
                continue;
            const QString name = linkedName(e.data(), slot);
            if (name.isEmpty())
                continue;
            if (!QFileInfo::exists(name)) {
                missing << tr("%1: %2").arg(e->id, QDir::toNativeSeparators(name));
                continue;
            }
            // Null when the file is there but cannot be loaded; the element then keeps its stored
            // copy.
            const SkinElementSPtr carrier = reloaded(model, e.data(), slot, name);
            // A file as it was when last read changes nothing: no step.
            if (!carrier || sameAsStored(e.data(), slot, carrier))
                continue;
            if (!opened) {
                controller->slotBeginUndoMacro(tr("Refresh Assets"));
                opened = true;
            }
            controller->slotModifyElement(e, carrier, slotId(slot));
        }
    }
    if (opened)
        controller->slotEndUndoMacro();
    if (!missing.isEmpty())
        FhAsker::warning(tr("Reload Linked Images"),
                         tr("The source files of these images are missing:\n%1").arg(missing.join(QLatin1Char('\n'))));
}

// Replaces each asset by a copy without its file name. Without a sender it covers all seven slots,
// including the animations, which refresh leaves out in that case.
void SkinPropertiesAssets::removeLinks(QWidget *senderWidget)
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    if (!model || !controller)
        return;
    QList<int> chosenSlots;
    if (!senderWidget)
        chosenSlots = {0, 1, 2, 3, 4, 5, LottieSlot};
    else if (const int own = slotOf(senderWidget); own >= 0)
        chosenSlots = {own};
    const QList<SkinElementSPtr> targets = assetTargets(model);
    // The singular title needs both a sender and at most one target: three selected images give
    // the plural even from one button.
    controller->slotBeginUndoMacro(targets.size() <= 1 && senderWidget ? tr("Remove Link to Source File")
                                                                       : tr("Remove Links to Source Files"));
    for (const SkinElementSPtr &e : targets) {
        for (int slot : std::as_const(chosenSlots)) {
            // unlinked() copies the record at this slot, so image slots without one have to be
            // passed over here.
            if (!applies(e.data(), slot) || (slot < 3 && !record(e.data(), slot)))
                continue;
            controller->slotModifyElement(e, unlinked(model, e.data(), slot), slotId(slot));
        }
    }
    controller->slotEndUndoMacro();
}

// The two actions differ in reach: revealing a file uses the active element, while removing goes
// through removeLinks to all the targets found there.
void SkinPropertiesAssets::showMenu(QPushButton *button, QPoint pos, QWidget *menuParent)
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model || !button)
        return;
    const int slot = slotOf(button);
    QMenu menu(menuParent);
    menu.addSeparator();
    QAction *show = menu.addAction(tr("Show Source File in Explorer"));
    QAction *remove = menu.addAction(tr("Remove Link to Source File"));
    // exec() blocks until the menu closes and returns null if nothing was chosen, which matches
    // neither branch.
    QAction *chosen = menu.exec(button->mapToGlobal(pos));
    if (chosen == show) {
        const SkinElementSPtr active = model->activeElement();
        // The slot is tested before the helpers are called because slotOf may give -1, which they
        // do not accept.
        const QString name = active && slot >= 0 && applies(active.data(), slot) ? linkedName(active.data(), slot)
                                                                                  : QString();
        if (!name.isEmpty())
            showInExplorer(name);
    } else if (chosen == remove) {
        removeLinks(button);
    }
}
