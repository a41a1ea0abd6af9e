// Turning the edits of the panel into controller calls: the property
// dispatch, units, unique ids, the aspect lock, logic blocks, the value
// editor and project properties as variables.
#include "skinproperties.h"

#include "skinpropertiescontrols.h"

#include "custompropertiestable.h"
#include "fhanchorwidget.h"
#include "fhasker.h"
#include "fhcollapseheader.h"
#include "fhiconlabels.h"
#include "fhlanguageselector.h"
#include "fhskincontroller.h"
#include "fhvalueeditors.h"
#include "logiceditor.h"
#include "skinelementresizable.h"
#include "skinrecords.h"
#include "skinvaluewidgets.h"
#include "skinvocabulary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

// The carrier is a scratch element that holds the new value, and the id says which of its
// properties was edited. Once the controller is gone, the edit is dropped silently.
void SkinProperties::sendElement(const SkinElementSPtr &carrier, PropertiesElements id)
{
    if (auto controller = m_controller.toStrongRef())
        controller->slotModifySelectedElements(carrier, id);
}

// Gate for every edit sent from a control. It gives null while m_filling is set, because setting a
// widget fires the same change signals as a user's edit and would send the value back. It also
// gives null without a live controller or model, or when the active element is of another kind.
SkinElementSPtr SkinProperties::editTarget(int kind) const
{
    if (m_filling || !m_controller.toStrongRef())
        return {};
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return {};
    SkinElementSPtr active = model->activeElement();
    if (!active || active->kind() != kind)
        return {};
    return active;
}

void SkinProperties::slotBeginUndoMacro(QString text)
{
    if (auto controller = m_controller.toStrongRef())
        controller->slotBeginUndoMacro(text);
}

void SkinProperties::slotEndUndoMacro()
{
    if (auto controller = m_controller.toStrongRef())
        controller->slotEndUndoMacro();
}


// The click handler keeps the field as a bare pointer, so the field must live as long as the
// button can be clicked. Pass finished as true for a field whose handler listens to
// editingFinished, false for one that listens to textEdited.
QPushButton *SkinProperties::createValueEditorButton(QLineEdit *field, const QString &label, bool finished)
{
    auto *b = SkinPropertiesControls::plainButton(QString(), this);
    b->setIcon(QIcon(QStringLiteral(":/images/actions/edit.png")));
    connect(b, &QPushButton::clicked, this, [this, field, label, finished] { openValueEditor(field, label, finished); });
    return b;
}

void SkinProperties::openValueEditor(QLineEdit *field, const QString &label, bool finished)
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("valueEditor"));
    dialog.setWindowTitle(tr("Enter Value"));
    auto *v = new QVBoxLayout(&dialog);
    v->addWidget(new QLabel(label, &dialog));
    auto *edit = new QPlainTextEdit(field->text(), &dialog);
    edit->selectAll();
    v->addWidget(edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    v->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // QLineEdit::setText() emits neither textEdited nor editingFinished, so without the emit below
    // the new text would show but not be sent. The text is set first because the handlers read it
    // from the field or get it from field->text().
    field->setText(edit->toPlainText());
    // As if typed: the field sends the value the way it sends a typed one.
    if (finished)
        emit field->editingFinished();
    else
        emit field->textEdited(field->text());
}
