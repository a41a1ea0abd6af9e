/*
 * Edits the settings of the skin itself: canvas, language, stylesheet, margins and notes. The
 * constructor builds the controls into three content widgets of the panel and connects those that
 * hold a value to one slot. showSkin copies the model into the controls; slotPropertyModified goes
 * the other way, finds the changed control through sender() and passes its value with a property
 * id to the controller. The model is not written here. Model and controller are held weakly, so
 * the slot locks both before using them.
 */
#include "skinpropertiesskin.h"

#include "skinproperties.h"

#include "fhiconlabels.h"
#include "fhlanguageselector.h"
#include "fhskincontroller.h"
#include "skinpropertiescontrols.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace SkinPropertiesControls;

// The content passed in takes only the canvas, language and stylesheet controls. The pages for
// margins and notes are fetched from the panel by section id, so the panel must have created them
// before this runs.
SkinPropertiesSkin::SkinPropertiesSkin(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    QGridLayout *grid = gridOf(c);
    auto *group = new QGroupBox(tr("Canvas"), c);
    auto *g = new QGridLayout(group);
    g->setHorizontalSpacing(15);
    canvasWidth = intSpin(0, 2000, 10, group);
    canvasHeight = intSpin(0, 2000, 10, group);
    canvasGrid = intSpin(0, 99, 1, group);
    g->addWidget(new QLabel(tr("Width:"), group), 0, 0);
    g->addWidget(canvasWidth, 0, 1);
    g->addWidget(new QLabel(tr("Height:"), group), 0, 2);
    g->addWidget(canvasHeight, 0, 3);
    g->addWidget(new QLabel(tr("Grid:"), group), 1, 0);
    g->addWidget(canvasGrid, 1, 1);
    grid->addWidget(group, 0, 0, 1, 2);
    grid->addItem(new QSpacerItem(7, 7, QSizePolicy::Fixed, QSizePolicy::Fixed), 1, 0);
    grid->addWidget(new QLabel(tr("Language:"), c), 2, 0);
    // An empty skin language lets the player take the visitor's language.
    language = new FhLanguageSelector(c, true);
    auto *lh = new QHBoxLayout;
    lh->addWidget(language);
    lh->addStretch();
    grid->addLayout(lh, 2, 1);
    grid->addWidget(new QLabel(tr("Embedded Stylesheet:"), c), 3, 0);
    embeddedStylesheet = new QLineEdit(c);
    stylesheetEdit = m_panel->createValueEditorButton(embeddedStylesheet, tr("Embedded Stylesheet:"), true);
    auto *sh = new QHBoxLayout;
    sh->addWidget(embeddedStylesheet);
    sh->addWidget(stylesheetEdit);
    grid->addLayout(sh, 3, 1);
    // The slot tells the boxes apart by sender(), so a new box needs a connection here and an
    // entry in the slot's list as well.
    for (QSpinBox *s : {canvasWidth, canvasHeight, canvasGrid})
        connect(s, &QSpinBox::valueChanged, this, &SkinPropertiesSkin::slotPropertyModified);
    connect(language, &FhLanguageSelector::languageSelected, this, &SkinPropertiesSkin::slotPropertyModified);
    // editingFinished comes on Enter or when the focus leaves, so a half-typed stylesheet is not
    // sent with each key.
    connect(embeddedStylesheet, &QLineEdit::editingFinished, this, &SkinPropertiesSkin::slotPropertyModified);

    // Margins: a cross of four spin boxes.
    QWidget *m = m_panel->content(SkinProperties::SectionMargins);
    QGridLayout *mg = gridOf(m);
    marginTop = intSpin(0, 9999, 10, m);
    marginBottom = intSpin(0, 9999, 10, m);
    marginLeft = intSpin(0, 9999, 10, m);
    marginRight = intSpin(0, 9999, 10, m);
    // The leading stretch pushes the label to the right edge of its cell, next to the box in the
    // following column. The layout has no parent until addLayout takes it over.
    auto labelled = [m](const QString &text) {
        auto *h = new QHBoxLayout;
        h->addStretch();
        h->addWidget(new QLabel(text, m));
        return h;
    };
    mg->addLayout(labelled(tr("Top:")), 0, 0);
    mg->addWidget(marginTop, 0, 1, Qt::AlignLeft);
    // The left margin keeps label and box in one cell, with a stretch on both sides, because
    // column 1 of this row is needed for the "Right:" label.
    auto *left = labelled(tr("Left:"));
    left->addWidget(marginLeft);
    left->addStretch();
    mg->addLayout(left, 1, 0);
    mg->addLayout(labelled(tr("Right:")), 1, 1);
    mg->addWidget(marginRight, 1, 2, Qt::AlignLeft);
    mg->addLayout(labelled(tr("Bottom:")), 2, 0);
    mg->addWidget(marginBottom, 2, 1, Qt::AlignLeft);
    for (QSpinBox *s : {marginTop, marginBottom, marginLeft, marginRight})
        connect(s, &QSpinBox::valueChanged, this, &SkinPropertiesSkin::slotPropertyModified);

    // Skin notes.
    QWidget *n = m_panel->content(SkinProperties::SectionSkinNotes);
    n->layout()->setContentsMargins(2, 2, 2, 2);
    skinNotes = new FhTextEdit(n);
    n->layout()->addWidget(skinNotes);
    connect(skinNotes, &FhTextEdit::editingFinished, this, &SkinPropertiesSkin::slotPropertyModified);
}

// The model must not be null. setValue emits valueChanged when the number differs, so these calls
// reach slotPropertyModified as well.
void SkinPropertiesSkin::showSkin(const SkinModel2SPtr &model)
{
    canvasWidth->setValue(model->width);
    canvasHeight->setValue(model->height);
    canvasGrid->setValue(model->grid);
    language->setLanguageCode(model->language);
    marginTop->setValue(model->marginTop);
    marginBottom->setValue(model->marginBottom);
    marginLeft->setValue(model->marginLeft);
    marginRight->setValue(model->marginRight);
    // A stylesheet of exactly one space counts as none: " " shows an empty field, while " a" is
    // shown unchanged.
    const QString sheet = model->embeddedStylesheet == QLatin1String(" ") ? QString() : model->embeddedStylesheet;
    embeddedStylesheet->setText(sheet);
    skinNotes->setText(model->skinNotes);
}

void SkinPropertiesSkin::slotPropertyModified()
{
    // Without this check, showing another skin would send its own values back as modifications.
    if (filling())
        return;
    const SkinModel2SPtr model = m_model.toStrongRef();
    // A selected sound shows its own section instead.
    if (!model || !model->selectedElements.isEmpty() || model->containerOpened || model->selectedSound)
        return;
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    if (!controller)
        return;
    QObject *s = sender();
    const QList<QPair<QSpinBox *, CanvasProperties>> numbers{
        {canvasWidth, CanvasWidth}, {canvasHeight, CanvasHeight}, {canvasGrid, CanvasGrid},
        {marginLeft, MarginLeft},   {marginRight, MarginRight},   {marginTop, MarginTop},
        {marginBottom, MarginBottom}};
    // Each signal sends one setting: marginLeft changed to 20 calls slotModifySkinSettings(20,
    // MarginLeft) and returns before the text controls are compared.
    for (const auto &[box, prop] : numbers) {
        if (s == box) {
            controller->slotModifySkinSettings(box->value(), prop);
            return;
        }
    }
    if (s == language)
        controller->slotModifySkinSettings(language->languageCode(), SkinLanguage);
    else if (s == embeddedStylesheet)
        controller->slotModifySkinSettings(embeddedStylesheet->text(), EmbeddedStylesheet);
    else if (s == skinNotes)
        controller->slotModifySkinSettings(skinNotes->toPlainText(), SkinNotes);
}
