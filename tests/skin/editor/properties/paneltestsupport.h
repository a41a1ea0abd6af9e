#pragma once
// The property panel inside a real skin editor window opened on a real
// .fhsk, with settings isolated and every question answered from a queue.

#include "../interaction/canvastestsupport.h"
#include "../window/skinwindowtestsupport.h"

#include "defaultvaluespinbox.h"
#include "fhcollapseheader.h"
#include "fhiconlabels.h"
#include "fhskinimage.h"
#include "fhvalueeditors.h"
#include "hlvpanoramaproject.h"
#include "imagelabel.h"
#include "keycodelineedit.h"
#include "resetlabel.h"
#include "skinelementimage.h"
#include "skinproperties.h"
#include "skinsound.h"
#include "splitvalueswidget.h"
#include "urldroplineedit.h"
#include "skinelementcontainer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>
#include <QUndoStack>

namespace PanelTest {

using namespace SkinWindowTest;

// "text" 100 x 30 at (20, 20), "pic" an image 80 x 60 at (200, 20), the
// rectangles "red" 100 x 50 at (40, 200) and "blue" 80 x 40 at (300, 300),
// a container "box" 200 x 150 at (400, 40), a marker "mark" at (500, 400)
// and the sound "beep"; grid 10.
// `extra` may change the skin before it is written.
inline void writePanelSkin(const QString &path, const std::function<void(const SkinModel2SPtr &)> &extra = {})
{
    SkinModel2SPtr doc = SkinDocTest::newDocument();
    doc->grid = 10;
    SkinDocTest::add<SkinElementText>(doc->root, SkinKind::Text, QStringLiteral("text"), 20, 20, 100, 30);
    auto pic = SkinDocTest::add<SkinElementImage>(doc->root, SkinKind::Image, QStringLiteral("pic"), 200, 20, 80, 60);
    QImage img(80, 60, QImage::Format_ARGB32);
    img.fill(Qt::darkGreen);
    if (pic->images.isEmpty())
        pic->images << FhSkinImageSPtr(new FhSkinImage);
    pic->images[0]->setImage(img);
    SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, QStringLiteral("red"), 40, 200, 100, 50)
        ->borderWidth = 0;
    SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, QStringLiteral("blue"), 300, 300, 80, 40)
        ->borderWidth = 0;
    SkinDocTest::add<SkinElementContainer>(doc->root, SkinKind::Container, QStringLiteral("box"), 400, 40, 200, 150);
    SkinDocTest::add(doc->root, SkinKind::Mark, QStringLiteral("mark"), 500, 400);
    auto *sound = new SkinSound(doc);
    sound->id = QStringLiteral("beep");
    sound->level = 0.8f;
    sound->loop = 2;
    sound->data = QByteArray("ID3-not-really-an-mp3");
    doc->sounds << sound;
    if (extra)
        extra(doc);
    QCOMPARE(doc->save(path, true), 0);
}

struct Fixture {
    // Outlives the window, which keeps it only weakly.
    HlvPanoramaProjectSPtr project;
    Window window;
    SkinProperties *panel = nullptr;
    // With a tour, the window is opened from it as the project's skin editor.
    explicit Fixture(const QString &file, const HlvPanoramaProjectSPtr &tour = {}) : project(tour)
    {
        if (project) {
            delete window.w.data();
            window.w = new DialogSkin2(nullptr, project, false, false);
        }
        window.show();
        CanvasTest::openAt100(window.w.data(), file, false, false);
        panel = window->views().properties;
    }
    DialogSkin2 *w() const { return window.w.data(); }
    QUndoStack *stack() const { return window->views().skinController->undoStack(); }
    SkinElementSPtr element(const QString &id) const { return CanvasTest::element(w(), id); }
    // Clicks the element on the canvas (Ctrl adds it to the selection).
    void click(const QString &id, bool add = false) const
    {
        const QRect r = CanvasTest::geometry(element(id));
        CanvasTest::click(w()->views().canvas, r.center(), add ? Qt::ControlModifier : Qt::NoModifier);
    }
    void selectSound(const QString &id) const
    {
        w()->deselect();
        for (SkinSound *s : w()->views().skinModel->sounds) {
            if (s->id == id)
                w()->views().skinModel->setSelectedSound(s);
        }
        emit w()->views().skinModel->changed();
    }
    // Clicks the elements on the canvas, the first alone and the others
    // added, then opens the section as its header does.
    SkinProperties *selectAndOpen(int section, std::initializer_list<const char *> ids) const
    {
        bool add = false;
        for (const char *id : ids) {
            click(QString::fromLatin1(id), add);
            add = true;
        }
        panel->openPropertiesHeader(panel->header(section));
        return panel;
    }
    bool shown(int section) const { return panel->header(section)->isVisibleTo(panel); }
    bool open(int section) const { return panel->header(section)->isExpanded(); }
    QStringList shownSections() const
    {
        QStringList titles;
        for (int i = 0; i < SkinProperties::SectionCount; ++i) {
            if (shown(i))
                titles << panel->header(i)->title();
        }
        return titles;
    }
    QString undoText() const { return stack()->text(stack()->index() - 1); }
};

inline void typeInto(QAbstractSpinBox *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Asks the widget for its context menu and chooses the entry; the menu runs
// modally, so the choice is made from inside its loop.
inline void chooseFromContextMenu(QWidget *widget, const QString &entry)
{
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&watcher, entry] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        watcher.stop();
        menu->setActiveAction(actionByText(menu, entry));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    watcher.start();
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &request);
}

} // namespace PanelTest
