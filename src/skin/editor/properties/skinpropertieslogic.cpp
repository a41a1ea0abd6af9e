/*
 * Connects logic-block buttons with property codes. labelCell files a button and a warning icon
 * under a code, update redraws both from the selection, and a press finds its code by looking the
 * button up in the same map. slotLogic then runs the editor, whose create, modify and remove
 * signals are handed on to the controller.
 */
#include "skinpropertieslogic.h"

#include "fhfocusframe.h"

#include "skinproperties.h"

#include "fhasker.h"
#include "fhiconlabels.h"
#include "fhskincontroller.h"
#include "logiceditor.h"

#include <QHBoxLayout>
#include <QPushButton>

SkinPropertiesLogic::SkinPropertiesLogic(SkinProperties *panel)
    : QObject(panel), m_panel(panel), m_controller(panel->controller()), m_model(panel->model()),
      m_window(panel->ownerWindow())
{
}

// The button has no code yet: until it is filed in logicButtons, as labelCell does, pressing it
// does nothing.
QPushButton *SkinPropertiesLogic::createButton()
{
    auto *b = new QPushButton(m_panel);
    b->setIcon(QIcon(QPixmap::fromImage(QImage(QStringLiteral(":/images/logic.png")))));
    b->setCursor(Qt::PointingHandCursor);
    fhShowFocusWhenFlat(b);
    b->setDefault(false);
    b->setAutoDefault(false);
    b->setMaximumWidth(32);
    connect(b, &QPushButton::pressed, this, &SkinPropertiesLogic::slotLogic);
    return b;
}

// Each code may be used once, as a second insert replaces the entry and the earlier button would
// no longer find its code.
QWidget *SkinPropertiesLogic::labelCell(QWidget *label, int code)
{
    auto *cell = new QWidget(m_panel);
    auto *h = new QHBoxLayout(cell);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(label);
    h->addStretch();
    QPushButton *button = createButton();
    h->addWidget(button);
    auto *warning = new FhWarningIcon(QString(), QString(), cell);
    h->addWidget(warning);
    h->addSpacing(5);
    logicButtons.insert(code, button);
    logicWarnings.insert(code, warning);
    return cell;
}


// One block anywhere in the selection lights the icon, but the additive look is taken from the
// active element alone. If only an inactive element has a block, the result is logic_active.png.
QString SkinPropertiesLogic::iconFile(int code) const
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

QIcon SkinPropertiesLogic::buttonIcon(int code) const
{
    return QIcon(QPixmap::fromImage(QImage(iconFile(code))));
}

void SkinPropertiesLogic::update(const SkinModel2SPtr &model)
{
    for (auto it = logicButtons.cbegin(); it != logicButtons.cend(); ++it) {
        it.value()->setIcon(buttonIcon(it.key()));
        it.value()->setProperty("logicIcon", iconFile(it.key()));
    }
    const SkinElementSPtr active = model->activeElement();
    // Warnings concern the active element alone; without one the list is empty and all the icons
    // are hidden.
    const QList<int> invalid = active ? model->logicBlockWarnings.value(active) : QList<int>();
    for (auto it = logicWarnings.cbegin(); it != logicWarnings.cend(); ++it)
        it.value()->setVisible(invalid.contains(it.key()));
}

void SkinPropertiesLogic::slotLogic()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    auto *button = qobject_cast<QPushButton *>(sender());
    const int code = button ? logicButtons.key(button, -1) : -1;
    if (code < 0)
        return;
    // pressed arrives with the mouse button still down, and the modal editor would keep the
    // release from the button, leaving it drawn as sunken.
    button->setDown(false);
    const SkinElementSPtr active = model->activeElement();
    if (!active)
        return;
    const SkinElementLogicBlockSPtr own = active->logicBlock(code);
    const bool isNew = own.isNull();
    bool markChanged = false;
    if (model->selectedElements.size() >= 2) {
        // Consistent means equal to the active element's block, or missing everywhere if that
        // element has none. Two elements of which only one has a block therefore raise the
        // question.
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
    // The block itself is still unedited, but the user has agreed to spread it, so the editor has
    // to start out as modified.
    if (markChanged)
        editor.setModified(true);
    if (m_window)
        connect(&editor, &QDialog::finished, m_window, &QWidget::raise);
    connect(&editor, &LogicEditor::signalCreateLogicBlock, this, &SkinPropertiesLogic::slotCreateLogicBlock);
    connect(&editor, &LogicEditor::signalModifyLogicBlock, this, &SkinPropertiesLogic::slotModifyLogicBlock);
    connect(&editor, &LogicEditor::signalRemoveLogicBlock, this, &SkinPropertiesLogic::slotRemoveLogicBlock);
    // exec returns when the dialog closes, so the editor on the stack lives through the signals
    // connected above.
    editor.exec();
}

void SkinPropertiesLogic::slotCreateLogicBlock(SkinElementLogicBlockSPtr lb)
{
    // The controller is held weakly; once it is gone the request is dropped.
    if (auto controller = m_controller.toStrongRef())
        controller->slotCreateLogicBlock(lb);
}

void SkinPropertiesLogic::slotModifyLogicBlock(SkinElementLogicBlockSPtr lb)
{
    if (auto controller = m_controller.toStrongRef())
        controller->slotModifyLogicBlock(lb);
}

void SkinPropertiesLogic::slotRemoveLogicBlock(SkinElementLogicBlockSPtr lb)
{
    if (auto controller = m_controller.toStrongRef())
        controller->slotRemoveLogicBlock(lb);
}
