/*
 * Builds the controls for a scroll area's inner size, alignment and scroll bars, and moves values
 * between them and the selection. The constructor lays out the widgets and then connects them; an
 * edit is packed into a fresh carrier element, which goes to the panel with the id of the changed
 * field. A change of unit takes its own path, scrollUnitChanged(), because it may have to send a
 * second edit. In the other direction, fill() shows the first element's values and marks those on
 * which the selected scroll areas differ.
 */
#include "skinpropertiesscrollarea.h"
#include "skinpropertiescontrols.h"

#include "skinproperties.h"

#include "fhanchorwidget.h"
#include "fhcolorbutton.h"
#include "fhiconlabels.h"
#include "fhskincontroller.h"
#include "fhvalueeditors.h"
#include "skinelementscrollarea.h"
#include "skinvocabulary.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

using SkinPropertiesControls::mixSpin;

// Six significant digits hide the noise of sizes stored through a float: 33.33 comes back as about
// 33.330002 and is written "33.33". Trailing zeros go too, so 250.0 gives "250", and the spin
// boxes' top value of 10000 still prints without an exponent.
QString scrollCssNumber(double value)
{
    return QString::number(value, 'g', 6);
}

// Compares one value, picked by `get`, across the selection. Elements of other classes are
// skipped, and `ref` may be in the list itself, so a single scroll area gives true. Widths of 100,
// 100 and 50 give false at the third element.
template <typename Get>
bool allSame(const QList<SkinElementSPtr> &elements, const SkinElementScrollarea &ref, Get get)
{
    for (const SkinElementSPtr &e : elements) {
        auto *s = dynamic_cast<const SkinElementScrollarea *>(e.data());
        // Written with == alone, so a type returned by `get` needs no operator !=.
        if (s && !(get(*s) == get(ref)))
            return false;
    }
    return true;
}

} // namespace

// The widgets get their ranges and entries before the connections at the end are made. This order
// matters: raising a spin box's minimum to 1 or adding the first entry to a combo box already
// emits a change signal, which would otherwise be taken for an edit.
SkinPropertiesScrollArea::SkinPropertiesScrollArea(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    // The cast is unchecked, so the panel must have given the content widget a QGridLayout before
    // it creates this section.
    auto *grid = static_cast<QGridLayout *>(c->layout());
    // Fills the three member pointers passed by reference and returns one row for them. The spin
    // box and the CSS field share the row because fill() shows one and hides the other, depending
    // on the unit.
    auto sizeRow = [&](FhDoubleSpinBox *&spin, QLineEdit *&css, QComboBox *&unit) {
        spin = new FhDoubleSpinBox(c);
        spin->setDecimals(0);
        spin->setRange(1, 10000);
        css = new QLineEdit(c);
        unit = new QComboBox(c);
        m_panel->fillUnitCombo(unit, true);
        auto *h = new QHBoxLayout;
        h->addWidget(spin);
        h->addWidget(css, 2);
        h->addWidget(unit);
        return h;
    };
    grid->addWidget(new QLabel(tr("Inner Size:"), c), 0, 0);
    grid->addWidget(new QLabel(tr("Width:"), c), 0, 1);
    grid->addLayout(sizeRow(scrollInnerWidth, scrollInnerWidthCss, scrollInnerWidthUnit), 0, 2);
    grid->addWidget(new QLabel(tr("Height:"), c), 1, 1);
    grid->addLayout(sizeRow(scrollInnerHeight, scrollInnerHeightCss, scrollInnerHeightUnit), 1, 2);

    grid->addWidget(new QLabel(tr("Alignment:"), c), 2, 1);
    scrollAlignment = new FhAnchorWidget(c);
    auto *ah = new QHBoxLayout;
    ah->addWidget(scrollAlignment);
    ah->addWidget(new FhInfoIcon(tr("The alignment setting will only affect the final output or the live preview "
                                    "window.\nIt will not show in the canvas!"),
                                 QString(), QString(), c));
    ah->addStretch();
    grid->addLayout(ah, 2, 2);
    grid->addItem(new QSpacerItem(5, 5, QSizePolicy::Fixed, QSizePolicy::Fixed), 3, 0);

    auto modeCombo = [c] {
        auto *combo = new QComboBox(c);
        // The row number is what gets stored as the scroll bar mode (No is 0, Yes is 1, Auto is
        // 2), and fill() uses the stored number as a row again. Reordering these entries would
        // change the meaning of existing values.
        combo->addItems({tr("No"), tr("Yes"), tr("Auto")});
        return combo;
    };
    auto stretched = [](QWidget *w) {
        auto *h = new QHBoxLayout;
        h->addWidget(w);
        h->addStretch();
        return h;
    };
    scrollHorizontal = modeCombo();
    scrollVertical = modeCombo();
    grid->addWidget(new QLabel(tr("Scrollbars:"), c), 4, 0);
    grid->addWidget(new QLabel(tr("Horizontal:"), c), 4, 1);
    grid->addLayout(stretched(scrollHorizontal), 4, 2);
    grid->addWidget(new QLabel(tr("Vertical:"), c), 5, 1);
    grid->addLayout(stretched(scrollVertical), 5, 2);
    auto colour = [&](FhColorButton *&button, const QString &label, int row) {
        button = new FhColorButton;
        button->setParent(c);
        button->setAlphaEnabled(true);
        grid->addWidget(new QLabel(label, c), row, 1);
        grid->addWidget(button, row, 2, Qt::AlignLeft);
    };
    colour(scrollForeground, tr("Foreground:"), 6);
    colour(scrollBackground, tr("Background:"), 7);
    colour(scrollCorner, tr("Corner:"), 8);
    scrollbarWidth = new QSpinBox(c);
    scrollbarWidth->setRange(0, 50);
    grid->addWidget(new QLabel(tr("Width:"), c), 9, 1);
    grid->addLayout(stretched(scrollbarWidth), 9, 2);

    // Every edit carries a scroll area with the one changed field.
    auto send = [this](PropertiesElements id, const std::function<void(SkinElementScrollarea &)> &set) {
        if (!editTarget(SkinKind::Scrollarea))
            return;
        // The shared pointer made in sendElement()'s argument takes ownership of the carrier. The
        // id sent with it names the field that counts, so the setter and the id must always be
        // changed together.
        auto *carrier = new SkinElementScrollarea(m_model.toStrongRef());
        set(*carrier);
        sendElement(SkinElementSPtr(carrier), id);
    };
    connect(scrollInnerWidth, &QDoubleSpinBox::valueChanged, this, [send](double v) {
        send(ScrollareaInnerWidth, [v](SkinElementScrollarea &s) { s.innerWidth = float(v); });
    });
    connect(scrollInnerHeight, &QDoubleSpinBox::valueChanged, this, [send](double v) {
        send(ScrollareaInnerHeight, [v](SkinElementScrollarea &s) { s.innerHeight = float(v); });
    });
    // textEdited is emitted for typing but not for setText(), so the text that fill() puts in does
    // not come back as an edit.
    connect(scrollInnerWidthCss, &QLineEdit::textEdited, this, [send](const QString &t) {
        send(ScrollareaInnerWidthCss, [t](SkinElementScrollarea &s) { s.innerWidthCss = t; });
    });
    connect(scrollInnerHeightCss, &QLineEdit::textEdited, this, [send](const QString &t) {
        send(ScrollareaInnerHeightCss, [t](SkinElementScrollarea &s) { s.innerHeightCss = t; });
    });
    for (QComboBox *unit : {scrollInnerWidthUnit, scrollInnerHeightUnit}) {
        // Goes to scrollUnitChanged() and not to send(), since a new unit can also need a CSS
        // text. The filling() check comes first because fill() changes the row of this combo box
        // too.
        connect(unit, &QComboBox::currentIndexChanged, this, [this, unit] {
            if (!filling())
                scrollUnitChanged(unit);
        });
    }
    connect(scrollAlignment, &FhAnchorWidget::idChanged, this, [this, send] {
        const int id = scrollAlignment->anchorId();
        send(ScrollareaAlignment, [id](SkinElementScrollarea &s) { s.alignment = id; });
    });
    connect(scrollHorizontal, &QComboBox::currentIndexChanged, this, [send](int i) {
        send(ScrollareaHorizontalScrollbar, [i](SkinElementScrollarea &s) { s.horizontalScrollbar = i; });
    });
    connect(scrollVertical, &QComboBox::currentIndexChanged, this, [send](int i) {
        send(ScrollareaVerticalScrollbar, [i](SkinElementScrollarea &s) { s.verticalScrollbar = i; });
    });
    connect(scrollForeground, &FhColorButton::signalColorChanged, this, [send](const QColor &col) {
        send(ScrollbarForeground, [col](SkinElementScrollarea &s) { s.scrollbarForeground = col; });
    });
    connect(scrollBackground, &FhColorButton::signalColorChanged, this, [send](const QColor &col) {
        send(ScrollbarBackground, [col](SkinElementScrollarea &s) { s.scrollbarBackground = col; });
    });
    connect(scrollCorner, &FhColorButton::signalColorChanged, this, [send](const QColor &col) {
        send(ScrollbarCorner, [col](SkinElementScrollarea &s) { s.scrollbarsCorner = col; });
    });
    connect(scrollbarWidth, &QSpinBox::valueChanged, this, [send](int v) {
        send(ScrollbarWidth, [v](SkinElementScrollarea &s) { s.scrollbarsWidth = v; });
    });
}

// Sends the new unit and, on a switch to CSS with no text yet, a starting CSS text, both inside
// one undo macro so that a single undo takes them back together. Any combo box other than the
// width's is treated as the height's. With several elements selected, the old values come from the
// active one alone.
void SkinPropertiesScrollArea::scrollUnitChanged(QComboBox *combo)
{
    const SkinElementSPtr active = editTarget(SkinKind::Scrollarea);
    // Row -1 is the blank state that fill() sets for mixed units; it has no unit to send.
    if (!active || combo->currentIndex() < 0)
        return;
    const SkinModel2SPtr model = m_model.toStrongRef();
    auto *area = static_cast<const SkinElementScrollarea *>(active.data());
    const bool horizontal = combo == scrollInnerWidthUnit;
    // The unit is the entry's data, as set by fillUnitCombo(), and not its row: CSS sits in row 2
    // but carries 4.
    const int newUnit = combo->currentData().toInt();
    // The old unit, size and text are copied before anything is sent, so the CSS text below is
    // built from the state before the change.
    const int oldUnit = horizontal ? area->innerWidthUnit : area->innerHeightUnit;
    const double value = horizontal ? area->innerWidth : area->innerHeight;
    const QString oldCss = horizontal ? area->innerWidthCss : area->innerHeightCss;

    const QList<SkinElementSPtr> &sel = model->selectedElements;
    m_panel->slotBeginUndoMacro(sel.size() == 1 ? tr("Modify Element \"%1\"").arg(sel.first()->id) : tr("Modify Elements"));
    auto *unitCarrier = new SkinElementScrollarea(model);
    (horizontal ? unitCarrier->innerWidthUnit : unitCarrier->innerHeightUnit) = newUnit;
    sendElement(SkinElementSPtr(unitCarrier), horizontal ? ScrollareaInnerWidthUnit : ScrollareaInnerHeightUnit);
    // Switching to CSS starts the CSS text from the size in the old unit.
    if (newUnit == SkinUnit::RawCss && oldCss.isEmpty()) {
        QString css;
        // An automatic size of 100 becomes "100%", 62.5 percent becomes "62.5%" and 300 pixels
        // become "300px". An automatic size with any other value leaves the text empty, and then
        // only the unit is sent.
        if (oldUnit == SkinUnit::Auto && value == 100)
            css = QStringLiteral("100%");
        else if (oldUnit == SkinUnit::Percent)
            css = scrollCssNumber(value) + QLatin1Char('%');
        else if (oldUnit == SkinUnit::Pixels)
            css = scrollCssNumber(value) + QStringLiteral("px");
        if (!css.isEmpty()) {
            auto *cssCarrier = new SkinElementScrollarea(model);
            (horizontal ? cssCarrier->innerWidthCss : cssCarrier->innerHeightCss) = css;
            sendElement(SkinElementSPtr(cssCarrier), horizontal ? ScrollareaInnerWidthCss : ScrollareaInnerHeightCss);
        }
    }
    // No return may be added between the begin and this call, or the undo macro would stay open.
    m_panel->slotEndUndoMacro();
}

// `elements` must not be empty, as its first entry is read at once. That entry is the reference:
// its values are shown wherever the selected scroll areas agree.
void SkinPropertiesScrollArea::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &)
{
    auto *ref = dynamic_cast<const SkinElementScrollarea *>(elements.first().data());
    if (!ref)
        return;
    auto same = [&](auto get) { return allSame(elements, *ref, get); };
    // Handles width and height alike, with `horizontal` choosing the fields. When units are mixed
    // the combo box goes blank, yet the reference element's unit still decides which field is
    // visible and whether the spin box is enabled.
    auto size = [&](FhDoubleSpinBox *spin, QLineEdit *css, QComboBox *unit, bool horizontal) {
        const int u = horizontal ? ref->innerWidthUnit : ref->innerHeightUnit;
        if (same([horizontal](const SkinElementScrollarea &s) { return horizontal ? s.innerWidthUnit : s.innerHeightUnit; })) {
            unit->setCurrentIndex(unit->findData(u));
            // The decimals come before the value, because a QDoubleSpinBox rounds its value to
            // them: with 0 decimals, 33.33 percent would be shown as 33.
            setDecimalsIfChanged(spin, u == SkinUnit::Pixels ? 0 : 2);
        } else {
            unit->setCurrentIndex(-1);
        }
        if (same([horizontal](const SkinElementScrollarea &s) { return horizontal ? s.innerWidth : s.innerHeight; }))
            setSpinValueRounded(spin, horizontal ? ref->innerWidth : ref->innerHeight);
        else
            mixSpin(spin);
        const QString text = horizontal ? ref->innerWidthCss : ref->innerHeightCss;
        if (same([horizontal](const SkinElementScrollarea &s) { return horizontal ? s.innerWidthCss : s.innerHeightCss; })) {
            // Setting an equal text again would move the cursor to the end while the user is
            // typing in the middle.
            if (css->text() != text)
                css->setText(text);
        } else {
            css->clear();
        }
        const bool useCss = u == SkinUnit::RawCss;
        css->setVisible(useCss);
        spin->setVisible(!useCss);
        spin->setEnabled(u != SkinUnit::Auto);
    };
    size(scrollInnerWidth, scrollInnerWidthCss, scrollInnerWidthUnit, true);
    size(scrollInnerHeight, scrollInnerHeightCss, scrollInnerHeightUnit, false);
    // An id of -1 stands for differing alignments here, as row -1 does for the two combo boxes
    // below.
    scrollAlignment->setAnchorId(same([](const SkinElementScrollarea &s) { return s.alignment; }) ? ref->alignment : -1);
    scrollHorizontal->setCurrentIndex(
        same([](const SkinElementScrollarea &s) { return s.horizontalScrollbar; }) ? ref->horizontalScrollbar : -1);
    scrollVertical->setCurrentIndex(
        same([](const SkinElementScrollarea &s) { return s.verticalScrollbar; }) ? ref->verticalScrollbar : -1);
    // The second argument is true when the selected scroll areas have different colours.
    scrollForeground->setColor(ref->scrollbarForeground,
                               !same([](const SkinElementScrollarea &s) { return s.scrollbarForeground; }));
    scrollBackground->setColor(ref->scrollbarBackground,
                               !same([](const SkinElementScrollarea &s) { return s.scrollbarBackground; }));
    scrollCorner->setColor(ref->scrollbarsCorner, !same([](const SkinElementScrollarea &s) { return s.scrollbarsCorner; }));
    if (same([](const SkinElementScrollarea &s) { return s.scrollbarsWidth; }))
        scrollbarWidth->setValue(ref->scrollbarsWidth);
    else
        mixSpin(scrollbarWidth);
}
