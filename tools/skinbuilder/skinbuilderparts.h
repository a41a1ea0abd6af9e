#pragma once
// The pieces the built-in designs and the component library are made of:
// elements placed by anchor, buttons and their pictures, texts and panels,
// the logic blocks that move or show them, the colours a skin exposes and
// the hotspot templates.

#include "skin.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementsvg.h"
#include "skinelementtext.h"
#include "skinvariable.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace FhSkinBuilder {

// The look of a design; every skin takes one.
struct Theme
{
    QColor panel;  // panels and button discs
    QColor text;   // texts and glyphs
    QColor accent; // hover, active states, radar
    int corner;    // 50: round buttons; less: rounded squares (percent of the size)
    int button;    // button size in pixels
};

// The anchor cells: column + 3 * row.
enum Anchor { TopLeft = 0, TopCenter = 1, TopRight = 2, BottomLeft = 6, BottomCenter = 7, BottomRight = 8 };

template<class Kind = SkinElement>
QSharedPointer<Kind> add(const SkinElementSPtr &parent, int kind, const QString &id, double x, double y, float w, float h,
                         int anchor = TopLeft)
{
    const SkinElementSPtr e = SkinElement::create(kind, parent->skinPointer());
    e->id = id;
    e->x = x;
    e->y = y;
    e->anchor = anchor;
    if (auto *sized = dynamic_cast<SkinElementResizable *>(e.data())) {
        sized->width = w;
        sized->height = h;
    }
    parent->appendChild(e);
    return e.template dynamicCast<Kind>();
}

void act(const SkinElementSPtr &e, const char *on, const char *what, const QString &value = QString(),
         const QString &value2 = QString(), const QString &target = QString());

QString hex(const QColor &c);

// As the skin editor's colour scan writes and reads it, so that a picture's
// fill reads back as exactly the colour of the scheme.
QString opacity(const QColor &c);

// An SVG picture drawn as a group at x, y, scaled: its root's presentation
// attributes go to the group. Flat, because the skin editor's and the
// library's renderer draw no nested "svg" elements.
QByteArray placed(const QByteArray &svg, double x, double y, double scale);

// A glyph of the icon folder with its colour filled in; the glyphs draw in
// "currentColor" on a 24-unit grid.
QByteArray glyph(const QDir &icons, const QString &name, const QColor &colour);

// A button picture: a disc (or rounded square) with a glyph on it.
QByteArray buttonPicture(const QDir &icons, const QString &name, const QColor &disc, const QColor &colour, int corner);

// A button with its normal, over and pressed drawings; `pressed` names the
// "_a" glyph where the button toggles a state. Keyboard users reach it by tab.
QSharedPointer<SkinElementSvg> button(const SkinElementSPtr &parent, const QDir &icons, const Theme &t, const QString &id,
                                      const QString &icon, const QString &label, double x, double y, int anchor);

QSharedPointer<SkinElementText> text(const SkinElementSPtr &parent, const Theme &t, const QString &id, const QString &content,
                                     double x, double y, float w, float h, int size, int anchor = TopLeft);

// A panel's text of any length: it wraps, and what does not fit scrolls by wheel, touch and
// keys.
void scrolls(const QSharedPointer<SkinElementText> &e);

// A size that follows the parent's, less a margin of pixels.
void widthLess(const QSharedPointer<SkinElementResizable> &e, int pixels);

void heightLess(const QSharedPointer<SkinElementResizable> &e, int pixels);

QSharedPointer<SkinElementRectangle> panel(const SkinElementSPtr &parent, const Theme &t, const QString &id, double x, double y,
                                           float w, float h, int anchor, int radius = 8);

void percentWidth(const QSharedPointer<SkinElementResizable> &e);

// The preview time of node pictures: fixed, so that a skin read back writes
// the same document (an unset time is read back as the epoch).
QDateTime previewTime();

SkinSPtr newSkin(int width, int height);

SkinVariable *variable(const SkinSPtr &skin, const QString &name, int kind, const QString &init, const QString &description);

// Exposes one colour of the scheme: the elements listed take it in the
// categories given (rectangle background 1, text background 5, text 9,
// map radar 24).
void exposeColour(const SkinSPtr &skin, const QString &title, const QColor &c, const QList<QPair<int, QStringList>> &uses);

// The button and marker pictures take the scheme too: every exposed colour
// (and the accent, exposed here when the design has not yet) names the
// pictures that fill (discs) or stroke (glyphs) with it, as the skin
// editor's colour scan finds them.
void exposeSvgColours(const SkinSPtr &skin, const Theme &t);

// One test of a logic block or an action filter: trigger, comparison, value.
struct Test
{
    const char *trigger, *comparison;
    QString value;
    QString variable = {}; // the skin variable a "variable" test reads
};

// Shifts `e` by dx, dy (in its own units) while the test holds: a logic
// block, so the skin editor shows and edits it.
void shiftWhen(const SkinElementSPtr &e, const Test &test, double dx, double dy);

// Shifts `e` by dx, dy while all the tests hold.
void shiftWhenAll(const SkinElementSPtr &e, const QList<Test> &tests, double dx, double dy);

// Moves `e` to x, y while the player is narrower than `width` pixels.
void whenNarrow(const SkinElementSPtr &e, int width, double x, double y);

// Shows or hides `e` while the test holds (else it keeps its design).
void visibleWhen(const SkinElementSPtr &e, const Test &test, bool visible);

// The projection button goes to the little planet and, pressed again, back
// to the flat view: the test reads the projection before either change,
// which keeps it until its blend is over.
void projectionToggle(const SkinElementSPtr &b);

// The panels of a skin that take turns: opening one closes the others.
// Dialogs also raise the veil, a shade under them that closes them all on a
// tap beside them and on Escape.
struct Panels
{
    QStringList all;
    QStringList dialogs;
    QString veil;
};

void opens(const SkinElementSPtr &e, const QString &id, const Panels &panels, bool toggle);

SkinElementSPtr veil(const SkinElementSPtr &parent, const Panels &panels);

// What the VR button says where the browser cannot show VR; the button
// enters VR where it can and shows this where it cannot.
SkinElementSPtr vrMessage(const SkinElementSPtr &parent, const Theme &t, double x, double y, int anchor);

void vrButton(const SkinElementSPtr &b, const Panels &panels);

// The sound button shows whether the tour sounds: pressed, the sounding speaker;
// silent (muted, or waiting for the browser to let it sound), the crossed-out
// speaker lies over it, kept in step by a line of code that follows the
// player's mute state and its permission to sound.
void soundState(const SkinSPtr &skin, const SkinElementSPtr &b, const QDir &icons, const Theme &t);

// A switch of the gyroscope, shown only where the device reports its orientation.
void gyroButton(const SkinElementSPtr &b);

// The menu of the tour's languages, from a cloner.
QSharedPointer<SkinElementRectangle> languageMenu(const SkinElementSPtr &root, const Theme &t, double x, double y, int anchor);

// The floor plan panel with the radar of the current view; the plan sits in
// the middle of it, the panel's colour beside a plan of another aspect.
QSharedPointer<SkinElementRectangle> floorPlan(const SkinElementSPtr &root, const Theme &t, double x, double y, float w, float h, int anchor);

// A frame under a thumbnail in the accent colour, shown on the current node.
void currentMark(const SkinElementSPtr &cloner, const Theme &t, double x, double y, float w, float h, int radius);

// What a click on a hotspot of a popup kind opens in the full skin.
struct Popups
{
    QString info, image, video, pdf; // element ids; empty: none
    Panels panels;                   // the popups take turns with these
    // What the popups show; the click fills them from its own hotspot, so
    // that they do not depend on a hover first (a tap, a key) and a hidden
    // popup asks for nothing while the pointer crosses other hotspots.
    QString infoText, imageFile, videoPlayer, pdfViewer;
};

// One template per default skin id: a marker, the hotspot title as a tooltip
// while the pointer is over it, and the click the kind calls for.
void hotspotTemplates(const SkinSPtr &skin, const QDir &icons, const Theme &t, const Popups &popups, QStringList &tipIds);

// On very large players (a 4K screen at one pixel per CSS pixel) the
// interface grows with them: everything but the hotspot templates moves into
// a container that fills the player and that, from 2560 pixels wide, is half
// as large and drawn twice as large from its top left corner. The container
// lets the pointer through to the panorama.
SkinSPtr largeScreens(const SkinSPtr &skin);

// A round button row along one edge; returns the ids.
struct Row
{
    int anchor;
    double x, y, step; // first place and distance (negative: leftwards)
    int n = 0;
    double nextX() { return x + step * n++; }
};

} // namespace FhSkinBuilder
