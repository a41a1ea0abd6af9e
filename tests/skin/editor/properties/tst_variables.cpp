// The "Variables" and "External Files" sections: the skin's variables in
// their table, deleting them all, and selecting one from elsewhere.
#include "paneltestsupport.h"

#include "variablestable.h"

using namespace PanelTest;

class TestVariables : public QObject
{
    Q_OBJECT

private:
    FhTest::IsolatedSettings settings;
    QTemporaryDir dir;
    FileChooser chooser;
    Asker asker;
    QString skinFile() const { return dir.filePath("variables.fhsk"); }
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
        pinEnvironment();
        FhApplicationServices::setInstance(&chooser);
        writePanelSkin(skinFile(), [](const SkinModel2SPtr &doc) {
            for (const char *name : {"alpha", "beta", "gamma"}) {
                auto *v = new SkinVariable;
                v->name = QString::fromLatin1(name);
                v->variableType = 1;
                doc->variables << v;
            }
        });
    }
    void cleanupTestCase()
    {
        FhApplicationServices::setInstance(nullptr);
        FhAsker::setHandler({});
    }
    void init()
    {
        settings.clear();
        asker = Asker();
        asker.install();
    }

    // Deleting all three is one step; undo brings them back in order.
    void deleteAllIsOneStep()
    {
        const QString copy = dir.filePath("deleteall.fhsk");
        QFile::remove(copy);
        QVERIFY(QFile::copy(skinFile(), copy));
        {
            Fixture f(copy);
            QVERIFY(f.shown(SkinProperties::SectionVariables));
            QCOMPARE(f.panel->variablesTable->variableRowCount(), 3);
            FhTest::saveScreenshot(f.panel, "panel-variables");
            emit f.panel->variablesTable->signalDeleteAllVariables();
            QCOMPARE(f.stack()->count(), 1);
            QCOMPARE(f.undoText(), QStringLiteral("Delete Variables"));
            QVERIFY(f.w()->skinModel->variables.isEmpty());
            QCOMPARE(f.panel->variablesTable->variableRowCount(), 0);
            f.stack()->undo();
            QCOMPARE(names(f.w()->skinModel), QStringList({"alpha", "beta", "gamma"}));
            f.stack()->redo();
            QCOMPARE(f.w()->skinModel->save(copy, true), 0);
        }
        Fixture g(copy);
        QVERIFY(g.w()->skinModel->variables.isEmpty());
    }

    // A variable chosen elsewhere clears the element selection, opens the
    // section and selects its row, so copy takes that variable.
    void selectFromElsewhere()
    {
        Fixture f(skinFile());
        f.click("red");
        QVERIFY(!f.shown(SkinProperties::SectionVariables));
        SkinVariable *beta = f.w()->skinModel->variables.at(1);
        emit f.w()->skinModel->variableSelected(beta);
        QVERIFY(f.w()->skinModel->selectedElements.isEmpty());
        QVERIFY(f.shown(SkinProperties::SectionVariables));
        QVERIFY(f.open(SkinProperties::SectionVariables));
        QCOMPARE(f.panel->selectedVariables(), QList<SkinVariable *>({beta}));
    }
};

QTEST_MAIN(TestVariables)
#include "tst_variables.moc"
