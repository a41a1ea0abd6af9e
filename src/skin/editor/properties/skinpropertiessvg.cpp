// The "SVG Image" section: the drawings of the three states of an SVG
// element, converting to buttons, the first-frame flag and the alt text.
#include "skinproperties.h"

#include "fhiconpixmap.h"
#include "skinelementresizable.h"
#include "skinfunctions.h"
#include "skinvaluewidgets.h"
#include "skinvocabulary.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

void SkinProperties::createSvgImageSection()
{
    QWidget *c = m_contents[SectionSvgImage];
    auto *g = static_cast<QGridLayout *>(c->layout());
    g->setColumnMinimumWidth(0, 80);
    const QString labels[3] = {tr("Normal:"), tr("Mouse Over:"), tr("Mouse Pressed:")};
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
        connect(svgChange[state], &QToolButton::clicked, this, &SkinProperties::changeImage);
        svgPick[state] = new QPushButton(cell);
        svgPick[state]->setIcon(QIcon(QStringLiteral(":/images/skin_widgets.png")));
        svgPick[state]->setToolTip(tr("Pick graphic from components toolbox."));
        svgPick[state]->setAutoDefault(false);
        h->addWidget(svgPick[state]);
        connect(svgPick[state], &QPushButton::clicked, this, &SkinProperties::getGraphicFromCompToolbox);
        svgRefresh[state] = new QPushButton(cell);
        svgRefresh[state]->setIcon(QIcon(QStringLiteral(":/images/actions/refresh.png")));
        svgRefresh[state]->setToolTip(tr("Refresh"));
        svgRefresh[state]->setAutoDefault(false);
        svgRefresh[state]->setContextMenuPolicy(Qt::CustomContextMenu);
        h->addWidget(svgRefresh[state]);
        connect(svgRefresh[state], &QPushButton::clicked, this, &SkinProperties::slotRefreshAssets);
        connect(svgRefresh[state], &QPushButton::customContextMenuRequested, this,
                &SkinProperties::showContextMenuRefreshButtons);
        if (removes[state]) {
            *removes[state] = new QToolButton(cell);
            (*removes[state])->setText(tr("Remove"));
            h->addWidget(*removes[state]);
            connect(*removes[state], &QToolButton::clicked, this, &SkinProperties::clearImage);
        }
        h->addStretch();
        g->addWidget(cell, state, 1, 1, 3);
        connect(svgPreview[state], &ImageLabel::signalImageChanged, this, &SkinProperties::slotPropertyModified);
    }
    convertButtonSvg = new QToolButton(c);
    convertButtonSvg->setText(tr("Convert to Button"));
    g->addWidget(convertButtonSvg, 3, 1, 1, 3, Qt::AlignLeft);
    connect(convertButtonSvg, &QToolButton::clicked, this, &SkinProperties::convertToButton);
    g->addWidget(new QLabel(tr("Download:"), c), 4, 0);
    svgFirstFrame = new QCheckBox(tr("Export to first frame"), c);
    g->addWidget(svgFirstFrame, 4, 1, 1, 3);
    connect(svgFirstFrame, &QCheckBox::stateChanged, this, &SkinProperties::slotPropertyModified);
    g->addWidget(new QLabel(tr("Alternative Text:"), c), 5, 0);
    svgAltText = new QLineEdit(c);
    g->addWidget(svgAltText, 5, 1, 1, 3);
    connect(svgAltText, &QLineEdit::textEdited, this, &SkinProperties::slotPropertyModified);
}

void SkinProperties::fillSvg(const QList<SkinElementSPtr> &elements)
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
        bool same = !ref.isEmpty();
        for (const SkinElementSPtr &e : elements) {
            if (const auto *svg = dynamic_cast<const SkinElementSvg *>(e.data()); svg && same)
                same = bytes(svg, state) == ref;
        }
        QImage image = rendered(first, state);
        if (same && image.isNull())
            image = renderSvgImage(ref, QSize());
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
    fillRefreshButtons(elements);
    svgFirstFrame->setCheckState(flagSame ? (first->firstFrame ? Qt::Checked : Qt::Unchecked) : Qt::PartiallyChecked);
    const QString alt = altSame ? first->altText : QString();
    if (svgAltText->text() != alt)
        svgAltText->setText(alt);
}

bool SkinProperties::dispatchSvg(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active)
{
    const bool mine = s == svgPreview[0] || s == svgPreview[1] || s == svgPreview[2] || s == svgFirstFrame
                      || s == svgAltText;
    if (!mine)
        return false;
    if (active->kind() != SkinKind::Svg)
        return true;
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
        c->renderedNormal = heldImages[0].image;
        c->imageNormalSourceFile = heldImages[0].sourceFile;
        id = SvgNormal;
    } else if (s == svgPreview[1]) {
        c->svgOver = heldImages[1].data;
        c->renderedOver = heldImages[1].image;
        c->imageOverSourceFile = heldImages[1].sourceFile;
        id = SvgOver;
    } else {
        c->svgActive = heldImages[2].data;
        c->renderedActive = heldImages[2].image;
        c->imageActiveSourceFile = heldImages[2].sourceFile;
        id = SvgActive;
    }
    sendElement(SkinElementSPtr(c), id);
    return true;
}
