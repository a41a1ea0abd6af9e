// The "Change Colors" dialog on a real skin document and controller,
// offscreen: clicks, Ctrl-clicks and double-clicks on swatches, the sliders,
// the clipboard, exposing, Cancel and Apply, then the skin and its undo stack.

#include "../../model/document/skindocumenttestsupport.h"

#include "dlgskincolors.h"
#include "fhasker.h"
#include "fhskincolor.h"
#include "fhskincolorrow.h"
#include "fhskincolors.h"
#include "fhskincolorwidget.h"
#include "fhskincontroller.h"
#include "fhskinimage.h"
#include "scrollareacolors.h"
#include "skinelementaction.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementmodifier.h"
#include "skinelementrectangle.h"
#include "skinelementscrollarea.h"
#include "skinelementtext.h"
#include "skinexternalfile.h"
#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinlocalfile.h"
#include "skinsound.h"
#include "skinvariable.h"
#include "skinvocabulary.h"
#include "textanswers.h"
#include "uitestsupport.h"

#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QtTest>

namespace {

// Drives the colour dialog with synthetic mouse and key events and compares its swatches with the
// skin elements behind them. Every test except noColours starts from a fresh Fixture, adjusts the
// skin or its selection first, and then constructs the dialog, which gathers its colours at that
// point. Colour edits stay in the entry of a swatch until Apply writes them to the elements as one
// undo step. Exposing a colour changes the document's list at once, and Cancel or Escape rolls
// that back. Modal dialogs are answered by a watcher that has to exist before the action that
// opens them.
const QColor red(255, 0, 0);
const QColor grey(128, 128, 128);

// A skin whose colours are shared on purpose: red is the background of r and t, one dark colour
// fills four properties of s, and grey belongs to g alone. The tests count on these numbers, so a
// further red or grey property here changes the expected sizes of rows and selections. The
// document is declared before the controller because members are initialised in declaration order
// and the controller is built from it.
struct Fixture {
    SkinModel2SPtr document = SkinDocTest::newDocument();
    QSharedPointer<FhSkinController> controller{new FhSkinController(document, nullptr)};
    QSharedPointer<SkinElementRectangle> r, g;
    QSharedPointer<SkinElementText> t;
    QSharedPointer<SkinElementScrollarea> s;

    Fixture()
    {
        // The order of creation matters: rowOpensItsSourceLines expects the red sources listed as
        // r, t, s.
        r = SkinDocTest::add<SkinElementRectangle>(document->root, SkinKind::Rectangle, QStringLiteral("r"));
        r->backgroundColor = red;
        t = SkinDocTest::add<SkinElementText>(document->root, SkinKind::Text, QStringLiteral("t"));
        t->backgroundColor = red;
        t->textColor = QColor(0, 0, 255);
        g = SkinDocTest::add<SkinElementRectangle>(document->root, SkinKind::Rectangle, QStringLiteral("g"));
        g->backgroundColor = grey;
        s = SkinDocTest::add<SkinElementScrollarea>(document->root, SkinKind::Scrollarea, QStringLiteral("s"));
        s->backgroundColor = QColor(1, 2, 3);
        s->scrollbarBackground = QColor(1, 2, 3);
        s->scrollbarForeground = QColor(1, 2, 3);
        s->scrollbarsCorner = QColor(1, 2, 3);
    }
    QUndoStack *stack() const { return controller->undoStack(); }
};

// Looks a row up by the colour found in the skin, not by the edited one, so a row is still found
// under red after its swatches were given another colour. The comparison includes alpha: a grey
// with alpha 100 is not matched by the opaque grey. Rows without a group swatch are skipped, and
// null means no match.
FhSkinColorRow *rowOf(const DlgSkinColors &dialog, const QColor &c)
{
    for (FhSkinColorRow *row : dialog.rows()) {
        if (row->groupSwatch() && row->groupSwatch()->entry->foundColor == c)
            return row;
    }
    return nullptr;
}

// Picks the first source swatch of the given kind in the row of colour c. In the fixture, red with
// kind 1 is the background of r, and red with kind 5 that of t. The colour must have a row, since
// the result of rowOf is used unchecked; null only means that the row has no source of that kind.
FhSkinColorWidget *sourceOf(const DlgSkinColors &dialog, const QColor &c, int kind)
{
    for (FhSkinColorWidget *w : rowOf(dialog, c)->sourceSwatches()) {
        if (w->entry->kind == kind)
            return w;
    }
    return nullptr;
}

// Lists the top level only, so a submenu appears as its own title and its entries do not.
QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *a : menu->actions()) {
        if (!a->isSeparator())
            texts.append(a->text());
    }
    return texts;
}

// Searches depth first, testing an action's own text before entering its submenu. The descent is
// needed for entries such as "New...", which sit below "Expose Color As". Callers trigger the
// result directly, so the text must match exactly.
QAction *actionNamed(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu()) {
            if (QAction *inner = actionNamed(a->menu(), text))
                return inner;
        }
    }
    return nullptr;
}

void showDialog(DlgSkinColors &dialog)
{
    dialog.resize(900, 900);
    dialog.show();
    // Child widgets report isVisible() only inside a shown window, which the tests on source lines
    // depend on. On failure QVERIFY leaves just this helper: the test is marked as failed, but its
    // caller runs on.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

// Shown over the skin's own list of exposed colours, as the editor opens it.
void showExposing(DlgSkinColors &dialog, Fixture &fx)
{
    // The dialog gets the address of the document's list, not a copy, which is why the tests can
    // read exposures from the document while the dialog is still open.
    dialog.setExternalizedColors(&fx.document->externalizedColors);
    showDialog(dialog);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, calls init() before each test
// and each data row, and takes the rows of noColours from the slot with the _data suffix.
class TstDlgSkinColors : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Settings and recorded messages outlive a single test. Without this reset, checks that
        // exactly one message was recorded would also count those of earlier tests.
        settings.clear();
        FhAsker::clearRecorded();
    }
    void noColours_data();
    void noColours();
    void scopeIsTheSelection();
    void groupSwatchColoursTheWholeRow();
    void ctrlClickOnSourceDropsGroup();
    void slidersApplyBeforeTheSelectionMoves();
    void freeSpaceClearsSelection();
    void rowOpensItsSourceLines();
    void clipboard();
    void exposeThenCancelRestores();
    void exposeNeedsATitle();
    void rowExposedAtOnceAndEscapeRestores();
    void screenshot();

private:
    FhTest::IsolatedSettings settings;
};

void TstDlgSkinColors::noColours_data()
{
    // Column names and types must agree with the QFETCH lines in noColours, which look them up by
    // name at run time.
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole-skin") << false << "Your current skin has no elements with colorizable properties!";
    QTest::newRow("selection") << true << "Your current selection of skin elements has no colorizable properties!";
}

void TstDlgSkinColors::noColours()
{
    QFETCH(bool, select);
    QFETCH(QString, text);
    SkinModel2SPtr document = SkinDocTest::newDocument();
    QSharedPointer<FhSkinController> controller(new FhSkinController(document, nullptr));
    const SkinElementSPtr c = SkinDocTest::add(document->root, SkinKind::Container, QStringLiteral("c"));
    // The selection has to be made before the dialog is constructed, because the constructor picks
    // the message: with a selection it speaks of the selected elements, without one of the whole
    // skin.
    if (select)
        document->addToSelection(c);
    DlgSkinColors dialog(controller, document);
    QVERIFY(dialog.isEmpty());
    // The dialog is never shown here, so the warning must come from its constructor, and only
    // once.
    QCOMPARE(FhAsker::recorded().size(), 1);
    QCOMPARE(FhAsker::recorded().first().title, QStringLiteral("Warning"));
    QCOMPARE(FhAsker::recorded().first().text, text);
    QVERIFY(dialog.rows().isEmpty());
}

void TstDlgSkinColors::scopeIsTheSelection()
{
    Fixture fx;
    // Selected in the reverse of their creation order. Plain document order would give r, g, while
    // the scope is expected as g, r.
    fx.document->addToSelection(fx.g);
    fx.document->addToSelection(fx.r);
    DlgSkinColors dialog(fx.controller, fx.document);
    QVERIFY(!dialog.isEmpty());
    QCOMPARE(dialog.colorModel()->scopeIds, (QStringList{"g", "r"}));
    QStringList keys = dialog.swatches().uniqueKeys();
    // Keys are written as #AARRGGBB. Grey 128 is hex 80, giving #ff808080. Black is not set by the
    // fixture, so it comes from a property of the rectangles left at its default.
    QCOMPARE(keys, (QStringList{"#ff000000", "#ff808080", "#ffff0000"}));
    QVERIFY(!sourceOf(dialog, red, 5)); // the text is not selected
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Change Colors"));
}

void TstDlgSkinColors::groupSwatchColoursTheWholeRow()
{
    Fixture fx;
    DlgSkinColors dialog(fx.controller, fx.document);
    showDialog(dialog);
    FhSkinColorRow *row = rowOf(dialog, red);
    QVERIFY(row);
    QCOMPARE(row->sourceSwatches().size(), 2);
    QVERIFY(!dialog.transformGroup()->isEnabled());
    QTest::mouseClick(row->groupSwatch(), Qt::LeftButton);
    // Clicking the group swatch takes its sources along: one group swatch plus the two red sources
    // makes three.
    QCOMPARE(dialog.selection().size(), 3);
    QVERIFY(dialog.transformGroup()->isEnabled());

    // A double-click opens the colour dialog; the colour goes to every selected swatch.
    FhTest::ModalWatcher watcher = FhTest::onNextModal([](QWidget *modal) {
        // Runs while the double-click below is still being handled, as the picker is modal. It has
        // to accept the picker, or the click would not return.
        auto *picker = qobject_cast<QColorDialog *>(modal);
        QVERIFY(picker);
        QVERIFY(picker->testOption(QColorDialog::ShowAlphaChannel));
        picker->setCurrentColor(QColor(0, 255, 255, 200));
        picker->accept();
    });
    QTest::mouseDClick(row->groupSwatch(), Qt::LeftButton);
    QVERIFY(watcher.fired());
    for (FhSkinColorWidget *w : dialog.selection())
        QCOMPARE(w->entry->newColor, QColor(0, 255, 255, 200));
    // The tooltip leaves out alpha: the colour has alpha 200, yet the text is #00ffff without a
    // leading c8.
    QCOMPARE(row->groupSwatch()->toolTip(), QStringLiteral("#00ffff"));
    // Until Apply, the new colour exists only in the swatch entries and the element keeps its old
    // one.
    QCOMPARE(fx.r->backgroundColor, red);

    QVERIFY(FhTest::clickButton(&dialog, QStringLiteral("Apply")));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(fx.r->backgroundColor, QColor(0, 255, 255, 200));
    QCOMPARE(fx.t->backgroundColor, QColor(0, 255, 255, 200));
    QCOMPARE(fx.g->backgroundColor, grey);
    // Two elements changed, but a single undo step covers both, so one undo() brings back both
    // reds.
    QCOMPARE(fx.stack()->count(), 1);
    QCOMPARE(fx.stack()->text(0), QStringLiteral("Colorize Elements"));
    fx.stack()->undo();
    QCOMPARE(fx.r->backgroundColor, red);
    QCOMPARE(fx.t->backgroundColor, red);
}

void TstDlgSkinColors::ctrlClickOnSourceDropsGroup()
{
    Fixture fx;
    DlgSkinColors dialog(fx.controller, fx.document);
    showDialog(dialog);
    FhSkinColorRow *row = rowOf(dialog, QColor(1, 2, 3));
    QCOMPARE(row->sourceSwatches().size(), 4);
    // Opens the row first, because its source lines start out hidden.
    QTest::mouseClick(row->arrow(), Qt::LeftButton);
    QTest::mouseClick(row->groupSwatch(), Qt::LeftButton);
    QCOMPARE(dialog.selection().size(), 5);
    FhSkinColorWidget *first = row->sourceSwatches().first();
    QTest::mouseClick(first, Qt::LeftButton, Qt::ControlModifier);
    QVERIFY(!row->groupSwatch()->selected);
    QVERIFY(!first->selected);
    // The row began with five selected swatches, the group and four sources. Dropping one source
    // also drops the group, which stands for the whole row, so 5 - 2 = 3 remain.
    QCOMPARE(dialog.selection().size(), 3);
    for (qsizetype i = 1; i < row->sourceSwatches().size(); ++i)
        QVERIFY(row->sourceSwatches().at(i)->selected);
    // Ctrl on a double-click only toggles (by its press) and opens nothing.
    FhTest::ModalWatcher watcher = FhTest::onNextModal([](QWidget *modal) { modal->close(); }, 300);
    QTest::mouseDClick(first, Qt::LeftButton, Qt::ControlModifier);
    // Keeps the event loop running for 400 ms, longer than the 300 handed to the watcher, so that
    // a dialog opened with a delay would still be noticed.
    QTest::qWait(400);
    QVERIFY(!watcher.fired());
    // A plain click on an unselected swatch selects it alone.
    QTest::mouseClick(sourceOf(dialog, red, 1), Qt::LeftButton);
    QCOMPARE(dialog.selection(), QList<FhSkinColorWidget *>{sourceOf(dialog, red, 1)});
}

void TstDlgSkinColors::slidersApplyBeforeTheSelectionMoves()
{
    Fixture fx;
    // Set before the dialog is built, so that it is the colour found. The alpha of 100 lets the
    // checks below show that a lightness shift leaves transparency alone.
    fx.g->backgroundColor = QColor(128, 128, 128, 100);
    DlgSkinColors dialog(fx.controller, fx.document);
    showDialog(dialog);
    FhSkinColorWidget *greyBg = sourceOf(dialog, QColor(128, 128, 128, 100), 1);
    QTest::mouseClick(greyBg, Qt::LeftButton);
    dialog.lightnessSlider()->setValue(100);
    // Full lightness turns grey into white with alpha 100. Only the shown colour changes; the
    // entry keeps its value until the shift is applied.
    QCOMPARE(greyBg->shownColor(), QColor(255, 255, 255, 100));
    QCOMPARE(greyBg->entry->newColor, QColor(128, 128, 128, 100));
    // Another click applies the shift to the old selection and resets the sliders.
    QTest::mouseClick(sourceOf(dialog, red, 1), Qt::LeftButton);
    QCOMPARE(greyBg->entry->newColor, QColor(255, 255, 255, 100));
    QCOMPARE(dialog.lightnessSlider()->value(), 0);
    // An invalid preview colour means that no slider shift is pending for the swatch.
    QVERIFY(!greyBg->previewColor.isValid());

    // A grey has no hue (-1): saturating it gives hue 359.
    QTest::mouseClick(greyBg, Qt::LeftButton);
    // Puts a mid grey back into the entry, which held white after the first shift; white has full
    // lightness and would stay white whatever its saturation. This grey is also opaque, hence the
    // alpha of 255 expected at the end.
    greyBg->entry->newColor = grey;
    dialog.saturationSlider()->setValue(100);
    // Hue is computed modulo 360: -1 with no shift wraps to 359, and with the hue slider at 180 it
    // becomes -1 + 180 = 179.
    QCOMPARE(greyBg->previewColor.hslHue(), 359);
    QCOMPARE(greyBg->previewColor.hslSaturation(), 255);
    dialog.hueSlider()->setValue(180);
    QCOMPARE(greyBg->previewColor.hslHue(), 179);
    // No click comes between the sliders and Apply, so Apply itself has to commit the pending
    // shift.
    QVERIFY(FhTest::clickButton(&dialog, QStringLiteral("Apply")));
    // One degree of slack allows for rounding between HSL and RGB.
    QVERIFY(qAbs(fx.g->backgroundColor.hslHue() - 179) <= 1);
    QCOMPARE(fx.g->backgroundColor.alpha(), 255);
}

void TstDlgSkinColors::freeSpaceClearsSelection()
{
    Fixture fx;
    DlgSkinColors dialog(fx.controller, fx.document);
    showDialog(dialog);
    QTest::mouseClick(rowOf(dialog, red)->groupSwatch(), Qt::LeftButton);
    QWidget *content = dialog.scrollArea()->widget();
    const QPoint free(content->width() / 2, content->height() - 5);
    // Makes sure the point, five pixels above the lower edge, lies on no child widget; otherwise
    // the clicks would not be testing free space.
    QCOMPARE(content->childAt(free), nullptr);
    // With Ctrl held, a click on free space keeps the selection, here the group swatch and its two
    // sources. Only the plain click below clears it.
    QTest::mouseClick(content, Qt::LeftButton, Qt::ControlModifier, free);
    QCOMPARE(dialog.selection().size(), 3);
    QTest::mouseClick(content, Qt::LeftButton, Qt::NoModifier, free);
    QVERIFY(dialog.selection().isEmpty());
    QVERIFY(!rowOf(dialog, red)->groupSwatch()->selected);
    QVERIFY(!dialog.transformGroup()->isEnabled());
}

void TstDlgSkinColors::rowOpensItsSourceLines()
{
    Fixture fx;
    fx.s->borderColor = red; // a third source of red
    DlgSkinColors dialog(fx.controller, fx.document);
    showDialog(dialog);
    FhSkinColorRow *row = rowOf(dialog, red);
    QCOMPARE(row->lines().size(), 3);
    for (QWidget *line : row->lines())
        QVERIFY(!line->isVisible());
    QCOMPARE(row->foundSwatch()->shownColor(), red);
    // The arrow answers to the left button only, so a right click must leave the row closed.
    QTest::mouseClick(row->arrow(), Qt::RightButton);
    QVERIFY(!row->isOpen());
    QTest::mouseClick(row->arrow(), Qt::LeftButton);
    for (QWidget *line : row->lines())
        QVERIFY(line->isVisible());
    QStringList names;
    for (QWidget *line : row->lines())
        names += FhTest::labelTexts(line);
    // One label per source, in the order the elements were added to the skin. The grey rectangle
    // was created between the text and the scroll area but has no red, so it is absent.
    QCOMPARE(names, (QStringList{"Rectangle Element Background", "Text Element Background",
                                 "Scroll Area Element Border"}));
    QTest::mouseClick(row->arrow(), Qt::LeftButton);
    QVERIFY(!row->lines().first()->isVisible());
}

void TstDlgSkinColors::clipboard()
{
    Fixture fx;
    DlgSkinColors dialog(fx.controller, fx.document);
    showExposing(dialog, fx);
    FhSkinColorWidget *w = sourceOf(dialog, red, 1);
    QTest::mouseClick(w, Qt::LeftButton);
    QClipboard *clipboard = QGuiApplication::clipboard();

    // The menu offers to paste only if the clipboard text reads as a colour when the menu is
    // created. That is why the menu is built anew after each change of the clipboard.
    clipboard->setText(QStringLiteral("hello"));
    std::unique_ptr<QMenu> menu(w->createContextMenu());
    QCOMPARE(actionTexts(menu.get()), (QStringList{"Copy Color", "Expose Color As"}));

    clipboard->setText(QStringLiteral("#80ff0000"));
    menu.reset(w->createContextMenu());
    QCOMPARE(actionTexts(menu.get()), (QStringList{"Copy Color", "Paste Color", "Expose Color As"}));
    actionNamed(menu.get(), QStringLiteral("Paste Color"))->trigger();
    // The text is #AARRGGBB: hex 80 is alpha 128, followed by full red.
    QCOMPARE(w->entry->newColor, QColor(255, 0, 0, 128));

    actionNamed(menu.get(), QStringLiteral("Copy Color"))->trigger();
    QCOMPARE(clipboard->text(), QStringLiteral("#80ff0000"));

    // The found-colour swatch copies the new colour and pastes nowhere.
    FhSkinColorWidget *found = rowOf(dialog, red)->foundSwatch();
    clipboard->setText(QStringLiteral("#ff00ff00"));
    std::unique_ptr<QMenu> foundMenu(found->createContextMenu());
    QCOMPARE(actionTexts(foundMenu.get()), (QStringList{"Copy Color", "Paste Color"}));
    // The entry is offered on the found-colour swatch but has no effect: neither its own entry nor
    // the source selected earlier takes the green.
    actionNamed(foundMenu.get(), QStringLiteral("Paste Color"))->trigger();
    QCOMPARE(found->entry->newColor, red);
    QCOMPARE(w->entry->newColor, QColor(255, 0, 0, 128));
    actionNamed(foundMenu.get(), QStringLiteral("Copy Color"))->trigger();
    // The clipboard held green just before, so red can only have come from the copy. Unlike the
    // tooltip, the copied text includes alpha.
    QCOMPARE(clipboard->text(), QStringLiteral("#ffff0000"));
}

void TstDlgSkinColors::exposeThenCancelRestores()
{
    Fixture fx;
    SkinDocTest::addExposedColor(fx.document, QStringLiteral("Stored"), grey, 1, {QStringLiteral("g")});
    // The serialised skin serves as the reference: comparing it byte for byte after Cancel covers
    // the exposed colours as well as the elements.
    const QByteArray before = fx.document->toXml(nullptr);
    {
        // The inner block destroys the first dialog before the skin is compared and a second
        // dialog is opened on the same document.
        DlgSkinColors dialog(fx.controller, fx.document);
        showExposing(dialog, fx);
        // Rectangle "r" is not covered: the title is marked partial.
        QCOMPARE(sourceOf(dialog, grey, 1)->titleText(), QStringLiteral("Stored*"));
        FhSkinColorWidget *w = sourceOf(dialog, red, 5);
        QTest::mouseClick(w, Qt::LeftButton);
        std::unique_ptr<QMenu> menu(w->createContextMenu());
        QVERIFY(actionNamed(menu.get(), QStringLiteral("Stored")));
        FhTest::ModalWatcher watcher = FhTest::onNextModal([](QWidget *modal) {
            QCOMPARE(modal->windowTitle(), QStringLiteral("Expose Color"));
            modal->findChild<QLineEdit *>()->setText(QStringLiteral("Brand"));
            QVERIFY(FhTest::clickButton(modal, QStringLiteral("OK")));
        });
        actionNamed(menu.get(), QStringLiteral("New..."))->trigger();
        QVERIFY(watcher.fired());
        // The new exposed colour is in the document right after OK, long before Apply, so Cancel
        // has real work to undo.
        QCOMPARE(fx.document->externalizedColors.size(), 2);
        QCOMPARE(fx.document->externalizedColors.last()->title, QStringLiteral("Brand"));
        QCOMPARE(fx.document->externalizedColors.last()->subColors.first()->skinElements, QStringList{"t"});
        QCOMPARE(w->titleText(), QStringLiteral("Brand"));
        // The exposed swatch now offers to withdraw or rename.
        menu.reset(w->createContextMenu());
        QVERIFY(actionNamed(menu.get(), QStringLiteral("Do not expose color")));
        {
            // Supplies the answer to the rename prompt and records what was asked. The recorded
            // text shows that the prompt starts with the current title.
            FhTest::TextAnswers rename({QStringLiteral("Corporate")});
            actionNamed(menu.get(), QStringLiteral("Rename exposed color"))->trigger();
            QCOMPARE(rename.requests.size(), 1);
            QCOMPARE(rename.requests.first().title, QStringLiteral("Rename Exposed color"));
            QCOMPARE(rename.requests.first().text, QStringLiteral("Brand"));
        }
        QCOMPARE(fx.document->externalizedColors.last()->title, QStringLiteral("Corporate"));
        QVERIFY(FhTest::clickButton(&dialog, QStringLiteral("Cancel")));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QCOMPARE(fx.document->toXml(nullptr), before);
    // Exposing, renaming and cancelling leave nothing on the undo stack.
    QCOMPARE(fx.stack()->count(), 0);

    // Apply keeps the exposure and records the colour change as one step.
    DlgSkinColors dialog(fx.controller, fx.document);
    showExposing(dialog, fx);
    FhSkinColorWidget *w = sourceOf(dialog, red, 5);
    QTest::mouseClick(w, Qt::LeftButton);
    std::unique_ptr<QMenu> menu(w->createContextMenu());
    actionNamed(menu.get(), QStringLiteral("Stored"))->trigger();
    // Choosing an existing title adds the text's red to "Stored" as a second sub-colour beside the
    // grey one.
    QCOMPARE(fx.document->externalizedColors.first()->subColors.size(), 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("#ff00ff00"));
    menu.reset(w->createContextMenu());
    actionNamed(menu.get(), QStringLiteral("Paste Color"))->trigger();
    QVERIFY(FhTest::clickButton(&dialog, QStringLiteral("Apply")));
    QCOMPARE(fx.document->externalizedColors.first()->subColors.size(), 2);
    QCOMPARE(fx.t->backgroundColor, QColor(0, 255, 0));
    QCOMPARE(fx.stack()->count(), 1);
}

void TstDlgSkinColors::exposeNeedsATitle()
{
    Fixture fx;
    DlgSkinColors dialog(fx.controller, fx.document);
    showExposing(dialog, fx);
    FhSkinColorWidget *w = sourceOf(dialog, red, 1);
    QTest::mouseClick(w, Qt::LeftButton);
    std::unique_ptr<QMenu> menu(w->createContextMenu());
    // Confirms the title dialog without typing anything, so the title stays empty. Nothing may be
    // exposed then, and one message is recorded.
    FhTest::ModalWatcher watcher =
        FhTest::onNextModal([](QWidget *modal) { QVERIFY(FhTest::clickButton(modal, QStringLiteral("OK"))); });
    actionNamed(menu.get(), QStringLiteral("New..."))->trigger();
    QVERIFY(watcher.fired());
    QVERIFY(fx.document->externalizedColors.isEmpty());
    QCOMPARE(FhAsker::recorded().size(), 1);
    QCOMPARE(FhAsker::recorded().first().text, QStringLiteral("The title for the exposed color must not be empty!"));
}

void TstDlgSkinColors::rowExposedAtOnceAndEscapeRestores()
{
    Fixture fx;
    const QByteArray before = fx.document->toXml(nullptr);
    DlgSkinColors dialog(fx.controller, fx.document);
    showExposing(dialog, fx);
    FhSkinColorRow *row = rowOf(dialog, red);
    QTest::mouseClick(row->groupSwatch(), Qt::LeftButton);
    // Builds a fresh menu from the group swatch on each call, since the entries depend on whether
    // the row is exposed at that moment. The watcher is created before the trigger and stays alive
    // until fired() has been checked.
    auto exposeAs = [&](const QString &title) {
        std::unique_ptr<QMenu> menu(row->groupSwatch()->createContextMenu());
        FhTest::ModalWatcher watcher = FhTest::onNextModal([title](QWidget *modal) {
            modal->findChild<QLineEdit *>()->setText(title);
            QVERIFY(FhTest::clickButton(modal, QStringLiteral("OK")));
        });
        actionNamed(menu.get(), QStringLiteral("New..."))->trigger();
        QVERIFY(watcher.fired());
    };
    exposeAs(QStringLiteral("Row"));
    // Every source of the selected row is exposed at once.
    QCOMPARE(sourceOf(dialog, red, 1)->titleText(), QStringLiteral("Row"));
    QCOMPARE(sourceOf(dialog, red, 5)->titleText(), QStringLiteral("Row"));
    QCOMPARE(fx.document->externalizedColors.size(), 1);
    QVERIFY(fx.document->externalizedColors.first()->subColors.size() >= 2);
    // The same menu entry on the row withdraws them all.
    std::unique_ptr<QMenu> menu(row->groupSwatch()->createContextMenu());
    actionNamed(menu.get(), QStringLiteral("Do not expose color"))->trigger();
    QVERIFY(!sourceOf(dialog, red, 1)->entry->exposed);
    QVERIFY(!sourceOf(dialog, red, 5)->entry->exposed);
    // An exposed colour that loses its last source disappears from the document altogether, and
    // its title also leaves the dialog's model.
    QVERIFY(fx.document->externalizedColors.isEmpty());
    QVERIFY(dialog.colorModel()->exposedTitles.isEmpty());

    // Exposes once more, so that Escape finds a change to roll back; otherwise the final
    // comparison would prove nothing about it.
    exposeAs(QStringLiteral("Again"));
    QCOMPARE(fx.document->externalizedColors.size(), 1);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(fx.document->toXml(nullptr), before);
}

void TstDlgSkinColors::screenshot()
{
    Fixture fx;
    // Exposes red for r only, so the picture shows a row with both an exposed and an unexposed
    // source.
    SkinDocTest::addExposedColor(fx.document, QStringLiteral("Accent"), red, 1, {QStringLiteral("r")});
    DlgSkinColors dialog(fx.controller, fx.document);
    showExposing(dialog, fx);
    rowOf(dialog, red)->arrow()->setFocus();
    QTest::mouseClick(rowOf(dialog, red)->arrow(), Qt::LeftButton);
    QTest::mouseClick(rowOf(dialog, red)->groupSwatch(), Qt::LeftButton);
    // An empty result counts as a failure to save; the look of the picture itself is not compared.
    QVERIFY(!FhTest::saveScreenshot(&dialog, QStringLiteral("dlgskincolors")).isEmpty());
}

// Generates a main() that creates the application object needed by widgets and clipboard and then
// runs the tests. The moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TstDlgSkinColors)
#include "tst_dlgskincolors.moc"
