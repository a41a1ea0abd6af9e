/*
 * Builds the controls for external content and links them both ways with the selected elements. An
 * edit runs through the constructor's send lambda, which puts the one changed value into a fresh
 * carrier element and passes it on with its property id. In the other direction fill() compares
 * the selected elements and shows either their common value or a mixed state. Filling fires some
 * of the same signals as editing, so the path out depends on editTarget() giving no target during
 * a fill.
 */
#include "skinpropertiesexternal.h"

#include "skinproperties.h"

#include "fhanchorwidget.h"
#include "fhskincontroller.h"
#include "skinelementexternal.h"
#include "skinvocabulary.h"
#include "urldroplineedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

SkinPropertiesExternal::SkinPropertiesExternal(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    // The cast is unchecked: the content widget must already have a QGridLayout when this section
    // is built.
    auto *grid = static_cast<QGridLayout *>(c->layout());
    grid->setColumnStretch(1, 10);
    externalUrl = new UrlDropLineEdit(c);
    externalUnload = new QCheckBox(tr("Unload content on hide"), c);
    externalScaling = new QComboBox(c);
    const QStringList modes{tr("None"), tr("Min"), tr("Max"), tr("Horizontal"), tr("Vertical"), tr("Fill")};
    // The index is what gets sent and what fill() selects by, so the order of the list is part of
    // the stored value. "Horizontal", for example, is 3; moving or inserting a mode would change
    // the meaning of values already saved.
    for (int i = 0; i < modes.size(); ++i)
        externalScaling->addItem(modes[i], i);
    externalEnlarge = new QCheckBox(tr("Never enlarge"), c);
    externalClip = new QCheckBox(tr("Clip content"), c);
    externalScrollbars = new QCheckBox(tr("Scrollbars"), c);
    externalAlignment = new FhAnchorWidget(c);
    externalAltText = new QLineEdit(c);

    grid->addWidget(m_panel->logicLabelCell(new QLabel(tr("External URL:"), c), 13), 0, 0);
    grid->addWidget(externalUrl, 0, 1, 1, 10);
    grid->addWidget(new QLabel(tr("Loading:"), c), 1, 0);
    grid->addWidget(externalUnload, 1, 1, 1, 10);
    grid->addWidget(new QLabel(tr("Content Scaling:"), c), 2, 0);
    grid->addWidget(externalScaling, 2, 1, Qt::AlignLeft);
    grid->addWidget(externalEnlarge, 3, 1);
    auto *clip = new QHBoxLayout;
    clip->addWidget(externalClip);
    clip->addWidget(externalScrollbars);
    clip->addStretch();
    grid->addLayout(clip, 4, 1);
    auto *align = new QHBoxLayout;
    align->addWidget(new QLabel(tr("Alignment:"), c));
    align->addWidget(externalAlignment);
    align->addStretch();
    grid->addLayout(align, 5, 1);
    grid->addWidget(new QLabel(tr("Alternative Text:"), c), 6, 0);
    grid->addWidget(externalAltText, 6, 1, 1, 10);

    // The element from editTarget() serves as a permission check and is not changed here. The
    // carrier passes into a shared pointer, which frees it. Each connection below keeps its own
    // copy of this lambda, since the local one ends with the constructor.
    auto send = [this](PropertiesElements id, const std::function<void(SkinElementExternal &)> &set) {
        if (!editTarget(SkinKind::External))
            return;
        auto *carrier = new SkinElementExternal(m_model.toStrongRef());
        set(*carrier);
        sendElement(SkinElementSPtr(carrier), id);
    };
    // The field reports a dropped URL as an edit, so a drop is stored at
    // once and not only with the next keystroke.
    connect(externalUrl, &QLineEdit::textEdited, this, [send](const QString &t) {
        send(ExternalUrl, [t](SkinElementExternal &e) { e.url = t; });
    });
    connect(externalUnload, &QCheckBox::stateChanged, this, [this, send] {
        const bool on = externalUnload->isChecked();
        send(ExternalUnloadOnHide, [on](SkinElementExternal &e) { e.unloadOnHide = on; });
    });
    // The index is -1 when fill() shows a mixed selection. The handler does not test for that; it
    // relies on send finding no target during a fill.
    connect(externalScaling, &QComboBox::currentIndexChanged, this, [send](int i) {
        send(ExternalScaling, [i](SkinElementExternal &e) { e.externalScaling = i; });
    });
    connect(externalEnlarge, &QCheckBox::stateChanged, this, [this, send] {
        const bool on = externalEnlarge->isChecked();
        send(ExternalEnlarge, [on](SkinElementExternal &e) { e.externalEnlarge = on; });
    });
    connect(externalClip, &QCheckBox::stateChanged, this, [this, send] {
        const bool on = externalClip->isChecked();
        send(ExternalClip, [on](SkinElementExternal &e) { e.externalClip = on; });
    });
    connect(externalScrollbars, &QCheckBox::stateChanged, this, [this, send] {
        const bool on = externalScrollbars->isChecked();
        send(ExternalScrollbars, [on](SkinElementExternal &e) { e.externalScrollbars = on; });
    });
    connect(externalAlignment, &FhAnchorWidget::idChanged, this, [this, send] {
        const int id = externalAlignment->anchorId();
        send(ExternalAlignment, [id](SkinElementExternal &e) { e.externalAlignment = id; });
    });
    // Sends on each keystroke. QLineEdit does not emit textEdited for setText() or clear(), so
    // filling this field causes no edit by itself.
    connect(externalAltText, &QLineEdit::textEdited, this, [send](const QString &t) {
        send(ExternalAltText, [t](SkinElementExternal &e) { e.altText = t; });
    });
}

void SkinPropertiesExternal::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &)
{
    // The list must not be empty. The first element is the reference for all comparisons; if it is
    // not an external element, the controls keep what they show.
    auto *ref = dynamic_cast<const SkinElementExternal *>(elements.first().data());
    if (!ref)
        return;
    // Elements of other kinds are skipped, so they cannot make a value count as mixed. With
    // external elements whose scaling is 2, 2 and 5, the third differs from the reference and the
    // result is false.
    auto same = [&](auto get) {
        for (const SkinElementSPtr &e : elements) {
            auto *x = dynamic_cast<const SkinElementExternal *>(e.data());
            if (x && !(get(*x) == get(*ref)))
                return false;
        }
        return true;
    };
    // An unchanged text is left alone because setText() moves the cursor to the end, which would
    // disturb someone typing in the middle of the field when the panel refills.
    auto text = [](QLineEdit *edit, bool shared, const QString &value) {
        if (!shared)
            edit->clear();
        else if (edit->text() != value)
            edit->setText(value);
    };
    // Qt reports isChecked() as true for the partial state too, so a handler that ran on a mixed
    // fill would read it as on.
    auto check = [](QCheckBox *box, bool shared, bool value) {
        box->setCheckState(shared ? (value ? Qt::Checked : Qt::Unchecked) : Qt::PartiallyChecked);
    };
    text(externalUrl, same([](const SkinElementExternal &e) { return e.url; }), ref->url);
    check(externalUnload, same([](const SkinElementExternal &e) { return e.unloadOnHide; }), ref->unloadOnHide);
    // Index -1 leaves the box with no mode selected, which marks a mixed selection.
    externalScaling->setCurrentIndex(
        same([](const SkinElementExternal &e) { return e.externalScaling; }) ? ref->externalScaling : -1);
    check(externalEnlarge, same([](const SkinElementExternal &e) { return e.externalEnlarge; }), ref->externalEnlarge);
    check(externalClip, same([](const SkinElementExternal &e) { return e.externalClip; }), ref->externalClip);
    check(externalScrollbars, same([](const SkinElementExternal &e) { return e.externalScrollbars; }),
          ref->externalScrollbars);
    // The first element alone decides whether the scrollbar box can be used, even where the
    // selection disagrees on clipping.
    externalScrollbars->setEnabled(ref->externalClip);
    externalAlignment->setAnchorId(
        same([](const SkinElementExternal &e) { return e.externalAlignment; }) ? ref->externalAlignment : -1);
    text(externalAltText, same([](const SkinElementExternal &e) { return e.altText; }), ref->altText);
}
