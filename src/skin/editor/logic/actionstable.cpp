/*
 * Shows an element's actions as table rows and turns edits, moves, deletions and drops into
 * request signals. The table reads m_element->actions directly but does not change that list
 * itself; a change shows once slotUpdateEditTable or setElement has counted the rows again. Row
 * numbers are indexes into the list and go through actionAt, which answers null for a row without
 * an action. The model is held weakly, so the methods that need it take a strong reference first.
 */
#include "actionstable.h"

#include "actioneditor.h"
#include "fhenumtables.h"
#include "fhiconpixmap.h"
#include "fhpanoramanode.h"
#include "hlvpanoramaproject.h"
#include "skinelementlogiccondition.h"
#include "skinvocabulary.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {
// The values follow the order of the addColumn calls in the constructor; change both together.
enum Column { SourceColumn = 0, ActionColumn, ParametersColumn, TargetColumn };

bool inRange(int v, int from, int to) { return v >= from && v <= to; }

// Turns the self and parent words into real ids. "$parent" on an element without a parent gives an
// empty id, and other text passes through unchanged.
QString resolvedTarget(const QString &target, const SkinElementSPtr &element)
{
    if (!element)
        return target;
    if (target == QLatin1String("$self") || target == QLatin1String("$(self)") || target == QLatin1String("_self"))
        return element->id;
    if (target == QLatin1String("$parent") || target == QLatin1String("$(parent)") || target == QLatin1String("_parent")) {
        const SkinElementSPtr parent = element->parentElement();
        return parent ? parent->id : QString();
    }
    return target;
}
} // namespace

// Both ends of a range count: 24 takes an element, 25 does not. dragMoveEvent and dropEvent ask
// the same question, so the cursor and the result agree.
bool actionTypeTakesElement(int type)
{
    return inRange(type, 16, 24) || inRange(type, 28, 35) || inRange(type, 43, 45) || type == 75
        || inRange(type, 79, 82) || type == 85;
}

// Shares no type with actionTypeTakesElement, so a drop can change a row's target only once.
bool actionTypeTakesSound(int type)
{
    return inRange(type, 46, 51) || inRange(type, 54, 58) || type == 63;
}

ActionsTable::ActionsTable(QWeakPointer<SkinModel2> model, QWidget *editorWindow, QWidget *parent)
    : EditTable(model, editorWindow, parent)
    , m_model(model)
{
    rowNoun = tr("Action");
    addColumn(tr("Source"), 100);
    addColumn(tr("Action"), 100);
    addColumn(tr("Parameters"), 100);
    addColumn(tr("Target"), 100);
    warningPixmap = iconPixmapFromFile(this, QStringLiteral(":/images/warning.png"), QSize(14, 14));
    setAcceptDrops(true);
}

void ActionsTable::setElement(SkinElementSPtr element)
{
    // The selection holds row numbers, which mean nothing for another element. Setting the same
    // element again keeps it.
    if (element != m_element) {
        m_element = element;
        selection.clear();
    }
    EditTable::slotUpdateEditTable();
    rowCount = m_element ? int(m_element->actions.size()) : 0;
    updateHeight();
}

void ActionsTable::slotUpdateEditTable()
{
    EditTable::slotUpdateEditTable();
    rowCount = m_element ? int(m_element->actions.size()) : 0;
    updateHeight();
    update();
}

// Null covers a missing element, the row -1 that the drag code gets above the first action, and
// rows past the end of the list.
SkinElementActionSPtr ActionsTable::actionAt(int row) const
{
    if (!m_element || row < 0 || row >= m_element->actions.size())
        return SkinElementActionSPtr();
    return m_element->actions.at(row);
}

QList<SkinElementActionSPtr> ActionsTable::getSelectedActions() const
{
    QList<SkinElementActionSPtr> list;
    // Selected rows that no longer have an action are skipped, so the result can be shorter than
    // the selection.
    for (int row : selection)
        if (const SkinElementActionSPtr a = actionAt(row))
            list.append(a);
    return list;
}

// Needs a live model, which cellText checks before it calls. The raw value is the starting text,
// and it stays when no readable name is found.
QString ActionsTable::parametersText(const SkinElementAction &action) const
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    QString text = action.actionValue;
    const int type = action.actionType;
    bool lookups = true;
    if (type == 72 || type == 8) {
        if (!action.actionValue.isEmpty()) {
            if (const QSharedPointer<HlvPanoramaProject> project = panoramaProjectFromWeak(model->owner)) {
                // The id is the value without its first and last character, so "{node3}" looks up
                // "node3". The size check below keeps a one-character value from being looked up.
                const QString id = action.actionValue.mid(1, action.actionValue.size() - 2);
                if (action.actionValue.size() >= 2)
                    if (const FhPanoramaNodeSPtr node = project->nodeById(id))
                        text = node->nodeTitle();
            }
        } else if (type == 72) {
            text = tr("Current Node");
            lookups = false;
        }
    }
    if (lookups) {
        if (type == 62)
            text = SkinVocabulary::displayName(SkinEnum::VariableOperation, action.actionValue.toInt());
        else if (type == 64)
            text = enumName(FhEnumTable::Projection, action.actionValue.toInt());
        else if ((type == 65 || type == 87) && action.actionValue == QLatin1String("Animation01"))
            text = tr("Default Sequence");
    }
    if (!action.actionValue2.isEmpty()) {
        QString second = action.actionValue2;
        // The target is read as a variable name here; only for a variable of type 2 are "true" and
        // "false" translated.
        const SkinVariable *variable = model->findVariable(action.actionTarget);
        if (variable && variable->variableType == 2 && action.actionValue2 == QLatin1String("true"))
            second = tr("true");
        else if (variable && variable->variableType == 2 && action.actionValue2 == QLatin1String("false"))
            second = tr("false");
        else if (type == 10 || type == 11) {
            const QString name = type == 10
                                     ? SkinVocabulary::displayName(SkinEnum::EasingFunction, action.actionValue2.toInt())
                                     : enumName(FhEnumTable::Projection, action.actionValue2.toInt());
            // A number without a name stays visible as the number.
            if (!name.isEmpty())
                second = name;
        }
        text += QStringLiteral(" / ") + second;
    }
    return text;
}

QString ActionsTable::cellText(int row, int column)
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    const SkinElementActionSPtr action = actionAt(row);
    if (!model || !action)
        return QString();
    switch (column) {
    case SourceColumn:
        // An asterisk marks an action with filters, and source 19 adds its variable, as in
        // "Source* / counter".
        return QStringLiteral("%1%2%3").arg(
            SkinVocabulary::displayName(SkinEnum::ActionSource, action->actionSource),
            action->filterExpressions.isEmpty() ? QString() : QStringLiteral("*"),
            action->actionSource == 19 ? QStringLiteral(" / ") + action->actionVariableName : QString());
    case ActionColumn:
        return SkinVocabulary::displayName(SkinEnum::ActionType, action->actionType);
    case ParametersColumn:
        return parametersText(*action);
    case TargetColumn:
        return SkinModel2::actionTargetId(action.data());
    default:
        return QString();
    }
}

QPixmap ActionsTable::cellPixmap(int row, int column, int &placement, QString &toolTip)
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    const SkinElementActionSPtr action = actionAt(row);
    if (!model || !action)
        return QPixmap();
    placement = 0;
    if (column == SourceColumn) {
        if (action->actionSource == 19 && !model->findVariable(action->actionVariableName)) {
            toolTip = tr("This action uses an invalid variable.");
            return warningPixmap;
        }
        // The first condition with trigger 18 that names an unknown variable settles the warning;
        // an empty name is not reported.
        for (const SkinElementLogicExpressionSPtr &e : std::as_const(action->filterExpressions))
            for (const SkinElementLogicConditionSPtr &c : std::as_const(e->conditions))
                if (c->logicTrigger == 18 && !c->variableName.isEmpty() && !model->findVariable(c->variableName)) {
                    toolTip = tr("This action has an action filter with an invalid variable.");
                    return warningPixmap;
                }
    } else if (column == TargetColumn && !model->isActionTargetValid(action.data())) {
        toolTip = action->actionType == 62 ? tr("This action uses an invalid variable.")
                                           : tr("The target element of this action is invalid.");
        return warningPixmap;
    }
    return QPixmap();
}

void ActionsTable::editRow(int row)
{
    if (!m_element || !m_model.toStrongRef())
        return;
    // Stored before the dialog runs, because slotSendCommitAction reads it to tell a change from a
    // new action. A row past the end of the list means a new one.
    m_editedRow = row;
    auto *editor = new ActionEditor(row, this);
    m_editor = editor;
    if (QWidget *window = editorWindow())
        connect(editor, &QDialog::finished, window, &QWidget::raise);
    connect(editor, &ActionEditor::signalCommitAction, this, &ActionsTable::slotSendCommitAction);
    editor->exec();
    // Cleared before the delete, so runningEditor does not hand out a deleted dialog.
    m_editor = nullptr;
    delete editor;
    activateWindow();
}

void ActionsTable::slotSendCommitAction(SkinElementActionSPtr action)
{
    if (!m_element || !action)
        return;
    const int row = m_editedRow;
    const bool existing = row >= 0 && row < m_element->actions.size();
    // A source or type of 0 means no action: an existing row is then deleted, and a new one is
    // dropped without a signal.
    if (action->actionSource != 0 && action->actionType != 0) {
        if (existing)
            emit signalModifyAction(m_element, action, row);
        else
            emit signalCreateAction(m_element, action);
    } else if (existing) {
        // Sends the action from the list, not the edited one, so the receiver gets the object the
        // element holds.
        emit signalDeleteAction(m_element, m_element->actions.at(row));
    }
}

void ActionsTable::deleteRow(int row)
{
    if (const SkinElementActionSPtr a = actionAt(row))
        emit signalDeleteAction(m_element, a);
}

void ActionsTable::moveRow(int from, int to)
{
    if (const SkinElementActionSPtr a = actionAt(from))
        emit signalRearrangeAction(m_element, a, to);
}

void ActionsTable::cellHovered(int row, int column)
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    if (!model)
        return;
    // Leaving the target column has to clear the highlight, or the last element hovered would stay
    // marked.
    if (column != TargetColumn || !model->root) {
        model->setHighlightedElement(SkinElementSPtr());
        return;
    }
    const QString id = resolvedTarget(cellText(row, column), m_element);
    model->setHighlightedElement(id.isEmpty() ? SkinElementSPtr() : model->root->findById(id, false));
}

void ActionsTable::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    // Only the data format is checked here; whether the row under the cursor can take it is
    // decided on each move.
    if (data->hasFormat(QLatin1String(kSkinElementMime)) || data->hasFormat(QLatin1String(kSkinSoundMime))) {
        event->setDropAction(Qt::LinkAction);
        event->accept();
    }
}

void ActionsTable::dragMoveEvent(QDragMoveEvent *event)
{
    // The first row height belongs to the header. With a row height of 20, y = 45 gives 45 / 20 -
    // 1 = 1, the second action, and y = 5 gives -1, which has no action. dropEvent must use the
    // same sum.
    const int row = int(event->position().y()) / rowHeight - 1;
    const SkinElementActionSPtr a = actionAt(row);
    const QMimeData *data = event->mimeData();
    if (a
        && ((actionTypeTakesElement(a->actionType) && data->hasFormat(QLatin1String(kSkinElementMime)))
            || (actionTypeTakesSound(a->actionType) && data->hasFormat(QLatin1String(kSkinSoundMime)))))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ActionsTable::dropEvent(QDropEvent *event)
{
    const int row = int(event->position().y()) / rowHeight - 1;
    const SkinElementActionSPtr a = actionAt(row);
    if (!a) {
        event->ignore();
        return;
    }
    const QMimeData *data = event->mimeData();
    bool taken = false;
    // Works on a copy, so the listed action keeps its old target until the receiver of the signal
    // applies the change.
    const auto retarget = [&](const char *mime) {
        auto copy = SkinElementActionSPtr::create(m_element);
        *copy = *a;
        copy->actionTarget = QString::fromUtf8(data->data(QLatin1String(mime)));
        emit signalModifyAction(m_element, copy, row);
        taken = true;
    };
    if (actionTypeTakesElement(a->actionType) && data->hasFormat(QLatin1String(kSkinElementMime)))
        retarget(kSkinElementMime);
    if (actionTypeTakesSound(a->actionType) && data->hasFormat(QLatin1String(kSkinSoundMime)))
        retarget(kSkinSoundMime);
    if (taken)
        event->acceptProposedAction();
    else
        event->ignore();
}
