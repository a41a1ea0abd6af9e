// The background sound panel on a real tour and controller, in node mode:
// files dropped and cleared as the user does, the element and the undo steps
// checked, and the panel refreshed as its owner refreshes it.

#include "../../mainwindow/docktestfixture.h"
#include "bgsoundpropertieswidget.h"
#include "fhaudiofilelabeledit.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhvalueeditors.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>

namespace {

// Tests the background sound panel by sending its file label the drop and context menu events a
// user would cause, then comparing the stored element and the undo texts. Each case loads its own
// tour and builds the panel for a node's sound or for the project's. Nothing here connects the
// panel to the project, so a case calls showSound(), directly or through refresh(), when the panel
// is to take up a new state. soundXml() supplies the sound for cases that start with one.
void dropFile(QWidget *target, const QString &path)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = target->rect().center();
    // A drop target in Qt takes part by accepting the enter event, so that one is sent first. Both
    // events only point to the mime data, which therefore has to live until the second has been
    // delivered.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// Opens the widget's context menu and picks the entry with exactly this text. If there is no such
// entry the menu is closed with nothing picked, and the caller notices by its own checks.
void chooseInContextMenu(QWidget *widget, const QString &choose)
{
    // Armed before the event is sent, because a menu run modally keeps sendEvent() from returning
    // until it is closed.
    auto watcher = FhTest::onNextModal([&](QWidget *modal) {
        auto *menu = qobject_cast<QMenu *>(modal);
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (action->text() == choose) {
                // Return triggers the active entry, so the wanted one has to be made active first.
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        // Without this a menu lacking the entry would stay open and hold up the case.
        menu->close();
    }, 1000);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &event);
}

// XML of one background sound with loop and copy set to 1. The values are filled in one after
// another, so the file name must not contain a marker such as %2, which the next call would
// replace. The alternative files go in as ready XML.
QString soundXml(const QString &file, double level, const QString &alts = QString())
{
    return QStringLiteral("<sounds><sound><id>_background</id><type>audio</type><filename>%1</filename>"
                          "<level>%2</level><loop>1</loop><copyfile>1</copyfile>%3"
                          "<position><pan>-1</pan><tilt>-1</tilt></position></sound></sounds>")
        .arg(file)
        .arg(level)
        .arg(alts);
}

} // namespace

// The node cases mostly go through makePanel(). The single-node case and the two project cases
// load the tour themselves, as they need another tour or the other constructor flag.
class TstBgSoundPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void droppingAFileCreatesTheSound();
    void clearingDeletesTheSound();
    void sameFileSendsNothing();
    void highestDifferenceNamesTheStep();
    void copyNeedsAnotherNode();
    void projectModeCreatesAndDeletesBySettings();
    void projectSoundOutlivesItsRemoval();

private:
    void makePanel(const QString &nodeMore);
    // As the owner does after each step.
    void refresh();
    // Read from the current node at each call, since creating, deleting and undoing change what is
    // there; null means the node has no sound.
    FhPanoramaElementPinnedMedia *sound() const
    {
        return m_tour->project()->currentNode()->backgroundSoundElement();
    }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    BgSoundPropertiesWidget *m_panel = nullptr;
};

void TstBgSoundPropertiesWidget::init()
{
    m_settings.clear();
    // The tour stays unloaded here because the XML differs from case to case.
    m_tour = std::make_unique<DockFixture::Tour>();
}

void TstBgSoundPropertiesWidget::cleanup()
{
    // The panel works on the tour's controller and has no parent, so it is deleted here, ahead of
    // the tour.
    delete m_panel;
    m_panel = nullptr;
    m_tour.reset();
}

void TstBgSoundPropertiesWidget::makePanel(const QString &nodeMore)
{
    using namespace DockFixture;
    // The second node gives the copy buttons a possible target; copyNeedsAnotherNode() leaves it
    // out on purpose.
    QVERIFY(m_tour->load(tourXml({node(QStringLiteral("n1"), nodeMore), node(QStringLiteral("n2"))})));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    // False makes the panel edit the current node's sound, true the project's.
    m_panel = new BgSoundPropertiesWidget(m_tour->controller, false, nullptr);
    refresh();
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel));
}

void TstBgSoundPropertiesWidget::refresh()
{
    m_panel->showSound(sound());
}

void TstBgSoundPropertiesWidget::droppingAFileCreatesTheSound()
{
    makePanel(QString());
    QVERIFY(!sound());
    QVERIFY(!m_panel->level()->isEnabled());
    QVERIFY(!m_panel->loop()->isEnabled());
    QVERIFY(!m_panel->copyFiles()->isEnabled());
    QVERIFY(!m_panel->keepPlaying()->isEnabled());
    QVERIFY(!m_panel->altFile(0)->isEnabled());
    // The file label is the one editor left on, since choosing a file is what creates the sound.
    QVERIFY(m_panel->soundFile()->isEnabled());
    // With no sound the editors show the values a new one will get: level 1.0 and one loop.
    QCOMPARE(m_panel->level()->value(), 1.0);
    QCOMPARE(m_panel->loop()->value(), 1);
    FhTest::saveScreenshot(m_panel, QStringLiteral("bgsoundpropertieswidget-empty"));

    // The case does not create this file; it works with the path alone.
    dropFile(m_panel->soundFile(), QStringLiteral("/tmp/sounds/rain.mp3"));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Create Background Sound")});
    FhPanoramaElementPinnedMedia *s = sound();
    QVERIFY(s);
    QCOMPARE(s->id(), QStringLiteral("_background"));
    // Kind 0 is audio.
    QCOMPARE(s->mediaKind(), 0);
    QCOMPARE(s->level(), 1.0);
    QCOMPARE(s->loop(), 1);
    QVERIFY(s->copyFile());
    QVERIFY(s->nodeChangeKeep());
    // Only the end is compared, so the folder may be stored in another form than it was dropped.
    QVERIFY(s->filename().endsWith(QStringLiteral("rain.mp3")));
    // Hands the new element to the panel, as its owner would, before the editors are checked
    // again.
    refresh();
    QVERIFY(m_panel->level()->isEnabled());
    FhTest::saveScreenshot(m_panel, QStringLiteral("bgsoundpropertieswidget"));
    m_tour->undo()->undo();
    QVERIFY(!sound());
}

void TstBgSoundPropertiesWidget::clearingDeletesTheSound()
{
    makePanel(soundXml(QStringLiteral("sounds\\rain.mp3"), 0.5));
    QVERIFY(sound());
    chooseInContextMenu(m_panel->soundFile(), QStringLiteral("Clear"));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Delete Background Sound")});
    QVERIFY(!sound());
    // There was no refresh() since the click, so the panel itself has to let go of the deleted
    // sound.
    QVERIFY(!m_panel->sound());
    QVERIFY(!m_panel->level()->isEnabled());
    m_tour->undo()->undo();
    QVERIFY(sound());
    // 0.5 differs from the default of 1.0, so this shows that undo restores the old values and not
    // just a sound.
    QCOMPARE(sound()->level(), 0.5);
}

void TstBgSoundPropertiesWidget::sameFileSendsNothing()
{
    makePanel(soundXml(QStringLiteral("sounds\\rain.mp3"), 0.5));
    // The element stores backslashes and the label holds forward slashes; the two forms have to
    // count as the same file.
    QCOMPARE(m_panel->soundFile()->filePath, QStringLiteral("sounds/rain.mp3"));
    m_panel->soundFile()->setFile(QStringLiteral("sounds/rain.mp3"));
    // Ends an edit that changed nothing, which must not reach the undo stack.
    emit m_panel->soundFile()->editingFinished();
    QVERIFY(m_tour->undoTexts().isEmpty());
}

void TstBgSoundPropertiesWidget::highestDifferenceNamesTheStep()
{
    // A level stored with more digits than shown is rounded on the next edit.
    makePanel(soundXml(QStringLiteral("sounds\\rain.mp3"), 0.555));
    // The box shows two decimals, so 0.555 appears as 0.56.
    QCOMPARE(m_panel->level()->value(), 0.56);
    QTest::mouseClick(m_panel->copyFiles(), Qt::LeftButton);
    // The click changes the copy flag, and the rounded level goes along in the same step. One step
    // with one text stands for both differences.
    QCOMPARE(m_tour->undo()->count(), 1);
    const auto *cmd = m_tour->undo()->command(0);
    QCOMPARE(cmd->id(), 52);
    QCOMPARE(cmd->text(), QStringLiteral("Modify Background Sound"));
    QVERIFY(!sound()->copyFile());
    QCOMPARE(sound()->level(), 0.56);
    m_tour->undo()->undo();
    QVERIFY(sound()->copyFile());
    // Undo goes back to the stored 0.555, not to the 0.56 the box showed.
    QCOMPARE(sound()->level(), 0.555);

    // Alternative files 1 and 3 set show all three rows.
    delete m_panel;
    m_panel = nullptr;
    // Starts over with an empty tour inside the same case. The panel had to go first, because
    // init() replaces the tour it was built on.
    init();
    makePanel(soundXml(QStringLiteral("sounds\\rain.mp3"), 1,
                       QStringLiteral("<altfile><filename>sounds\\rain.ogg</filename></altfile>"
                                      "<altfile><filename></filename></altfile>"
                                      "<altfile><filename>sounds\\rain.ac3</filename></altfile>")));
    QCOMPARE(sound()->altFileName(0), QStringLiteral("sounds\\rain.ogg"));
    // The empty entry in the middle keeps its place, so the third file stays at index 2.
    QVERIFY(sound()->altFileName(1).isEmpty());
    QCOMPARE(sound()->altFileName(2), QStringLiteral("sounds\\rain.ac3"));
    // Row 1 has no file, yet it is shown because a later row has one.
    QVERIFY(m_panel->altFile(1)->isVisible());
    QVERIFY(m_panel->altFile(2)->isVisible());
}

void TstBgSoundPropertiesWidget::copyNeedsAnotherNode()
{
    using namespace DockFixture;
    QVERIFY(m_tour->load(tourXml({node(QStringLiteral("n1"), soundXml(QStringLiteral("a.mp3"), 1))})));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_panel = new BgSoundPropertiesWidget(m_tour->controller, false, nullptr);
    refresh();
    m_panel->show();
    QTest::mouseClick(m_panel->soundCopyButton(), Qt::LeftButton);
    QTest::mouseClick(m_panel->levelCopyButton(), Qt::LeftButton);
    // With no other node to copy to, both buttons do nothing: no undo step and no question.
    QVERIFY(m_tour->undoTexts().isEmpty());
    QVERIFY(FhAsker::recorded().isEmpty());
}

void TstBgSoundPropertiesWidget::projectModeCreatesAndDeletesBySettings()
{
    using namespace DockFixture;
    QVERIFY(m_tour->load(tourXml({node(QStringLiteral("n1")), node(QStringLiteral("n2"))})));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_panel = new BgSoundPropertiesWidget(m_tour->controller, true, nullptr);
    // The project's panel does not have these two widgets, so their accessors return null and must
    // be tested before use in this mode.
    QVERIFY(!m_panel->keepPlaying());
    QVERIFY(!m_panel->soundCopyButton());
    // In this mode the sound comes from the project, not from the current node.
    const auto refreshProject = [this] {
        m_panel->showSound(m_tour->project()->backgroundSoundElement());
    };
    refreshProject();
    m_panel->show();
    dropFile(m_panel->soundFile(), QStringLiteral("/tmp/sounds/wind.ogg"));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Create Project Background Sound")});
    refreshProject();
    QVERIFY(m_panel->sound());
    QVERIFY(m_panel->sound()->filename().endsWith(QStringLiteral("wind.ogg")));
    chooseInContextMenu(m_panel->soundFile(), QStringLiteral("Clear"));
    // The creation is still on the stack below, so only the last text is compared.
    QCOMPARE(m_tour->undoTexts().last(), QStringLiteral("Delete Project Background Sound"));
}

// The panel shows the project's sound until it is refreshed; undoing the
// sound and then asking the project for it (as the missing-files check does)
// before that refresh must leave the panel's sound readable, not freed.
void TstBgSoundPropertiesWidget::projectSoundOutlivesItsRemoval()
{
    using namespace DockFixture;
    QVERIFY(m_tour->load(tourXml({node(QStringLiteral("n1")), node(QStringLiteral("n2"))})));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_panel = new BgSoundPropertiesWidget(m_tour->controller, true, nullptr);
    m_panel->showSound(m_tour->project()->backgroundSoundElement());
    m_panel->show();
    dropFile(m_panel->soundFile(), QStringLiteral("/tmp/sounds/wind.ogg"));
    // From here on the panel holds the project's element itself.
    m_panel->showSound(m_tour->project()->backgroundSoundElement());
    FhPanoramaElementPinnedMedia *shown = m_panel->sound();
    QVERIFY(shown);
    m_tour->undo()->undo();
    // This request has to stand between the undo and the read through the old pointer; without it
    // the case would not cover the moment the project gives the sound up.
    QVERIFY(!m_tour->project()->backgroundSoundElement());
    QVERIFY(shown->filename().endsWith(QStringLiteral("wind.ogg")));
    m_panel->showSound(m_tour->project()->backgroundSoundElement());
    // Showing null empties the panel: neither the element nor its path remains.
    QVERIFY(!m_panel->sound());
    QVERIFY(m_panel->soundFile()->filePath.isEmpty());
}

QTEST_MAIN(TstBgSoundPropertiesWidget)
#include "tst_bgsoundpropertieswidget.moc"
