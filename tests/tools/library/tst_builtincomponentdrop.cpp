// The built-in component library as a designer uses it: every package
// dropped onto the canvas of the real skin editor window. Each drop is one
// undo step that brings the component's elements to the top of the skin and
// asks the user nothing; the canvas of each package of one design is kept
// as a screenshot.

#include "skinwindowtestsupport.h"

#include "fhbuiltinskins.h"
#include "fhenumtables.h"
#include "skinziparchive.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QDropEvent>
#include <QMimeData>

using namespace SkinWindowTest;

namespace {

void dropComponent(DialogSkin2 *w, const QString &path, const QPoint &at)
{
    QMimeData mime;
    mime.setData("halvora/skinwidget", path.toUtf8());
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->views().canvas, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->views().canvas, &drop);
}

// The ids of the elements at the top of a package's skin document.
QStringList topIds(const QString &package)
{
    SkinZipArchive archive;
    if (archive.read(package) != SkinZipArchive::Ok)
        return {};
    QDomDocument document;
    document.setContent(archive.data("component.xml"));
    QStringList ids;
    const QDomElement elements = document.documentElement().firstChildElement("elements");
    for (QDomElement e = elements.firstChildElement("element"); !e.isNull(); e = e.nextSiblingElement("element"))
        ids << e.firstChildElement("id").text();
    return ids;
}

int elementCount(const SkinElementSPtr &e)
{
    int n = 1;
    for (const SkinElementSPtr &c : e->children)
        n += elementCount(c);
    return n;
}

} // namespace

class TestBuiltinComponentDrop : public QObject
{
    Q_OBJECT

private:
    FhTest::IsolatedSettings settings;
    QTemporaryDir dir;
    FileChooser chooser;
    Asker asker;

private slots:
    void initTestCase()
    {
        initEnumTables();
        pinEnvironment();
        initHalvoraBuiltinSkins();
        FhApplicationServices::setInstance(&chooser);
        asker.install();
    }
    void cleanupTestCase()
    {
        FhApplicationServices::setInstance(nullptr);
        FhAsker::setHandler({});
    }

    void everyPackageDrops_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("name");
        for (const char *c : {"Venis", "Feather", "Material", "Misc"}) {
            const QDir builtin(":/resources/skincomponents/" + QString::fromLatin1(c));
            for (const QString &name : builtin.entryList({"*.fhskc"}, QDir::Files, QDir::Name))
                QTest::newRow(qPrintable(QString::fromLatin1(c) + '/' + name)) << QString::fromLatin1(c) << name;
        }
    }
    void everyPackageDrops()
    {
        QFETCH(QString, category);
        QFETCH(QString, name);
        // The package as installed: a plain file in a category folder.
        QDir folder(dir.filePath(category));
        QVERIFY(folder.mkpath("."));
        const QString path = folder.filePath(name);
        if (!QFile::exists(path))
            QVERIFY(QFile::copy(":/resources/skincomponents/" + category + '/' + name, path));
        const QStringList ids = topIds(path);
        QVERIFY(!ids.isEmpty());

        Window w;
        w.show();
        const int before = elementCount(w->views().skinModel->root);
        dropComponent(w.w.data(), path, QPoint(60, 60));
        QCOMPARE(w->views().undoStack->count(), 1);
        QCOMPARE(w->views().undoStack->undoText(), QStringLiteral("Insert Component"));
        QVERIFY(elementCount(w->views().skinModel->root) > before);
        // The component's elements arrive at the top of the empty skin.
        for (const QString &id : ids) {
            const SkinElementSPtr e = w->views().skinModel->root->findById(id, false);
            QVERIFY2(e, qPrintable(id));
            QVERIFY(e->parentElement() == w->views().skinModel->root);
        }
        QVERIFY2(asker.asked.isEmpty(), qPrintable(asker.titles().join(", ")));
        if (category == "Venis")
            FhTest::saveScreenshot(w->views().canvas, "builtin-components/" + category + "-" + QFileInfo(name).completeBaseName());
        // One undo takes the component out again.
        w->views().undoStack->undo();
        QCOMPARE(elementCount(w->views().skinModel->root), before);
    }
};

QTEST_MAIN(TestBuiltinComponentDrop)
#include "tst_builtincomponentdrop.moc"
