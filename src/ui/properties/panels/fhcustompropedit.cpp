/*
 * Shows one custom property value in an editor chosen once, in the constructor, from the
 * definition's value type. At most one of m_text, m_number and m_boolean is set, and the other
 * methods find the type by testing these pointers. Values come in through setValue() and edits go
 * out through valueEdited(). An edit does not change m_currentValue; that follows only when the
 * receiver calls setValue() again.
 */
#include "fhcustompropedit.h"

#include "fhcustompropvalues.h"
#include "fhfocusdoublespinbox.h"
#include "fhmarkdownhtmllineedit.h"
#include "hlvconfigpanoramacustomproperty.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace FhCustomPropValues;

// Looks the definition up anew at each call, since the row holds only a weak reference to the
// project. The result is null once the project is gone.
HlvConfigPanoramaCustomProperty *definitionOf(const QWeakPointer<HlvPanoramaProject> &project, const QString &name)
{
    const QSharedPointer<HlvPanoramaProject> p = project.toStrongRef();
    return p ? p->customPropertyByName(name) : nullptr;
}

} // namespace

FhCustomPropEdit::FhCustomPropEdit(const QSharedPointer<HlvPanoramaProject> &project, const QString &varName,
                                   bool showCopy)
    : m_varName(varName)
    , m_project(project)
{
    HlvConfigPanoramaCustomProperty *definition = project ? project->customPropertyByName(varName) : nullptr;
    m_description = definition ? definition->description() : QString();
    // Without a definition the row falls back to a text editor, and its current value stays empty
    // until setValue() is called.
    m_valueType = definition ? definition->valueType() : TextValue;

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString copyTip = tr("Copy custom property value to all nodes.");
    // Serves the number and boolean rows only; the text editor brings its own copy button.
    const auto makeCopyButton = [&] {
        m_copy = new QPushButton(QIcon(QStringLiteral(":/images/copy.png")), QString(), this);
        m_copy->setToolTip(copyTip);
        // The click takes the focus, so a number still being typed ends its editing first and
        // leaves as valueEdited() before copyToTour() is sent.
        m_copy->setFocusPolicy(Qt::ClickFocus);
        connect(m_copy, &QPushButton::clicked, this, &FhCustomPropEdit::slotCopyToTour);
    };
    switch (m_valueType) {
    case TextValue:
        m_text = new FhMarkdownHtmlLineEdit(tr("Value"), showCopy, copyTip, false, this);
        // Texts refer to a custom property as $(*name).
        m_text->editField()->setToolTip(tr("Placeholder: $(*%1)").arg(varName));
        connect(m_text, &FhMarkdownHtmlLineEdit::editingFinished, this, &FhCustomPropEdit::slotValueEdited);
        connect(m_text, &FhMarkdownHtmlLineEdit::copyProperty, this, &FhCustomPropEdit::slotCopyToTour);
        layout->addWidget(m_text);
        break;
    case NumberValue:
    case BooleanValue: {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        if (m_valueType == NumberValue) {
            m_number = new FhFocusDoubleSpinBox(this);
            m_number->setRange(-ValueLimit, ValueLimit);
            // The spin box rounds what it is given: a stored "1.237" shows as 1.24.
            m_number->setDecimals(2);
            connect(m_number, &FhFocusDoubleSpinBox::editingFinished, this, &FhCustomPropEdit::slotValueEdited);
            row->addWidget(m_number);
        } else {
            m_boolean = new QComboBox(this);
            m_boolean->addItem(tr("true"), QStringLiteral("true"));
            m_boolean->addItem(tr("false"), QStringLiteral("false"));
            // Connected after the items are added, because the first addItem() already changes the
            // current index and would report an edit.
            connect(m_boolean, &QComboBox::currentIndexChanged, this, &FhCustomPropEdit::slotValueEdited);
            row->addWidget(m_boolean);
        }
        if (showCopy) {
            makeCopyButton();
            row->addWidget(m_copy);
        }
        row->addStretch();
        layout->addLayout(row);
        break;
    }
    default: {
        // Hotspot values are chosen elsewhere: no editor, but a row's height,
        // so its label shows.
        const int height = QLineEdit().sizeHint().height();
        layout->addSpacerItem(new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed));
        break;
    }
    }
    showDefaultValue();
}

void FhCustomPropEdit::setValue(const QString &value)
{
    // Changing the combo box index emits currentIndexChanged at once, which would send the value
    // straight back as an edit. The flag makes slotValueEdited() ignore it.
    m_noFeedback = true;
    m_currentValue = value;
    if (m_text) {
        m_text->setValue(value);
    } else if (m_number) {
        // Text that is no number becomes 0 in the editor, while m_currentValue keeps the original
        // text.
        m_number->setValue(value.toDouble());
    } else if (m_boolean) {
        // A value other than "true" or "false" gives index -1, so the combo box shows no choice.
        m_boolean->setCurrentIndex(m_boolean->findData(value));
    }
    m_noFeedback = false;
}

void FhCustomPropEdit::showDefaultValue()
{
    if (HlvConfigPanoramaCustomProperty *definition = definitionOf(m_project, m_varName))
        setValue(definition->defaultValue());
}

// Only shows or hides what exists: a number or boolean row built without showCopy has no button to
// bring back.
void FhCustomPropEdit::setCopyVisible(bool visible)
{
    if (m_text)
        m_text->setCopyButtonVisible(visible);
    if (m_copy)
        m_copy->setVisible(visible);
}

bool FhCustomPropEdit::hasCopyControl() const
{
    return m_copy || (m_text && m_text->copyButton());
}

void FhCustomPropEdit::slotValueEdited()
{
    if (m_noFeedback)
        return;
    QString value;
    if (m_text)
        value = m_text->value();
    else if (m_number)
        value = numberText(m_number->value());
    else if (m_boolean)
        value = m_boolean->currentData().toString();
    else
        return;
    // Compared as text: a stored "2.5" left unchanged still becomes "2.50".
    if (value != m_currentValue)
        emit valueEdited(m_varName, value);
}

// Sends the last value set, not the editor's content. After typing 3 over "2.50", the copy carries
// "3.00" only if the receiver of valueEdited() has already passed it back through setValue().
void FhCustomPropEdit::slotCopyToTour()
{
    emit copyToTour(m_varName, m_currentValue);
}
