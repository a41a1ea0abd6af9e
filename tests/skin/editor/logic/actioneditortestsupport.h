#pragma once
// The action editor opened from the actions table of a button, in a real
// skin file and document with its controller, every request going where the
// property panel sends it. `edit` opens the dialog for a row as the user
// does (double-click, or the add row), runs the steps on it and presses Ok
// or Cancel.

#include "logictestsupport.h"

#include "actioneditor.h"
#include "actionnodescombobox.h"
#include "actionvaluedialog.h"
#include "expertmodelineedit.h"
#include "fhiconlabels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

namespace ActionTest {

inline SkinElementActionSPtr addAction(const SkinElementSPtr &element, int source, int type, const QString &value,
                                       const QString &value2 = QString(), const QString &target = QString())
{
    auto a = SkinElementActionSPtr::create(element);
    a->actionSource = source;
    a->actionType = type;
    a->actionValue = value;
    a->actionValue2 = value2;
    a->actionTarget = target;
    element->actions.append(a);
    return a;
}

struct Fixture {
    QScopedPointer<LogicTest::Session> session;
    SkinElementSPtr button;
    ActionsTable *table = nullptr;

    // `build` adds what the test needs; the button "btn" lies in "panel".
    explicit Fixture(const std::function<void(const SkinModel2SPtr &, const SkinElementSPtr &)> &build = {},
                     QSharedPointer<FhProject> project = QSharedPointer<FhProject>())
        : session(new LogicTest::Session(
              [build](const SkinModel2SPtr &doc) {
                  auto panel = SkinDocTest::add(doc->root, SkinKind::Container, QStringLiteral("panel"), 0, 0, 300, 300);
                  auto b = SkinDocTest::add(panel, SkinKind::Button, QStringLiteral("btn"), 10, 10, 40, 20);
                  if (build)
                      build(doc, b);
              },
              project))
    {
        button = session->element(QStringLiteral("btn"));
        session->document->selectOnly(button);
        auto *layout = new QVBoxLayout(&session->window);
        table = new ActionsTable(session->document, &session->window);
        layout->addWidget(table);
        layout->addStretch();
        session->connectTable(table);
        table->setElement(button);
    }

    QStringList undo() const { return LogicTest::undoTexts(session->stack()); }

    // Opens the editor for the row (the action count: a new action).
    bool edit(int row, const std::function<void(ActionEditor *)> &steps, bool ok = true)
    {
        // A double click only reaches a table in the active window.
        if (!LogicTest::showActive(&session->window))
            return false;
        bool ran = false;
        auto watcher = FhTest::onNextModal([&](QWidget *w) {
            auto *editor = qobject_cast<ActionEditor *>(w);
            if (!editor) {
                w->close();
                return;
            }
            ran = true;
            steps(editor);
            if (!editor->isVisible())
                return;
            auto *box = editor->findChild<QDialogButtonBox *>();
            QTest::mouseClick(box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
            if (editor->isVisible())
                QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        if (row >= table->tableRowCount())
            LogicTest::clickAddRow(table, table->tableRowCount());
        else
            LogicTest::doubleClickCell(table, row, 1);
        return watcher.fired() && ran;
    }
};

inline bool choose(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    if (i < 0)
        return false;
    box->setCurrentIndex(i);
    return true;
}

// Source, group and (when the group has one) type, as the user picks them.
inline void pick(ActionEditor *e, const QString &group, const QString &type = QString(),
                 const QString &source = QStringLiteral("Mouse Click"))
{
    QVERIFY2(choose(e->cbSource, source), qPrintable(source));
    QVERIFY2(choose(e->cbAction, group), qPrintable(group));
    if (!type.isEmpty())
        QVERIFY2(choose(e->cbType, type), qPrintable(type));
}

inline void setNumber(QDoubleSpinBox *box, double v)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(v, 'f', box->decimals()));
    QTest::keyClick(box, Qt::Key_Tab);
}

inline void setInteger(QSpinBox *box, int v)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(v));
    QTest::keyClick(box, Qt::Key_Tab);
}

// The row labels the user sees, top to bottom, with the texts of the
// sub-labels and check boxes of the parameter rows.
inline QStringList shownLabels(ActionEditor *e)
{
    QStringList texts;
    for (QWidget *w : std::initializer_list<QWidget *>{e->lblValue1, e->lblValue1a, e->lblValue1b, e->lblValue2,
                                                       e->lblValue2a, e->lblValue2b, e->lblValue3, e->lblValue4,
                                                       e->chbValue4, e->lblValue5, e->lblValue6, e->lblExpertValue1,
                                                       e->lblExpertValue2, e->lblTarget, e->lblParameter}) {
        if (!w->isVisible())
            continue;
        if (auto *l = qobject_cast<QLabel *>(w))
            texts.append(l->text());
        else if (auto *c = qobject_cast<QCheckBox *>(w))
            texts.append(c->text());
    }
    return texts;
}

inline QStringList items(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list.append(box->itemText(i));
    return list;
}

} // namespace ActionTest
