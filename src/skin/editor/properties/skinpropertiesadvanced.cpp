/*
 * Builds the advanced controls, shows the common values of the selected elements and sends a
 * changed value as one property on a carrier element. Most controls go directly through
 * slotPropertyModified to dispatch. The "default" box and the Clear button take a detour: their
 * slots change the z-index or key code field, and that field's own signal makes the edit. The rows
 * for inner CSS styles appear only if the mask of the selection allows them.
 */
#include "skinpropertiesadvanced.h"

#include "skinproperties.h"

#include "fhvalueeditors.h"
#include "keycodelineedit.h"
#include "skinpropertiescontrols.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace SkinPropertiesControls;

SkinPropertiesAdvanced::SkinPropertiesAdvanced(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    QGridLayout *g = gridOf(c);
    g->addWidget(new QLabel(tr("Z-Index:"), c), 0, 0);
    zIndex = new FhEnableSpinBox(c);
    // The minimum -10000 is not an ordinary z-index but the mark for "default". Qt shows the
    // special value text exactly at the minimum, so this limit, slotDisableZIndex and fill must
    // keep the same number.
    zIndex->setRange(-10000, 9999);
    zIndex->setSpecialValueText(tr("default"));
    zIndexDefault = new QCheckBox(tr("default"), c);
    auto *zh = new QHBoxLayout;
    zh->addWidget(zIndex);
    zh->addWidget(zIndexDefault);
    zh->addStretch();
    g->addLayout(zh, 0, 1);
    g->addWidget(new QLabel(tr("Permeable:"), c), 1, 0);
    permeable = new QCheckBox(c);
    g->addWidget(permeable, 1, 1);
    g->addWidget(new QLabel(tr("Hotspot Proxy ID:"), c), 2, 0);
    hotspotProxy = new QLineEdit(c);
    g->addWidget(hotspotProxy, 2, 1);
    // Makes one row of label, field and editor button, and returns the last two through the
    // references. The field has to exist before the button that edits it. The false makes the
    // dialog report its value as typed, which fits the textEdited connection below; that signal
    // stays quiet when fill sets the text.
    auto cssRow = [&](int r, QWidget *label, const QString &title, QLineEdit *&edit, QPushButton *&button) {
        g->addWidget(label, r, 0, Qt::AlignVCenter);
        edit = new QLineEdit(c);
        button = m_panel->createValueEditorButton(edit, title, false);
        auto *h = new QHBoxLayout;
        h->addWidget(edit);
        h->addWidget(button);
        g->addLayout(h, r, 1);
        connect(edit, &QLineEdit::textEdited, this, &SkinPropertiesAdvanced::slotPropertyModified);
    };
    cssRow(3, m_panel->logicLabelCell(new QLabel(tr("CSS Classes:"), c), 17), tr("CSS Classes:"), cssClasses,
            cssClassesEdit);
    cssRow(4, new QLabel(tr("CSS Styles:"), c), tr("CSS Styles:"), cssStyles, cssStylesEdit);
    // The label is kept in a member because applyMask has to hide it together with its field and
    // button.
    cssStylesInnerLabel = new QLabel(tr("CSS Styles Inner Element:"), c);
    cssRow(5, cssStylesInnerLabel, tr("CSS Styles Inner Element:"), cssStylesInner, cssStylesInnerEdit);
    g->addWidget(new QLabel(tr("Keyboard Shortcut:"), c), 6, 0);
    keyCode = new KeycodeLineEdit(c);
    keyCode->setFixedWidth(60);
    keyCodeClear = plainButton(tr("Clear"), c);
    auto *kh = new QHBoxLayout;
    kh->addWidget(keyCode);
    kh->addWidget(keyCodeClear);
    kh->addStretch(10);
    g->addLayout(kh, 6, 1);
    g->addWidget(new QLabel(tr("Exclude from Translation:"), c), 7, 0);
    noTranslation = new QCheckBox(c);
    g->addWidget(noTranslation, 7, 1);

    connect(zIndex, &QSpinBox::valueChanged, this, &SkinPropertiesAdvanced::slotPropertyModified);
    connect(zIndex, &FhEnableSpinBox::signalEnable, this, &SkinPropertiesAdvanced::slotEnableZIndex);
    connect(zIndexDefault, &QCheckBox::stateChanged, this, &SkinPropertiesAdvanced::slotDisableZIndex);
    connect(permeable, &QCheckBox::stateChanged, this, &SkinPropertiesAdvanced::slotPropertyModified);
    connect(hotspotProxy, &QLineEdit::textEdited, this, &SkinPropertiesAdvanced::slotPropertyModified);
    connect(keyCode, &KeycodeLineEdit::keyCodeEdited, this, &SkinPropertiesAdvanced::slotPropertyModified);
    connect(keyCodeClear, &QPushButton::clicked, this, &SkinPropertiesAdvanced::slotClearKeyCode);
    connect(noTranslation, &QCheckBox::stateChanged, this, &SkinPropertiesAdvanced::slotPropertyModified);
}

void SkinPropertiesAdvanced::slotEnableZIndex()
{
    // Unchecking the box runs slotDisableZIndex, which enables the field and sets it to 0. If the
    // box is already unchecked, no signal follows and nothing changes.
    zIndexDefault->setChecked(false);
}

void SkinPropertiesAdvanced::slotDisableZIndex()
{
    const bool isDefault = zIndexDefault->checkState() == Qt::Checked;
    zIndex->setEnabled(!isDefault);
    // The new value sends the edit through the field's valueChanged: checking the box takes a
    // z-index of 5 to -10000, and unchecking it gives 0, not the earlier 5.
    zIndex->setValue(isDefault ? -10000 : 0);
}

void SkinPropertiesAdvanced::slotClearKeyCode()
{
    // Uses -1 for no key, the value fill also shows when the key codes differ.
    keyCode->setKeyCode(-1, true);
}
void SkinPropertiesAdvanced::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &)
{
    const SkinElement &ref = *elements.first();
    auto same = [&elements](auto get) { return allEqual<SkinElement>(elements, get); };

    if (same([](const SkinElement &e) { return e.zIndex; })) {
        // The box must be set before the number, because changing it runs slotDisableZIndex. Going
        // from a default element to one with z-index 5, that slot first writes 0 and the setValue
        // below then puts 5; in the reverse order the field would end at 0.
        zIndexDefault->setChecked(ref.zIndex == -10000);
        zIndex->setEnabled(ref.zIndex != -10000);
        zIndex->setValue(ref.zIndex);
    } else {
        mixSpin(zIndex);
    }
    setCheck(permeable, ref.permeable, same([](const SkinElement &e) { return e.permeable; }));
    setCheck(noTranslation, ref.noTranslation, same([](const SkinElement &e) { return e.noTranslation; }));
    auto text = [&](QLineEdit *edit, auto get) {
        // These fields send an edit at each typed character, which leads to a refill while the
        // user is still typing. A plain setText with the same text would move the cursor to the
        // end.
        if (same(get))
            setTextIfDiffers(edit, get(ref));
        else
            edit->clear();
    };
    text(hotspotProxy, [](const SkinElement &e) { return e.hotspotProxy; });
    text(cssClasses, [](const SkinElement &e) { return e.cssClasses; });
    text(cssStyles, [](const SkinElement &e) { return e.cssStyles; });
    text(cssStylesInner, [](const SkinElement &e) { return e.cssStylesInner; });
    keyCode->setKeyCode(same([](const SkinElement &e) { return e.keyCode; }) ? ref.keyCode : -1, false);
}

void SkinPropertiesAdvanced::applyMask(quint64 mask)
{
    // The mask of a selection is the AND of its elements' masks, so one element without bit 29
    // hides the row: 0x20000000 & 0x40 is 0.
    cssStylesInnerLabel->setVisible(((mask >> 29) & 1u));
    cssStylesInner->setVisible(((mask >> 29) & 1u));
    cssStylesInnerEdit->setVisible(((mask >> 29) & 1u));
}

void SkinPropertiesAdvanced::dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active)
{
    Q_UNUSED(active)
    auto element = [&model] { return SkinElementSPtr(new SkinElement(model)); };
    auto send = [this](const SkinElementSPtr &carrier, PropertiesElements id) { sendElement(carrier, id); };

    // The "default" box needs no branch, as its choice arrives here as a z-index of -10000 or 0.
    if (s == zIndex) {
        auto c = element();
        c->zIndex = zIndex->value();
        send(c, ZIndex);
    } else if (s == permeable) {
        auto c = element();
        c->permeable = permeable->isChecked();
        send(c, Permeable);
    } else if (s == hotspotProxy) {
        auto c = element();
        c->hotspotProxy = hotspotProxy->text();
        send(c, HotspotProxy);
    } else if (s == cssClasses) {
        auto c = element();
        c->cssClasses = cssClasses->text();
        send(c, CssClasses);
    } else if (s == cssStyles) {
        auto c = element();
        c->cssStyles = cssStyles->text();
        send(c, CssStyles);
    } else if (s == cssStylesInner) {
        auto c = element();
        c->cssStylesInner = cssStylesInner->text();
        send(c, CssStylesInner);
    } else if (s == keyCode) {
        auto c = element();
        c->keyCode = keyCode->keyCode();
        send(c, KeyCode);
    } else if (s == noTranslation) {
        auto c = element();
        c->noTranslation = noTranslation->isChecked();
        send(c, NoTranslation);
    }
}
