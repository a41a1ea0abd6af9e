#pragma once
// A skin written to a real .fhsk and loaded back into a document with its
// controller, a stand-in editor window that parents the dialogs, and the
// host wiring the property panel will do: every request signal of the
// logic editors goes unchanged to the controller slot of the same meaning.

#include "../../model/document/skindocumenttestsupport.h"

#include "actionstable.h"
#include "modifierstable.h"

#include "fhasker.h"
#include "fhenumtables.h"
#include "fhskincontroller.h"
#include "logiceditor.h"
#include "skinfiletexts.h"
#include "skinvocabulary.h"
#include "skinziparchive.h"
#include "uitestsupport.h"
#include "variablestable.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

#include <QDomDocument>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWidget>
#include <QtTest>
#include <functional>

namespace LogicTest {

inline void initTables()
{
    initEnumTables();
    skinVocabularyTables();
}

inline QByteArray documentOf(const QString &path)
{
    SkinZipArchive archive;
    if (archive.read(path) != 0)
        return QByteArray();
    return archive.data(QString::fromLatin1(SkinFileTexts::documentEntry));
}

struct Session {
    QTemporaryDir dir;
    SkinModel2SPtr document;
    QSharedPointer<FhSkinController> controller;
    QWidget window;

    // `build` fills a fresh skin, which is saved and loaded back.
    explicit Session(const std::function<void(const SkinModel2SPtr &)> &build,
                     QSharedPointer<FhProject> project = QSharedPointer<FhProject>())
    {
        const SkinModel2SPtr source = SkinDocTest::newDocument(project);
        build(source);
        const QString path = dir.filePath(QStringLiteral("logic.fhsk"));
        QCOMPARE_EQ(source->save(path, false), 0);
        document = SkinDocTest::newDocument(project);
        QCOMPARE_EQ(document->load(path, false), 0);
        controller.reset(new FhSkinController(document, nullptr));
        window.resize(900, 700);
    }

    QUndoStack *stack() const { return controller->undoStack(); }
    SkinElementSPtr element(const QString &id) const { return document->root->findById(id, false); }

    // The skin as it is stored now.
    QByteArray savedXml(const QString &name = QStringLiteral("saved.fhsk")) const
    {
        const QString path = dir.filePath(name);
        if (document->save(path, false) != 0)
            return QByteArray();
        return documentOf(path);
    }

    // The element's block connected as the property panel connects it.
    void connectEditor(LogicEditor *editor)
    {
        FhSkinController *c = controller.data();
        QObject::connect(editor, &LogicEditor::signalCreateLogicBlock, c, &FhSkinController::slotCreateLogicBlock);
        QObject::connect(editor, &LogicEditor::signalModifyLogicBlock, c, &FhSkinController::slotModifyLogicBlock);
        QObject::connect(editor, &LogicEditor::signalRemoveLogicBlock, c, &FhSkinController::slotRemoveLogicBlock);
    }

    // The actions and modifiers tables as the property panel connects them.
    void connectTable(ActionsTable *table)
    {
        FhSkinController *c = controller.data();
        QObject::connect(table, &ActionsTable::signalCreateAction, c, &FhSkinController::slotCreateAction);
        QObject::connect(table, &ActionsTable::signalModifyAction, c, &FhSkinController::slotModifyAction);
        QObject::connect(table, &ActionsTable::signalRearrangeAction, c, &FhSkinController::slotRearrangeAction);
        QObject::connect(table, &ActionsTable::signalDeleteAction, c, &FhSkinController::slotDeleteAction);
        connectEditTable(table);
        QObject::connect(document.data(), &SkinModel2::changed, table, &ActionsTable::slotUpdateEditTable);
    }

    void connectTable(ModifiersTable *table)
    {
        FhSkinController *c = controller.data();
        QObject::connect(table, &ModifiersTable::signalCreateModifier, c, &FhSkinController::slotCreateModifier);
        QObject::connect(table, &ModifiersTable::signalModifyModifier, c, &FhSkinController::slotModifyModifier);
        QObject::connect(table, &ModifiersTable::signalRearrangeModifier, c, &FhSkinController::slotRearrangeModifier);
        QObject::connect(table, &ModifiersTable::signalDeleteModifier, c, &FhSkinController::slotDeleteModifier);
        connectEditTable(table);
        QObject::connect(document.data(), &SkinModel2::changed, table, &ModifiersTable::slotUpdateEditTable);
    }

    void connectEditTable(EditTable *table)
    {
        FhSkinController *c = controller.data();
        QObject::connect(table, &EditTable::signalCutCopy, c, qOverload<bool>(&FhSkinController::slotCutCopy));
        QObject::connect(table, &EditTable::signalPaste, c, qOverload<>(&FhSkinController::slotPaste));
        QObject::connect(table, &EditTable::signalDeleteActionsModifiers, c, &FhSkinController::slotDeleteActionsModifiers);
    }

    void connectTable(VariablesTable *table)
    {
        FhSkinController *c = controller.data();
        QObject::connect(table, &VariablesTable::signalCreateVariable, c, &FhSkinController::slotCreateVariable);
        QObject::connect(table, &VariablesTable::signalModifyVariable, c, &FhSkinController::slotModifyVariable);
        QObject::connect(table, &VariablesTable::signalDeleteVariable, c, &FhSkinController::slotDeleteVariable);
        QObject::connect(table, &VariablesTable::signalDeleteAllVariables, c,
                         &FhSkinController::slotDeleteAllVariables);
        QObject::connect(table, &VariablesTable::signalRearrangeVariable, c,
                         &FhSkinController::slotRearrangeVariable);
        QObject::connect(table, &VariablesTable::signalCreateVariableLogicBlock, c,
                         &FhSkinController::slotCreateVariableLogicBlock);
        QObject::connect(table, &VariablesTable::signalModifyVariableLogicBlock, c,
                         &FhSkinController::slotModifyVariableLogicBlock);
        QObject::connect(table, &VariablesTable::signalRemoveVariableLogicBlock, c,
                         &FhSkinController::slotRemoveVariableLogicBlock);
        // The panel refreshes its tables after every skin change.
        QObject::connect(document.data(), &SkinModel2::changed, table, &VariablesTable::slotUpdateEditTable);
    }
};

inline QStringList undoTexts(const QUndoStack *stack)
{
    QStringList texts;
    for (int i = 0; i < stack->count(); ++i)
        texts.append(stack->text(i));
    return texts;
}

inline SkinVariable *addVariable(const SkinModel2SPtr &document, const QString &name, int type,
                                 const QString &value, int propertyType = 3)
{
    auto *v = new SkinVariable;
    v->name = name;
    v->variableType = type;
    v->initValue = value;
    v->propertyType = propertyType;
    document->variables.append(v);
    return v;
}

// Rows of the edit tables are 24 pixels high, under a header row.
inline QPoint cellCenter(const FhEditTable *table, int row, int column)
{
    return QPoint(table->columnX(column) + table->columnWidth(column) / 2, (row + 1) * 24 + 12);
}

inline void clickCell(FhEditTable *table, int row, int column, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::mouseClick(table, Qt::LeftButton, mods, cellCenter(table, row, column));
}

inline void doubleClickCell(FhEditTable *table, int row, int column)
{
    const QPoint p = cellCenter(table, row, column);
    QTest::mouseClick(table, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(table, Qt::LeftButton, Qt::NoModifier, p);
}

// The add handle sits at the right end of the row after the last one.
inline void clickAddRow(FhEditTable *table, int rowCount)
{
    QTest::mouseClick(table, Qt::LeftButton, Qt::NoModifier, QPoint(table->width() - 8, (rowCount + 1) * 24 + 12));
}

// A right-button press (which selects the row), then the menu request.
inline void requestContextMenu(QWidget *widget, const QPoint &pos)
{
    QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, pos);
    QTest::mouseRelease(widget, Qt::RightButton, Qt::NoModifier, pos);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &event);
}

inline QAction *actionNamed(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction *inner = actionNamed(a->menu(), text))
                return inner;
    }
    return nullptr;
}

inline QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            texts.append(a->text());
    return texts;
}

// Chooses the entry of the next popup menu as a user does, with the
// keyboard, so that QMenu::exec returns it.
[[nodiscard]] inline FhTest::ModalWatcher chooseInNextMenu(const QString &text, QStringList *seen = nullptr)
{
    return FhTest::onNextModal([text, seen](QWidget *w) {
        auto *menu = qobject_cast<QMenu *>(w);
        QVERIFY(menu);
        if (seen)
            *seen = actionTexts(menu);
        QAction *a = actionNamed(menu, text);
        if (!a) {
            menu->close();
            return;
        }
        menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

// Shows the dialog as the active window, so its editors take the focus.
inline bool showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

} // namespace LogicTest
