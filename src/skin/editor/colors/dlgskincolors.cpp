/*
 * Lets the user recolor the selected skin elements, or the whole skin when nothing is selected.
 * The constructor has the model collect color entries, wraps them in widgets and groups the
 * widgets that share a key into rows. Clicks on rows maintain selectedWidgets, the list that the
 * color, slider and externalize slots work on. Slider moves stay pending on the widgets as shifts
 * until applySliders() turns them into each entry's newColor. Apply then hands the entries to the
 * model, while every way of rejecting the dialog restores the document's externalized colors from
 * copies taken at the start.
 */
#include "dlgskincolors.h"

#include "fhasker.h"
#include "fhiconlabels.h"
#include "fhskincolor.h"
#include "fhskincolorrow.h"
#include "fhskincolors.h"
#include "fhskincolorwidget.h"
#include "fhskincontroller.h"
#include "scrollareacolors.h"
#include "skinexternalizedcolor.h"
#include "skinmodel2.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Ordered by kind, with kind 1 at index 0, so an insertion or swap renames every kind behind it.
// The macro only marks the strings for translation; the lookup happens in colorKindName().
const char *const kindNames[] = {
    QT_TRANSLATE_NOOP("DlgSkinColors", "Rectangle Element Background"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Rectangle Element Background Logic Block"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Rectangle Element Border"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Rectangle Element Border Logic Block"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Text Element Background"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Text Element Background Logic Block"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Text Element Border"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Text Element Border Logic Block"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Text Element Text"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Text Element Text Logic Block"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Scroll Area Element Background"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Scroll Area Element Background Logic Block"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Scroll Area Element Border"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Scroll Area Element Scrollbars Background"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Scroll Area Element Scrollbars Foreground"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Scroll Area Element Scrollbars Corner"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Scroll Area Element Border Logic Block"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "External Image Element Background"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "External Image Element Background Logic Block"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "External Image Element Border"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "External Image Element Border Logic Block"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Map Element Border"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Map Element Border Logic Block"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Map Element Radar"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Seekbar Element Background"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Seekbar Element Border"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Seekbar Element Playback"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Seekbar Element Download"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Seekbar Element Playhead"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Svg Element Fill"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Svg Element Stroke"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Svg Element StopColor"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Svg Element FloodColor"),
    QT_TRANSLATE_NOOP("DlgSkinColors", "Svg Element LightingColor"),
};

} // namespace

// Valid kinds run from 1 to 34, the length of the table; kind 17, for example, reads index 16.
// Anything else, including the kind 0 that selectionChanged() treats as a whole row, yields an
// empty string.
QString DlgSkinColors::colorKindName(int kind)
{
    if (kind < 1 || kind > 34)
        return QString();
    return tr(kindNames[kind - 1]);
}

DlgSkinColors::DlgSkinColors(QSharedPointer<FhSkinController> controller, QSharedPointer<SkinModel2> skinModel,
                             QWidget *parent)
    : FhDialog(parent)
    , controller(controller)
    , skinModel(skinModel)
{
    QStringList scopeIds;
    if (skinModel) {
        // Deep copies, because the document's list can change while the dialog is open and
        // reject() must bring back the state found here.
        for (const SkinExternalizedColor *x : std::as_const(skinModel->externalizedColors))
            savedColors.append(new SkinExternalizedColor(*x));
        // No selection means the whole skin: the scope is then the single id "*" and the elements
        // are gathered from the root. Otherwise the scope is the ids of the selected elements,
        // each listed once.
        if (skinModel->selectedElements.isEmpty()) {
            scopeIds = {QStringLiteral("*")};
            scopeElements = FhSkinColors::elementsBreadthFirst(skinModel->root);
        } else {
            scopeElements = skinModel->selectedElements;
            for (const SkinElementSPtr &e : std::as_const(scopeElements))
                scopeIds.append(e->id);
            scopeIds.removeDuplicates();
        }
    }
    model = std::make_unique<FhSkinColors>(controller, skinModel, scopeElements);
    model->scopeIds = scopeIds;
    if (model->colors.isEmpty()) {
        const bool selection = skinModel && !skinModel->selectedElements.isEmpty();
        FhAsker::warning(tr("Warning"), selection
                                            ? tr("Your current selection of skin elements has no colorizable properties!")
                                            : tr("Your current skin has no elements with colorizable properties!"));
        // Construction carries on after the warning, so the dialog is complete but has no rows.
        empty = true;
    }
    for (auto it = model->colors.cbegin(); it != model->colors.cend(); ++it)
        addColorWidget(it.value());
    // colorWidgets holds several widgets under one key; taking each key once gives one row per key
    // with all of its widgets.
    const QStringList keys = colorWidgets.uniqueKeys();
    for (const QString &key : keys) {
        auto *row = new FhSkinColorRow(colorWidgets.values(key));
        connect(row, &FhSkinColorRow::colorClicked, this, &DlgSkinColors::selectionChanged);
        connect(row, &FhSkinColorRow::colorChanged, this, &DlgSkinColors::colorSet);
        colorRows.append(row);
    }
    // Has to follow the loop above, since the layout picks up the rows from colorRows.
    buildLayout();
    setMinimumSize(800, 600);
    setWindowTitle(tr("Change Colors"));
}

DlgSkinColors::~DlgSkinColors()
{
    // Frees only the dialog's own copies; reject() gives the document fresh clones, never these
    // pointers.
    qDeleteAll(savedColors);
}

void DlgSkinColors::buildLayout()
{
    mainLayout = new QVBoxLayout(this);

    colorsBox = new QGroupBox(tr("Skin Colors"), this);
    auto *colorsLayout = new QVBoxLayout(colorsBox);
    auto *headings = new QGridLayout;
    headings->setColumnMinimumWidth(0, 66);
    headings->setColumnStretch(0, 0);
    auto *headingRow = new QHBoxLayout;
    auto *original = new QHBoxLayout;
    original->addWidget(new QLabel(tr("Original Color:"), colorsBox));
    headingRow->addLayout(original, 1);
    auto *newColor = new QHBoxLayout;
    newColor->addWidget(new QLabel(tr("New Color:"), colorsBox));
    newColor->addWidget(new FhInfoIcon(tr("To edit a color, double-click it."), QString(), QString(), colorsBox));
    newColor->addStretch();
    headingRow->addLayout(newColor, 1);
    headingRow->addSpacing(30);
    headings->addLayout(headingRow, 0, 1);
    colorsLayout->addLayout(headings);

    scroll = new ScrollAreaColors(colorsBox);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    rowsLayout = new QVBoxLayout(content);
    for (FhSkinColorRow *row : std::as_const(colorRows))
        rowsLayout->addWidget(row);
    // Takes up the spare height, so that a few rows stay at the top instead of spreading out.
    rowsLayout->addStretch(10);
    scroll->setWidget(content);
    connect(scroll, &ScrollAreaColors::deselectColors, this, &DlgSkinColors::deselectColors);
    colorsLayout->addWidget(scroll);
    mainLayout->addWidget(colorsBox);

    transformBox = new QGroupBox(tr("Transform Colors"), this);
    // Stays disabled until selectionChanged() finds at least one selected widget, because the
    // sliders act only on the selection.
    transformBox->setEnabled(false);
    auto *sliders = new QGridLayout(transformBox);
    auto addSlider = [&](int row, const QString &label, int range) {
        auto *slider = new QSlider(Qt::Horizontal, transformBox);
        // The range is symmetric so that the middle position, 0, means no shift; hue runs from
        // -180 to 180, half the color circle each way.
        slider->setRange(-range, range);
        sliders->addWidget(new QLabel(label, transformBox), row, 0);
        sliders->addWidget(slider, row, 1);
        connect(slider, &QSlider::valueChanged, this, &DlgSkinColors::sliderValueChanged);
        return slider;
    };
    hue = addSlider(0, tr("Hue:"), 180);
    saturation = addSlider(1, tr("Saturation:"), 100);
    lightness = addSlider(2, tr("Lightness:"), 100);
    sliders->setColumnStretch(1, 10);
    mainLayout->addWidget(transformBox);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(tr("Cancel"), this);
    auto *apply = new QPushButton(tr("Apply"), this);
    connect(cancel, &QPushButton::clicked, this, &DlgSkinColors::rejectColors);
    connect(apply, &QPushButton::clicked, this, &DlgSkinColors::applyColors);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    mainLayout->addLayout(buttons);
}

void DlgSkinColors::setExternalizedColors(QList<SkinExternalizedColor *> *list)
{
    model->linkExternalizedColors(list);
    for (FhSkinColorRow *row : std::as_const(colorRows))
        row->update();
}

void DlgSkinColors::addColorWidget(FhSkinColor *entry)
{
    if (!entry)
        return;
    const QString key = entry->key();
    // Entries with equal keys lie next to each other, so the walk stops at the first other key. An
    // entry equal in key, kind and foundColor to one already shown gets no second widget; a
    // difference in kind or foundColor is enough for its own.
    for (auto it = colorWidgets.constFind(key); it != colorWidgets.cend() && it.key() == key; ++it) {
        if (it.value()->entry->kind == entry->kind && it.value()->entry->foundColor == entry->foundColor)
            return;
    }
    auto *w = new FhSkinColorWidget(this, entry, true);
    connect(w, &FhSkinColorWidget::externalizeColor, this, &DlgSkinColors::externalizeColor);
    connect(w, &FhSkinColorWidget::renameExternalizedColor, this, &DlgSkinColors::renameExternalizedColor);
    colorWidgets.insert(key, w);
}

// Keeps the widget's flag and selectedWidgets in step. The check for duplicates means that loops
// over the selection visit a widget once.
void DlgSkinColors::select(FhSkinColorWidget *w, bool on)
{
    w->selected = on;
    if (on) {
        if (!selectedWidgets.contains(w))
            selectedWidgets.append(w);
    } else {
        selectedWidgets.removeAll(w);
    }
    w->update();
}

void DlgSkinColors::selectionChanged(FhSkinColorWidget *w, bool ctrl)
{
    if (!w || !w->entry)
        return;
    // Pending shifts belong to the old selection, so they are written to its entries before the
    // selection changes.
    applySliders();
    if (ctrl) {
        w->selected = !w->selected;
    } else if (!w->selected) {
        // A plain click on an unselected widget replaces the selection. A plain click on a
        // selected one skips this, so a multiple selection survives it.
        for (FhSkinColorWidget *other : std::as_const(colorWidgets)) {
            if (other != w && other->selected) {
                other->selected = false;
                other->update();
            }
        }
        selectedWidgets.clear();
        w->selected = true;
    }
    w->update();
    const QString key = w->entry->key();
    // A kind 0 widget stands for its whole row: the other widgets with its key take over its
    // state, whether selected or deselected.
    if (w->entry->kind == 0) {
        for (FhSkinColorWidget *other : colorWidgets.values(key)) {
            if (other != w)
                select(other, w->selected);
        }
    } else if (ctrl) {
        // Once single widgets are toggled, the row no longer counts as selected as a whole, so its
        // kind 0 widget drops out. With kinds 0, 3 and 4 selected, a ctrl-click on 3 leaves only
        // 4.
        for (FhSkinColorWidget *other : colorWidgets.values(key)) {
            if (other->entry->kind == 0)
                select(other, false);
        }
    }
    // So far only the flag of w was changed; this brings selectedWidgets into line with it.
    select(w, w->selected);
    transformBox->setEnabled(!selectedWidgets.isEmpty());
}

void DlgSkinColors::deselectColors()
{
    for (FhSkinColorWidget *w : std::as_const(selectedWidgets)) {
        w->selected = false;
        w->update();
    }
    // Must run before the list is cleared, because it walks selectedWidgets; in the reverse order
    // the pending shifts would not reach newColor.
    applySliders();
    selectedWidgets.clear();
    transformBox->setEnabled(false);
}

void DlgSkinColors::colorSet(QColor color)
{
    for (FhSkinColorWidget *w : std::as_const(selectedWidgets)) {
        // The chosen color replaces any pending shift, which would otherwise be applied on top of
        // it by the next applySliders().
        w->previewColor = QColor();
        w->hueShift = w->saturationShift = w->lightnessShift = 0;
        w->entry->newColor = color;
        w->setToolTip(color.name(QColor::HexRgb));
        w->update();
    }
}

void DlgSkinColors::sliderValueChanged()
{
    // All three sliders share this slot, and only the one that moved is copied. With hue at 30 and
    // lightness then moved to -20, the widget holds both shifts, and newColor is still untouched.
    const QObject *slider = sender();
    for (FhSkinColorWidget *w : std::as_const(selectedWidgets)) {
        if (slider == hue)
            w->hueShift = hue->value();
        else if (slider == saturation)
            w->saturationShift = saturation->value();
        else if (slider == lightness)
            w->lightnessShift = lightness->value();
        w->updatePreview();
        w->update();
    }
}

void DlgSkinColors::applySliders()
{
    for (FhSkinColorWidget *w : std::as_const(selectedWidgets)) {
        // Widgets without a shift are skipped, since their previewColor may be the invalid QColor
        // set by an earlier reset and would overwrite newColor.
        if (w->hueShift || w->saturationShift || w->lightnessShift) {
            w->updatePreview();
            w->entry->newColor = w->previewColor;
        }
    }
    for (FhSkinColorWidget *w : std::as_const(selectedWidgets)) {
        w->previewColor = QColor();
        // With the shifts back at zero, a second call does not apply them again.
        w->hueShift = w->saturationShift = w->lightnessShift = 0;
        w->setToolTip(w->entry->newColor.name(QColor::HexRgb));
        w->update();
    }
    for (QSlider *s : {hue, saturation, lightness}) {
        // Without the blocker, setValue(0) would call sliderValueChanged(), which would give the
        // selected widgets a preview again right after it was cleared.
        const QSignalBlocker block(s);
        s->setValue(0);
    }
}

void DlgSkinColors::applyColors()
{
    // Slider moves not yet written to newColor would be missing from what the model applies.
    applySliders();
    model->apply();
    accept();
}

void DlgSkinColors::rejectColors()
{
    reject();
}

// Overrides the dialog's virtual reject(), so Escape and closing the window restore the colors
// just as Cancel does.
void DlgSkinColors::reject()
{
    // The dialog holds the document weakly; if it is already gone, there is nothing to restore and
    // the dialog just closes.
    if (const QSharedPointer<SkinModel2> document = skinModel.toStrongRef()) {
        // The list holds raw pointers, so the current objects are deleted before clear() drops
        // them and clones of the saved ones move in.
        qDeleteAll(document->externalizedColors);
        document->externalizedColors.clear();
        for (const SkinExternalizedColor *x : std::as_const(savedColors))
            document->externalizedColors.append(new SkinExternalizedColor(*x));
    }
    FhDialog::reject();
}

void DlgSkinColors::externalizeColor(FhSkinColor *f, QString title, bool withAlpha)
{
    if (!f)
        return;
    // Decided once from f before the loop, which may change f itself if it is selected. If f is
    // exposed and in scope, the selected colors are only unexposed; otherwise they all end up
    // exposed under title.
    const bool keep = !(f->exposed && f->inScope);
    if (selectedWidgets.size() == 1) {
        model->exposeColor(f, title, withAlpha);
    } else {
        for (FhSkinColorWidget *w : std::as_const(selectedWidgets)) {
            FhSkinColor *g = w->entry;
            // An exposed color is first released under its own old title, so that it can take the
            // new one.
            if (g->exposed)
                model->unexposeColor(g, g->title);
            if (keep)
                model->exposeColor(g, title, withAlpha);
        }
    }
    for (FhSkinColorRow *row : std::as_const(colorRows))
        row->update();
}

void DlgSkinColors::renameExternalizedColor(QString oldTitle, QString newTitle)
{
    model->renameExposedColor(oldTitle, newTitle);
    // The rename goes by title rather than by widget, so every row is repainted.
    for (FhSkinColorRow *row : std::as_const(colorRows))
        row->update();
}
