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

void SkinProperties::sendElement(const SkinElementSPtr &carrier, PropertiesElements id)
{
    if (auto controller = m_controller.toStrongRef())
        controller->slotModifySelectedElements(carrier, id);
}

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


// ---- logic blocks ----

QString SkinProperties::logicIconFile(int code) const
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    QString file = QStringLiteral(":/images/logic.png");
    if (model) {
        bool any = false;
        for (const SkinElementSPtr &e : model->selectedElements)
            any = any || !e->logicBlock(code).isNull();
        if (any) {
            const SkinElementSPtr active = model->activeElement();
            const SkinElementLogicBlockSPtr lb = active ? active->logicBlock(code) : SkinElementLogicBlockSPtr();
            file = lb && lb->additiveMode ? QStringLiteral(":/images/logic_active_additive.png")
                                          : QStringLiteral(":/images/logic_active.png");
        }
    }
    return file;
}

QIcon SkinProperties::logicButtonIcon(int code) const
{
    return QIcon(QPixmap::fromImage(QImage(logicIconFile(code))));
}

void SkinProperties::updateLogic(const SkinModel2SPtr &model)
{
    for (auto it = logicButtons.cbegin(); it != logicButtons.cend(); ++it) {
        it.value()->setIcon(logicButtonIcon(it.key()));
        it.value()->setProperty("logicIcon", logicIconFile(it.key()));
    }
    const SkinElementSPtr active = model->activeElement();
    const QList<int> invalid = active ? model->logicBlockWarnings.value(active) : QList<int>();
    for (auto it = logicWarnings.cbegin(); it != logicWarnings.cend(); ++it)
        it.value()->setVisible(invalid.contains(it.key()));
}

void SkinProperties::slotLogic()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    auto *button = qobject_cast<QPushButton *>(sender());
    const int code = button ? logicButtons.key(button, -1) : -1;
    if (code < 0)
        return;
    button->setDown(false);
    const SkinElementSPtr active = model->activeElement();
    if (!active)
        return;
    const SkinElementLogicBlockSPtr own = active->logicBlock(code);
    const bool isNew = own.isNull();
    bool markChanged = false;
    if (model->selectedElements.size() >= 2) {
        bool consistent = true;
        for (const SkinElementSPtr &e : model->selectedElements) {
            const SkinElementLogicBlockSPtr lb = e->logicBlock(code);
            if (own)
                consistent = consistent && lb && *lb == *own;
            else
                consistent = consistent && lb.isNull();
        }
        if (!consistent) {
            FhAsker::Request r;
            r.icon = FhAsker::Warning;
            r.title = tr("Warning");
            r.text = tr("You have selected a number of skin elements with different logic blocks for this "
                        "property.\nDo you want to assign the active element's logic block to all elements in the "
                        "selection?");
            r.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No;
            if (FhAsker::ask(r) != FhAsker::Yes)
                return;
            markChanged = true;
        }
    }
    LogicEditor editor(model, active, nullptr, code, isNew, m_window);
    if (markChanged)
        editor.setModified(true);
    if (m_window)
        connect(&editor, &QDialog::finished, m_window, &QWidget::raise);
    connect(&editor, &LogicEditor::signalCreateLogicBlock, this, &SkinProperties::slotCreateLogicBlock);
    connect(&editor, &LogicEditor::signalModifyLogicBlock, this, &SkinProperties::slotModifyLogicBlock);
    connect(&editor, &LogicEditor::signalRemoveLogicBlock, this, &SkinProperties::slotRemoveLogicBlock);
    editor.exec();
}

void SkinProperties::slotCreateLogicBlock(SkinElementLogicBlockSPtr lb)
{
    if (auto controller = m_controller.toStrongRef())
        controller->slotCreateLogicBlock(lb);
}

void SkinProperties::slotModifyLogicBlock(SkinElementLogicBlockSPtr lb)
{
    if (auto controller = m_controller.toStrongRef())
        controller->slotModifyLogicBlock(lb);
}

void SkinProperties::slotRemoveLogicBlock(SkinElementLogicBlockSPtr lb)
{
    if (auto controller = m_controller.toStrongRef())
        controller->slotRemoveLogicBlock(lb);
}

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
    field->setText(edit->toPlainText());
    // As if typed: the field sends the value the way it sends a typed one.
    if (finished)
        emit field->editingFinished();
    else
        emit field->textEdited(field->text());
}
