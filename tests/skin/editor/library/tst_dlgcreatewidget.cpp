// The create-component dialog as a user meets it: the category list, new
// and replaced titles with their checks, categories added from the dialog,
// and the setting of its check box.

#include "librarytestsupport.h"

#include "../window/skinwindowtestsupport.h"

#include "dialogskinwidgets.h"
#include "dlgcreatewidget.h"
#include "fhenumtables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace LibraryTest;
using namespace SkinWindowTest;

namespace {

// Lists the entries in index order, so a comparison with the result checks the order of the combo
// box as well as its content.
QStringList comboTexts(QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

// One emission of createWidget. The lambdas that fill it drop the QByteArray and QImage arguments,
// so these tests say nothing about the component's data or picture.
struct Created {
    QString title;
    QString category;
    bool open = false;
};

} // namespace

// Each test builds a Library, a Window over it and then the dialog, which takes its categories and
// titles from the window's components toolbox. Results come back three ways: through the dialog's
// signals, through the requests recorded in asker, and through QSettings.
class TestDlgCreateWidget : public QObject
{
    Q_OBJECT

private:
    FhTest::IsolatedSettings settings;
    Asker asker;
    // The answer given to the category title prompt. It has to be set before the add button is
    // clicked, because the handler reads it at that moment.
    QString typed;

    // Texts of all requests recorded since init() emptied the list, oldest first. Comparing the
    // whole list therefore also proves that no further message came up.
    QStringList warnings() const
    {
        QStringList list;
        for (const FhAsker::Request &r : asker.asked)
            list << r.text;
        return list;
    }

private slots:
    void initTestCase()
    {
        initEnumTables();
        pinEnvironment();
        asker.install();
        // Answers only the prompt whose title and label both match; for another prompt it returns
        // false and leaves the text alone. A changed wording in the dialog thus shows up as a
        // category that is not added.
        FhAsker::setTextHandler([this](const FhAsker::TextRequest &request, QString &text) {
            if (request.title != QLatin1String("Create New Category")
                || request.label != QLatin1String("Category Title:"))
                return false;
            text = typed;
            return true;
        });
    }
    void cleanupTestCase()
    {
        // The text handler captures this test object, so it must not stay installed after the
        // tests are over.
        FhAsker::setTextHandler({});
        FhAsker::setHandler({});
    }
    void init()
    {
        // replacing() stores false for the check box. Without this, cancelKeepsTheSetting(), which
        // expects a checked box and no stored key, would depend on the order of the tests.
        settings.clear();
        asker.asked.clear();
    }

    void categoriesInReverseOrder()
    {
        Library lib;
        lib.fill();
        // With these two folders gone, "User Defined" in the expected list cannot come from a
        // folder on disk, and "Arrows" drops out of it.
        QDir(lib.path("Arrows")).removeRecursively();
        QDir(lib.path("User Defined")).removeRecursively();
        for (const char *c : {"Alpha", "Beta", "Gamma"})
            QDir().mkpath(lib.path(c));
        Window w;
        w->initWidgets();
        DlgCreateWidget dialog(skinDocumentXml(), QImage(), w->views().componentsToolbox);
        // Built-in categories are not offered; "User Defined" always is.
        QCOMPARE(comboTexts(dialog.categoryCombo()), (QStringList{"User Defined", "Gamma", "Beta", "Alpha"}));
        QCOMPARE(dialog.categoryCombo()->currentText(), QStringLiteral("User Defined"));
        QVERIFY(dialog.titleEdit()->isEnabled());
        QVERIFY(!dialog.replaceCombo()->isEnabled());
    }

    void newTitles_data()
    {
        // An empty warning means the title must be accepted. "menu" beside the existing "Menu"
        // shows that titles are compared case-sensitively, and " Menu " that blanks are neither
        // trimmed for the comparison nor in the emitted title.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("warning");
        QTest::newRow("empty") << "" << "You have to specify a name for the component!";
        QTest::newRow("used") << "Menu"
                              << "This title is already used by another component.\nComponent titles must be "
                                 "unique inside each category!";
        QTest::newRow("other case is new") << "menu" << "";
        QTest::newRow("blanks kept as typed") << " Menu " << "";
    }
    void newTitles()
    {
        QFETCH(QString, title);
        QFETCH(QString, warning);
        Library lib;
        lib.fill();
        Window w;
        w->initWidgets();
        DlgCreateWidget dialog(skinDocumentXml(), QImage(), w->views().componentsToolbox);
        QList<Created> created;
        connect(&dialog, &DlgCreateWidget::createWidget, this,
                [&](QString t, QString c, QByteArray, QImage, bool open) { created << Created{t, c, open}; });
        // Shown first because a refused accept() is recognised below by the dialog still being
        // visible.
        dialog.show();
        QTest::keyClicks(dialog.titleEdit(), title);
        dialog.accept();
        if (!warning.isEmpty()) {
            QCOMPARE(warnings(), QStringList{warning});
            QVERIFY(created.isEmpty());
            QVERIFY(dialog.isVisible());
            return;
        }
        QVERIFY(asker.asked.isEmpty());
        QCOMPARE(created.size(), 1);
        QCOMPARE(created.first().title, title);
        // No category was picked, so this is the one preselected when the dialog opens.
        QCOMPARE(created.first().category, QStringLiteral("User Defined"));
        QVERIFY(created.first().open);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void replacing()
    {
        Library lib;
        lib.fill();
        Window w;
        w->initWidgets();
        DlgCreateWidget dialog(skinDocumentXml(), QImage(), w->views().componentsToolbox);
        QList<Created> created;
        connect(&dialog, &DlgCreateWidget::createWidget, this,
                [&](QString t, QString c, QByteArray, QImage, bool open) { created << Created{t, c, open}; });
        // Switching to replacing swaps which of the two inputs is enabled; the category combo box
        // then decides which titles can be replaced.
        dialog.replaceButton()->setChecked(true);
        QVERIFY(!dialog.titleEdit()->isEnabled());
        QVERIFY(dialog.replaceCombo()->isEnabled());
        QCOMPARE(comboTexts(dialog.replaceCombo()), QStringList{"Menu"});
        // A category without titled components has nothing to replace.
        dialog.categoryCombo()->setCurrentText("Arrows");
        QCOMPARE(dialog.replaceCombo()->count(), 0);
        // An empty replace list is refused with the same text as an empty new title, and the
        // dialog can still be used afterwards.
        dialog.accept();
        QCOMPARE(warnings(), QStringList{"You have to specify a name for the component!"});
        // Index 0 is "User Defined", which brings "Menu" back into the replace list.
        dialog.categoryCombo()->setCurrentIndex(0);
        dialog.openToolboxBox()->setChecked(false);
        dialog.accept();
        // A single entry after two calls of accept() also proves that the refused one emitted
        // nothing.
        QCOMPARE(created.size(), 1);
        QCOMPARE(created.first().title, QStringLiteral("Menu"));
        QCOMPARE(created.first().category, QStringLiteral("User Defined"));
        QVERIFY(!created.first().open);
        QCOMPARE(QSettings().value("skineditor/opencomponentstoolboxoncreation").toBool(), false);
    }

    void cancelKeepsTheSetting()
    {
        Library lib;
        Window w;
        w->initWidgets();
        DlgCreateWidget dialog(skinDocumentXml(), QImage(), w->views().componentsToolbox);
        QVERIFY(dialog.openToolboxBox()->isChecked());
        dialog.openToolboxBox()->setChecked(false);
        dialog.reject();
        // Asks for the key and not its value, since a missing key read with toBool() would look
        // the same as a stored false.
        QVERIFY(!QSettings().contains("skineditor/opencomponentstoolboxoncreation"));
    }

    void addingCategories_data()
    {
        // An empty folder means that no category may be added. In "My Icons #2!" the # and ! go
        // while blanks and the digit stay; "../up" loses its dots and slash, so the new folder
        // cannot land outside the library.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("folder");
        QTest::newRow("cleaned") << "My Icons #2!" << "My Icons 2";
        QTest::newRow("path parts removed") << "../up" << "up";
        QTest::newRow("nothing left") << "#!" << "";
    }
    void addingCategories()
    {
        QFETCH(QString, answer);
        QFETCH(QString, folder);
        Library lib;
        lib.fill();
        Window w;
        w->initWidgets();
        DlgCreateWidget dialog(skinDocumentXml(), QImage(), w->views().componentsToolbox);
        // The dialog only asks for a category by signal; the toolbox creates it. The test has to
        // make this connection itself, and qOverload picks the addCategory() that takes a title.
        connect(&dialog, &DlgCreateWidget::createCategory, w->views().componentsToolbox,
                qOverload<QString>(&DialogSkinWidgets::addCategory));
        const int before = dialog.categoryCombo()->count();
        typed = answer;
        QTest::mouseClick(dialog.addCategoryButton(), Qt::LeftButton);
        if (folder.isEmpty()) {
            QCOMPARE(dialog.categoryCombo()->count(), before);
            return;
        }
        QVERIFY(QDir(lib.path(folder)).exists());
        QCOMPARE(dialog.categoryCombo()->currentText(), folder);
        QCOMPARE(dialog.categoryCombo()->count(), before + 1);
        QVERIFY(w->views().componentsToolbox->categoriesView() != nullptr);
        // A second time the toolbox refuses and the list stays.
        QTest::mouseClick(dialog.addCategoryButton(), Qt::LeftButton);
        QCOMPARE(warnings(), QStringList{"This category title is already used!"});
        QCOMPARE(dialog.categoryCombo()->count(), before + 1);
    }
};

QTEST_MAIN(TestDlgCreateWidget)
#include "tst_dlgcreatewidget.moc"
