/*
 * Edits the drawings an SVG element shows in its three states, indexed 0 normal, 1 over and 2
 * pressed throughout. A drawing chosen from a dialog or the toolbox goes through
 * setImageFromFilename into heldImages and then into the preview; the preview's change signal
 * starts the edit, and dispatch reads the drawing back from heldImages. Removing takes the same
 * path with an empty image. fill shows the selection without touching heldImages, so these hold
 * only what the user chose or removed.
 */
#include "skinpropertiessvg.h"

#include "skinproperties.h"

#include "fhiconpixmap.h"
#include "fhskincontroller.h"
#include "imagelabel.h"
#include "skinelementresizable.h"
#include "skinelementsvg.h"
#include "skinfunctions.h"
#include "skinvocabulary.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

SkinPropertiesSvg::SkinPropertiesSvg(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    // The cast is unchecked: the content widget must already have a QGridLayout.
    auto *g = static_cast<QGridLayout *>(c->layout());
    g->setColumnMinimumWidth(0, 80);
    const QString labels[3] = {tr("Normal:"), tr("Mouse Over:"), tr("Mouse Pressed:")};
    // Pointers to the member pointers let the loop create the remove buttons in place. The null
    // for state 0 means that the normal drawing gets no such button.
    QToolButton **removes[3] = {nullptr, &svgRemoveOver, &svgRemovePressed};
    for (int state = 0; state < 3; ++state) {
        g->addWidget(new QLabel(labels[state], c), state, 0);
        auto *cell = new QWidget(c);
        auto *h = new QHBoxLayout(cell);
        h->setContentsMargins(0, 0, 0, 0);
        svgPreview[state] = new ImageLabel(cell);
        h->addWidget(svgPreview[state]);
        svgChange[state] = new QToolButton(cell);
        svgChange[state]->setText(tr("Change..."));
        h->addWidget(svgChange[state]);
        connect(svgChange[state], &QToolButton::clicked, this, &SkinPropertiesSvg::changeImage);
        svgPick[state] = new QPushButton(cell);
        svgPick[state]->setIcon(QIcon(QStringLiteral(":/images/skin_widgets.png")));
        svgPick[state]->setToolTip(tr("Pick graphic from components toolbox."));
        // In a dialog, an auto-default button could be triggered by Enter pressed in a line edit.
        svgPick[state]->setAutoDefault(false);
        h->addWidget(svgPick[state]);
        // The lambda runs long after the loop has ended, so it captures this copy of the pointer.
        // The button is later compared with svgPick to find the state.
        QPushButton *pick = svgPick[state];
        connect(pick, &QPushButton::clicked, this, [this, pick] { m_panel->pickFromToolbox(pick, 1); });
        svgRefresh[state] = new QPushButton(cell);
        svgRefresh[state]->setIcon(QIcon(QStringLiteral(":/images/actions/refresh.png")));
        svgRefresh[state]->setToolTip(tr("Refresh"));
        svgRefresh[state]->setAutoDefault(false);
        svgRefresh[state]->setContextMenuPolicy(Qt::CustomContextMenu);
        // Adding the state to AssetSvg gives 0, 1 and 2 above it, so the three asset ids must stay
        // consecutive and in the order of the states.
        m_panel->setAssetButton(SkinProperties::AssetSvg + state, svgRefresh[state]);
        h->addWidget(svgRefresh[state]);
        connect(svgRefresh[state], &QPushButton::clicked, m_panel, &SkinProperties::slotRefreshAssets);
        connect(svgRefresh[state], &QPushButton::customContextMenuRequested, m_panel,
                &SkinProperties::showContextMenuRefreshButtons);
        if (removes[state]) {
            *removes[state] = new QToolButton(cell);
            (*removes[state])->setText(tr("Remove"));
            h->addWidget(*removes[state]);
            connect(*removes[state], &QToolButton::clicked, this, &SkinPropertiesSvg::clearImage);
        }
        h->addStretch();
        g->addWidget(cell, state, 1, 1, 3);
        connect(svgPreview[state], &ImageLabel::signalImageChanged, this, &SkinPropertiesSvg::slotPropertyModified);
    }
    convertButtonSvg = new QToolButton(c);
    convertButtonSvg->setText(tr("Convert to Button"));
    g->addWidget(convertButtonSvg, 3, 1, 1, 3, Qt::AlignLeft);
    connect(convertButtonSvg, &QToolButton::clicked, this, &SkinPropertiesSvg::convertToButton);
    g->addWidget(new QLabel(tr("Download:"), c), 4, 0);
    svgFirstFrame = new QCheckBox(tr("Export to first frame"), c);
    g->addWidget(svgFirstFrame, 4, 1, 1, 3);
    connect(svgFirstFrame, &QCheckBox::stateChanged, this, &SkinPropertiesSvg::slotPropertyModified);
    g->addWidget(new QLabel(tr("Alternative Text:"), c), 5, 0);
    svgAltText = new QLineEdit(c);
    g->addWidget(svgAltText, 5, 1, 1, 3);
    connect(svgAltText, &QLineEdit::textEdited, this, &SkinPropertiesSvg::slotPropertyModified);
}

// The list must not be empty, as first() requires an element. If the first one is no SVG the
// controls keep their content; other elements that are no SVG are skipped in the comparisons.
void SkinPropertiesSvg::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &)
{
    const auto *first = dynamic_cast<const SkinElementSvg *>(elements.first().data());
    if (!first)
        return;
    auto bytes = [](const SkinElementSvg *e, int state) {
        return state == 0 ? e->svgNormal : state == 1 ? e->svgOver : e->svgActive;
    };
    auto rendered = [](const SkinElementSvg *e, int state) {
        return state == 0 ? e->renderedNormal : state == 1 ? e->renderedOver : e->renderedActive;
    };
    bool flagSame = true, altSame = true;
    for (int state = 0; state < 3; ++state) {
        // A skin read from a file keeps only the bytes, so the drawing is
        // rendered here when the element holds no rendering yet.
        const QByteArray ref = bytes(first, state);
        // A preview appears only if all selected SVGs hold the same bytes. Two elements with equal
        // normal but different over drawings show the first preview and leave the second blank. An
        // empty reference starts as false, so nothing is rendered for it.
        bool same = !ref.isEmpty();
        for (const SkinElementSPtr &e : elements) {
            if (const auto *svg = dynamic_cast<const SkinElementSvg *>(e.data()); svg && same)
                same = bytes(svg, state) == ref;
        }
        QImage image = rendered(first, state);
        if (same && image.isNull())
            image = renderSvgImage(ref, QSize());
        // Showing a selection must not count as choosing a drawing; unblocked, the preview's
        // change signal would reach slotPropertyModified.
        const QSignalBlocker block(svgPreview[state]);
        svgPreview[state]->setImage(same && !image.isNull()
                                        ? iconPixmap(svgPreview[state], image, QSize(24, 24), Qt::KeepAspectRatio)
                                        : QPixmap());
    }
    for (const SkinElementSPtr &e : elements) {
        if (const auto *svg = dynamic_cast<const SkinElementSvg *>(e.data())) {
            flagSame = flagSame && svg->firstFrame == first->firstFrame;
            altSame = altSame && svg->altText == first->altText;
        }
    }
    m_panel->fillRefreshButtons(elements);
    // Elements that disagree on the flag show the partial state; a differing alternative text
    // shows an empty field.
    svgFirstFrame->setCheckState(flagSame ? (first->firstFrame ? Qt::Checked : Qt::Unchecked) : Qt::PartiallyChecked);
    const QString alt = altSame ? first->altText : QString();
    // setText moves the cursor to the end, so an equal text is left alone to keep the user's place
    // while typing.
    if (svgAltText->text() != alt)
        svgAltText->setText(alt);
}

void SkinPropertiesSvg::dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active)
{
    // Senders of other sections are turned away before anything is allocated. The final else below
    // relies on this, as only svgPreview[2] can be left there.
    const bool mine = s == svgPreview[0] || s == svgPreview[1] || s == svgPreview[2] || s == svgFirstFrame
                      || s == svgAltText;
    if (!mine)
        return;
    if (active->kind() != SkinKind::Svg)
        return;
    // This element only carries the change: one property is set and the id names it. For a
    // drawing, that means bytes, rendering and source file together.
    auto *c = new SkinElementSvg(model);
    PropertiesElements id;
    if (s == svgFirstFrame) {
        c->firstFrame = svgFirstFrame->isChecked();
        id = SvgFirstFrame;
    } else if (s == svgAltText) {
        c->altText = svgAltText->text();
        id = SvgAltText;
    } else if (s == svgPreview[0]) {
        c->svgNormal = heldImages[0].data;
        c->renderedNormal = heldImages[0].image();
        c->imageNormalSourceFile = heldImages[0].sourceFile;
        id = SvgNormal;
    } else if (s == svgPreview[1]) {
        c->svgOver = heldImages[1].data;
        c->renderedOver = heldImages[1].image();
        c->imageOverSourceFile = heldImages[1].sourceFile;
        id = SvgOver;
    } else {
        c->svgActive = heldImages[2].data;
        c->renderedActive = heldImages[2].image();
        c->imageActiveSourceFile = heldImages[2].sourceFile;
        id = SvgActive;
    }
    sendElement(SkinElementSPtr(c), id);
}

void SkinPropertiesSvg::changeImage()
{
    if (!m_model.toStrongRef())
        return;
    // sender() is valid only while the slot is running for its signal, so the button is taken here
    // and passed on as an argument.
    QWidget *button = qobject_cast<QWidget *>(sender());
    const QString fn = m_panel->chooseOpenFile(tr("Change SVG Image"), tr("SVG Files (*.svg *.svgz)"));
    if (m_window)
        m_window->raise();
    // A cancelled dialog keeps the remembered folder.
    if (fn.isEmpty())
        return;
    setImageFromFilename(fn, button);
}

// The state comes from the button: svgChange[1] or svgPick[1] gives 1. A null or unknown button
// leaves -1 and no drawing is changed.
void SkinPropertiesSvg::setImageFromFilename(QString fn, QWidget *senderButton)
{
    if (fn.isEmpty())
        return;
    // The folder is remembered before the file is checked, so it is kept even when the file is
    // missing or cannot be opened.
    m_panel->lastPath() = QFileInfo(fn).absolutePath();
    if (!QFileInfo::exists(fn))
        return;
    int svgState = -1;
    for (int i = 0; i < 3; ++i) {
        if (senderButton && (senderButton == svgChange[i] || senderButton == svgPick[i]))
            svgState = i;
    }
    QFile file(fn);
    if (svgState < 0 || !file.open(QIODevice::ReadOnly))
        return;
    FhSkinImage &held = heldImages[svgState];
    held.data = file.readAll();
    held.setPicture(renderSvgImage(held.data, QSize()));
    held.sourceFile = fn;
    // This comes last because dispatch reads heldImages in answer to the preview's signal; set
    // earlier, it would send the previous drawing.
    svgPreview[svgState]->setImage(iconPixmap(svgPreview[svgState], held.image(), QSize(24, 24), Qt::KeepAspectRatio));
}

void SkinPropertiesSvg::clearImage()
{
    QObject *s = sender();
    // Only the two remove buttons give a state; any other sender ends at -1.
    const int state = s == svgRemoveOver ? 1 : s == svgRemovePressed ? 2 : -1;
    if (state < 0)
        return;
    // The held image is emptied before the preview, so that the edit sends empty bytes and no
    // source file.
    heldImages[state] = FhSkinImage();
    svgPreview[state]->setImage(QPixmap());
}

// No element is passed on; the controller works from the selection, so an empty one is stopped
// here.
void SkinPropertiesSvg::convertToButton()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    if (!model || !controller || model->selectedElements.isEmpty())
        return;
    controller->slotConvertSelectedSVGToButton();
}

// Returns false when pickedFile yields no name, and true once the pick was dealt with, even if no
// drawing was changed.
bool SkinPropertiesSvg::toolboxGraphicPicked(QPushButton *requester, const QStringList &filenames)
{
    const std::optional<QString> name = pickedFile(requester, svgPick, filenames);
    if (!name)
        return false;
    const SkinModel2SPtr model = m_model.toStrongRef();
    const SkinElementSPtr active = model ? model->activeElement() : SkinElementSPtr();
    // Anything but a drawing selected meanwhile takes none; the folder is remembered.
    if (!active || active->kind() != SkinKind::Svg) {
        rememberFolderOf(*name);
        return true;
    }
    // The requester is one of svgPick, from which setImageFromFilename finds the state.
    setImageFromFilename(*name, requester);
    return true;
}
