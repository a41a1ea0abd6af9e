/*
 * Builds the accessibility controls, fills them from the selected elements and turns a user's edit
 * into one property change. The constructor connects all six controls to the inherited
 * slotPropertyModified; dispatch gets the control that changed, puts its value into a new element
 * that serves only as a carrier, and sends it with the id of the property. The selected elements
 * are only read here. When the model reports a change, the panel refills the controls through
 * fill, so what they show follows the skin.
 */
#include "skinpropertiesaccessibility.h"

#include "skinproperties.h"

#include "skinpropertiescontrols.h"
#include "skinpropstextedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using namespace SkinPropertiesControls;

SkinPropertiesAccessibility::SkinPropertiesAccessibility(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    QGridLayout *g = gridOf(c);
    g->addWidget(m_panel->logicLabelCell(new QLabel(tr("Tab Index:"), c), 16), 0, 0, Qt::AlignVCenter);
    // The range starts at -1, the value that in HTML takes an element out of the Tab order, so 0
    // must not become the minimum.
    tabIndex = intSpin(-1, 99, 1, c);
    auto *th = new QHBoxLayout;
    th->addWidget(tabIndex);
    th->addStretch();
    g->addLayout(th, 0, 1);
    g->addWidget(new QLabel(tr("ARIA Label:"), c), 1, 0);
    ariaLabel = new QLineEdit(c);
    g->addWidget(ariaLabel, 1, 1);
    g->addWidget(new QLabel(tr("ARIA Description:"), c), 2, 0);
    ariaDescription = new QLineEdit(c);
    g->addWidget(ariaDescription, 2, 1);
    g->addWidget(new QLabel(tr("ARIA Details:"), c), 3, 0, Qt::AlignVCenter);
    ariaDetails = new SkinPropsTextEdit(c);
    ariaDetails->setMaximumHeight(50);
    g->addWidget(ariaDetails, 3, 1);
    g->addWidget(new QLabel(tr("ARIA Role:"), c), 4, 0);
    ariaRole = new QComboBox(c);
    // Being editable lets the user enter a role the list lacks, and fill depends on it:
    // setEditText has no effect on a combo box without a line edit.
    ariaRole->setEditable(true);
    ariaRole->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    ariaRole->addItems({QString(), QStringLiteral("banner"), QStringLiteral("button"), QStringLiteral("combobox"),
                        QStringLiteral("contentinfo"), QStringLiteral("dialog"), QStringLiteral("list"),
                        QStringLiteral("listbox"), QStringLiteral("listitem"), QStringLiteral("main"),
                        QStringLiteral("navigation"), QStringLiteral("option"), QStringLiteral("region"),
                        QStringLiteral("status"), QStringLiteral("toolbar"), QStringLiteral("tooltip")});
    ariaRole->setCurrentIndex(0);
    g->addWidget(ariaRole, 4, 1);
    g->addWidget(new QLabel(tr("ARIA Hidden:"), c), 5, 0);
    ariaHidden = new QCheckBox(c);
    g->addWidget(ariaHidden, 5, 1);
    // The connections come last, so that adding the roles and choosing the first entry above does
    // not count as an edit. The three text fields report when editing is finished, while the tab
    // index and the role report every change of value, the role even at each typed character.
    connect(tabIndex, &QSpinBox::valueChanged, this, &SkinPropertiesAccessibility::slotPropertyModified);
    connect(ariaLabel, &QLineEdit::editingFinished, this, &SkinPropertiesAccessibility::slotPropertyModified);
    connect(ariaDescription, &QLineEdit::editingFinished, this, &SkinPropertiesAccessibility::slotPropertyModified);
    connect(ariaDetails, &SkinPropsTextEdit::editingFinished, this, &SkinPropertiesAccessibility::slotPropertyModified);
    connect(ariaRole, &QComboBox::currentTextChanged, this, &SkinPropertiesAccessibility::slotPropertyModified);
    connect(ariaHidden, &QCheckBox::stateChanged, this, &SkinPropertiesAccessibility::slotPropertyModified);
}
void SkinPropertiesAccessibility::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &)
{
    // The list must hold at least one element. The first one supplies the values to show, and each
    // is used only if all the others agree with it.
    const SkinElement &ref = *elements.first();
    auto same = [&elements](auto get) { return allEqual<SkinElement>(elements, get); };

    if (same([](const SkinElement &e) { return e.tabIndex; }))
        tabIndex->setValue(ref.tabIndex);
    else
        mixSpin(tabIndex);
    // Differing texts show as an empty field: labels "Next" and "Back" give "", the same as two
    // elements without a label.
    ariaLabel->setText(same([](const SkinElement &e) { return e.ariaLabel; }) ? ref.ariaLabel : QString());
    ariaDescription->setText(same([](const SkinElement &e) { return e.ariaDescription; }) ? ref.ariaDescription
                                                                                           : QString());
    ariaDetails->setText(same([](const SkinElement &e) { return e.ariaDetails; }) ? ref.ariaDetails : QString());
    const QString role = same([](const SkinElement &e) { return e.ariaRole; }) ? ref.ariaRole : QString();
    // Typing a role sends an edit per character, and the resulting change refills the panel.
    // Writing the same text again would move the cursor to the end in the middle of typing.
    if (ariaRole->currentText() != role)
        ariaRole->setEditText(role);
    setCheck(ariaHidden, ref.ariaHidden, same([](const SkinElement &e) { return e.ariaHidden; }));
}

void SkinPropertiesAccessibility::dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active)
{
    Q_UNUSED(active)
    auto element = [&model] { return SkinElementSPtr(new SkinElement(model)); };
    auto send = [this](const SkinElementSPtr &carrier, PropertiesElements id) { sendElement(carrier, id); };

    // The sender is compared by pointer, so a new control needs both a connection in the
    // constructor and a branch here; without the branch its edit is dropped.
    if (s == tabIndex) {
        auto c = element();
        c->tabIndex = tabIndex->value();
        send(c, TabIndex);
    } else if (s == ariaLabel) {
        auto c = element();
        c->ariaLabel = ariaLabel->text();
        send(c, AriaLabel);
    } else if (s == ariaDescription) {
        auto c = element();
        c->ariaDescription = ariaDescription->text();
        send(c, AriaDescription);
    } else if (s == ariaDetails) {
        auto c = element();
        c->ariaDetails = ariaDetails->toPlainText();
        send(c, AriaDetails);
    } else if (s == ariaRole) {
        auto c = element();
        c->ariaRole = ariaRole->currentText();
        send(c, AriaRole);
    } else if (s == ariaHidden) {
        auto c = element();
        c->ariaHidden = ariaHidden->isChecked();
        send(c, AriaHidden);
    }
}
