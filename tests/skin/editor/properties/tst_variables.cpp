// The "Variables" and "External Files" sections: the skin's variables in
// their table, deleting them all, and selecting one from elsewhere.
#include "paneltestsupport.h"
#include "skinpropertiescode.h"
#include "skinpropertiesvariables.h"

#include "dlgskinsearch.h"
#include "externalfilestable.h"
#include "skinelementcode.h"
#include "skinelementresizable.h"
#include "variablestable.h"

#include <QPointer>

using namespace PanelTest;

class TestVariables : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString skinFile() const { return dir.filePath("variables.fhsk"); }
    // Names in the order of the model's list, so a comparison with them checks the order as well
    // as the content.
    static QStringList names(const SkinModel2SPtr &model)
    {
        QStringList list;
        for (SkinVariable *v : std::as_const(model->variables))
            list << v->name;
        return list;
    }

private slots:
    void initTestCase()
    {
        WindowTestCase::initTestCase();
        writePanelSkin(skinFile(), [](const SkinModel2SPtr &doc) {
            // The order counts: later tests take index 1 as "beta" and index 2 as "gamma".
            for (const char *name : {"alpha", "beta", "gamma"}) {
                auto *v = new SkinVariable;
                v->name = QString::fromLatin1(name);
                v->variableType = 1;
                doc->variables << v;
            }
        });
    }

    // Deleting all three is one step; undo brings them back in order.
    void deleteAllIsOneStep()
    {
        const QString copy = dir.filePath("deleteall.fhsk");
        QFile::remove(copy);
        QVERIFY(QFile::copy(skinFile(), copy));
        {
            Fixture f(copy);
            // With no element selected the panel shows the skin's own variables;
            // selectFromElsewhere() shows the section go once "red" is clicked.
            QVERIFY(f.shown(SkinProperties::SectionVariables));
            QCOMPARE(f.panel->section<SkinPropertiesVariables>()->variablesTable->variableRowCount(), 3);
            FhTest::saveScreenshot(f.panel, "panel-variables");
            // The signal is emitted directly, so the test begins at the handler and does not pass
            // through whatever the user clicks in the table.
            emit f.panel->section<SkinPropertiesVariables>()->variablesTable->signalDeleteAllVariables();
            QCOMPARE(f.stack()->count(), 1);
            QCOMPARE(f.undoText(), QStringLiteral("Delete Variables"));
            QVERIFY(f.w()->views().skinModel->variables.isEmpty());
            QCOMPARE(f.panel->section<SkinPropertiesVariables>()->variablesTable->variableRowCount(), 0);
            f.stack()->undo();
            QCOMPARE(names(f.w()->views().skinModel), QStringList({"alpha", "beta", "gamma"}));
            // The undo has just put the three variables back, so without this redo the saved file
            // would hold them and the check on the reloaded skin would fail.
            f.stack()->redo();
            QCOMPARE(f.w()->views().skinModel->save(copy, true), 0);
        }
        Fixture g(copy);
        QVERIFY(g.w()->views().skinModel->variables.isEmpty());
    }

    // A variable chosen elsewhere clears the element selection, opens the
    // section and selects its row, so copy takes that variable.
    void selectFromElsewhere()
    {
        Fixture f(skinFile());
        f.click("red");
        // Pins the starting state: the section is hidden while an element is selected, so its
        // return below is the signal's work.
        QVERIFY(!f.shown(SkinProperties::SectionVariables));
        SkinVariable *beta = f.w()->views().skinModel->variables.at(1);
        emit f.w()->views().skinModel->variableSelected(beta);
        QVERIFY(f.w()->views().skinModel->selectedElements.isEmpty());
        QVERIFY(f.shown(SkinProperties::SectionVariables));
        QVERIFY(f.open(SkinProperties::SectionVariables));
        // Compared by pointer: the panel has to return the model's own object, not an equal copy.
        QCOMPARE(f.panel->selectedVariables(), QList<SkinVariable *>({beta}));
    }

    void findRequestOpensSearch_data()
    {
        QTest::addColumn<bool>("rename");
        QTest::newRow("find uses") << false;
        QTest::newRow("rename opens replace mode") << true;
    }
    // A find request searches the variables for the exact name; a second
    // request reuses the window's search dialog.
    void findRequestOpensSearch()
    {
        QFETCH(bool, rename);
        Fixture f(skinFile());
        SkinModel2SPtr model = f.w()->views().skinModel;
        emit f.panel->section<SkinPropertiesVariables>()->variablesTable->signalFindVariable(model->variables.at(1), rename);
        // A QPointer turns null if the dialog is deleted, so a second dialog cannot pass the
        // comparison below by sitting at the old address.
        QPointer<DlgSkinSearch> dialog = f.w()->searchDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QComboBox *>("category")->currentText(), QStringLiteral("Variables"));
        QCOMPARE(dialog->findChild<QLineEdit *>("searchField")->text(), QStringLiteral("beta"));
        QCOMPARE(dialog->replaceMode(), rename);
        // This request passes false in both rows, so after the rename row the dialog is asked for
        // a plain find. It has to be the same object, with its text now "gamma".
        emit f.panel->section<SkinPropertiesVariables>()->variablesTable->signalFindVariable(model->variables.at(2), false);
        QCOMPARE(f.w()->searchDialog().data(), dialog.data());
        QCOMPARE(dialog->findChild<QLineEdit *>("searchField")->text(), QStringLiteral("gamma"));
        dialog->close();
    }

    void externalFileJoinsTheTablesList_data()
    {
        QTest::addColumn<bool>("inCodeSection");
        QTest::newRow("skin section adds to the skin") << false;
        QTest::newRow("code section adds to the element") << true;
    }
    // The add row of each external files table changes the list it shows.
    void externalFileJoinsTheTablesList()
    {
        QFETCH(bool, inCodeSection);
        const QString file = dir.filePath("external.fhsk");
        // Written anew for each row under the same name, so a row does not start from the file
        // that the row before used.
        writePanelSkin(file, [](const SkinModel2SPtr &doc) {
            SkinDocTest::add<SkinElementCode>(doc->root, SkinKind::Code, "code", 20, 420, 60, 40);
        });
        Fixture f(file);
        SkinModel2SPtr model = f.w()->views().skinModel;
        // Taken once and read again after the click and the undo, so the test relies on both
        // changing this element in place instead of replacing it.
        auto *code = dynamic_cast<SkinElementCode *>(f.element("code").data());
        ExternalFilesTable *table = f.panel->section<SkinPropertiesVariables>()->externalFilesTable;
        if (inCodeSection) {
            f.panel->header(SkinProperties::SectionCode)->setExpanded(true);
            f.click("code");
            table = f.panel->section<SkinPropertiesCode>()->codeExternalFilesTable;
        } else {
            f.panel->header(SkinProperties::SectionExternalFiles)->setExpanded(true);
        }
        // A null table stops the test here instead of in the click, and a hidden one would mean
        // that the wrong section is open.
        QVERIFY(table && table->isVisibleTo(f.panel));
        // The add handle sits at the right end of the first row.
        QTest::mouseClick(table, Qt::LeftButton, Qt::NoModifier, QPoint(table->width() - 8, 24 + 12));
        QCOMPARE(f.undoText(), QStringLiteral("Add External File"));
        // Both tables give the same undo text, so the two sizes tell them apart: 0 and 1 for the
        // code section, 1 and 0 for the skin.
        QCOMPARE(model->externalFiles.size(), inCodeSection ? 0 : 1);
        QCOMPARE(code->codeExternalFiles.size(), inCodeSection ? 1 : 0);
        f.stack()->undo();
        QVERIFY(model->externalFiles.isEmpty() && code->codeExternalFiles.isEmpty());
    }
};

QTEST_MAIN(TestVariables)
#include "tst_variables.moc"
