#pragma once
// What the skin editor window tests share: settings and standard folders
// isolated, the font pinned, message boxes and file choosers answered by
// the test (and recorded), and real skin files written by the skin writer;
// the set-up itself in WindowTestCase (skinwindowtestsupport.cpp).

#include "../../model/document/skindocumenttestsupport.h"

#include "dialogskin2.h"
#include "dlgskinsearch.h"
#include "editorscrollarea.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhskincontroller.h"
#include "floatingdialog.h"
#include "skineditor2.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "skinproperties.h"
#include "skintree.h"
#include "skinvocabulary.h"
#include "uitestsupport.h"
#include "skinelementcontainer.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUndoStack>
#include <QtTest>

namespace SkinWindowTest {

// Answers file dialogs from a queue (an empty answer cancels) and keeps
// every request; several files are one a line.
class FileChooser : public FhApplicationServices
{
public:
    QString buildRevision() const override { return QStringLiteral("test"); }
    int units() const override { return 0; }
    // As the application object answers it.
    bool useSmallIcons() const override { return QSettings().value("toolbar/smallicons", false).toBool(); }
    bool chooseFile(const FhFileDialogRequest &request, QString &answer) override
    {
        requests << request;
        answer = answers.isEmpty() ? QString() : answers.takeFirst();
        return true;
    }
    void openHelp(const QString &topic, const QString &anchor) override { help << topic + '#' + anchor; }
    QStringList answers;
    QList<FhFileDialogRequest> requests;
    QStringList help;
};

// Answers questions from a queue (the request's default when empty) and
// keeps every request.
struct Asker {
    QList<FhAsker::Button> answers;
    QList<FhAsker::Request> asked;
    void install()
    {
        FhAsker::setHandler([this](const FhAsker::Request &r) {
            asked << r;
            return answers.isEmpty() ? FhAsker::defaultAnswer(r) : answers.takeFirst();
        });
    }
    QStringList titles() const
    {
        QStringList t;
        for (const FhAsker::Request &r : asked)
            t << r.title;
        return t;
    }
};

inline void pinEnvironment()
{
    QStandardPaths::setTestModeEnabled(true);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    QApplication::setFont(font);
}

// A skin with a container holding a text, and two rectangles, written by
// the real skin writer.
inline void writeSkin(const QString &path, int width = 640, int height = 480)
{
    SkinModel2SPtr doc = SkinDocTest::newDocument();
    doc->setSize(width, height);
    auto box = SkinDocTest::add<SkinElementContainer>(doc->root, SkinKind::Container, QStringLiteral("box"), 300, 200,
                                                      200, 150);
    SkinDocTest::add<SkinElementText>(box, SkinKind::Text, QStringLiteral("label"), 10, 10, 100, 30);
    SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, QStringLiteral("red"), 40, 60, 100, 50);
    SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, QStringLiteral("blue"), 120, 150, 80, 40);
    QCOMPARE(doc->save(path, true), 0);
}

// Everything the file holds, to compare two skins.
inline QByteArray skinValue(const SkinModel2SPtr &doc)
{
    return doc->toXml(nullptr);
}

inline QAction *actionByText(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

inline QMenu *menuByTitle(QMenuBar *bar, const QString &title)
{
    for (QAction *a : bar->actions()) {
        if (a->text() == title)
            return a->menu();
    }
    return nullptr;
}

inline QStringList elementIds(const SkinModel2SPtr &doc)
{
    QStringList ids;
    QList<SkinElementSPtr> queue = doc->root->children;
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.takeFirst();
        ids << e->id;
        queue << e->children;
    }
    return ids;
}

// A window opened and shown as an opener does, deleted with the fixture.
struct Window {
    QPointer<DialogSkin2> w;
    explicit Window(bool canGenerate = false, bool vr = false)
        : w(new DialogSkin2(nullptr, QSharedPointer<HlvPanoramaProject>(), canGenerate, vr))
    {
    }
    ~Window()
    {
        if (w) {
            w->views().skinController->undoStack()->setClean();
            delete w.data();
        }
    }
    DialogSkin2 *operator->() const { return w.data(); }
    void show() const
    {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.data()));
    }
};

// The set-up the window tests share, as a test class's base: settings
// isolated and emptied before each test function, the file chooser as the
// application's services and the asker answering from its queue, both
// empty before each function. A test with set-up of its own declares the
// slot and calls this one's.
class WindowTestCase : public QObject
{
    Q_OBJECT

protected:
    FhTest::IsolatedSettings settings;
    FileChooser chooser;
    Asker asker;

protected slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
};

} // namespace SkinWindowTest
