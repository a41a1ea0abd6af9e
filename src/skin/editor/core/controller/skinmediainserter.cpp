/*
 * Turns pictures, SVG data, Lottie files and videos into undo commands that create an element or
 * change one state of an existing one. The add methods first take the document and the undo stack
 * from the controller and do nothing if either is missing. New elements come from a
 * CreateElementUndoCommand, and what it needs is set before the push, because the push runs it.
 * Single values travel in a carrier element, paired with a property id that tells
 * ModifyElementsUndoCommand which value is meant. Methods that need several commands open a
 * SkinUndoMacro, so one undo takes them all back.
 */
#include "skinmediainserter.h"

#include "fhskincontroller.h"

#include "createelementundocommand.h"
#include "modifyelementsundocommand.h"
#include "skineditorhost.h"
#include "skinelementbutton.h"
#include "skinelementexternal.h"
#include "skinelementimage.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementvideo.h"
#include "skinfunctions.h"
#include "skinundomacro.h"
#include "skinvocabulary.h"

#include <QSvgRenderer>

using Ids = SkinPropertyIds;
using Tools = SkinEditorTools;

namespace {

// Reports through `opened`, which must not be null, whether the file could be opened, since an
// empty result alone could also mean an empty file. An empty path counts as not opened and is
// never tried.
QByteArray readFile(const QString &path, bool *opened)
{
    QFile f(path);
    *opened = !path.isEmpty() && f.open(QIODevice::ReadOnly);
    return *opened ? f.readAll() : QByteArray();
}

} // namespace

// Asked from the controller on each use and not kept; it may be null, so callers test it before
// they push.
QUndoStack *SkinMediaInserter::undoStack() const
{
    return m_controller.undoStack();
}

// The display state decides between two paths: 1 and 2 swap one picture of an existing button, 0
// creates a new element, and another value does nothing. Both paths push a single command with its
// own text, so no macro is needed.
void SkinMediaInserter::addImage(const SkinElementSPtr &parent, const FhSkinImage &img, int x, int y,
                                 const QString &sourceFilename)
{
    const QSharedPointer<SkinModel2> document = m_controller.document();
    if (!document || !undoStack())
        return;
    // Without a dialog the normal state and the select tool are assumed, which leads to a plain
    // image element.
    const int state = m_controller.dialog() ? m_controller.dialog()->displayState() : 0;
    const Tools::ElementTool current = m_controller.dialog() ? m_controller.dialog()->currentTool() : Tools::ToolSelect;
    if (state == 1 || state == 2) {
        // Outside the normal state a picture only replaces that state of a button.
        if (!parent || parent == document->root || !dynamic_cast<SkinElementButton *>(parent.data()))
            return;
        // The display state doubles as the index into the button's images, so it must agree with
        // the property id below: state 1 fills images[1] and goes with ButtonImageOver, state 2
        // fills images[2] and goes with ButtonImageActive.
        auto *carrier = new SkinElementButton(document);
        carrier->images[state]->assign(img);
        auto *command = new ModifyElementsUndoCommand(document, SkinElementSPtr(carrier),
                                                      state == 1 ? Ids::ButtonImageOver : Ids::ButtonImageActive,
                                                      parent);
        command->setText(tr("Modify Element \"%1\"").arg(parent->id));
        undoStack()->push(command);
        return;
    }
    if (state != 0)
        return;
    // Only the button tool makes a button from the picture; with another tool active the result is
    // still an image element.
    const Tools::ElementTool tool = current == Tools::ToolButton ? Tools::ToolButton : Tools::ToolImage;
    auto *command = new CreateElementUndoCommand(document, tool, float(x), float(y), float(img.size().width()),
                                                 float(img.size().height()), parent);
    command->setText(tr("Create Image Element"));
    command->image = img;
    if (!sourceFilename.isEmpty())
        command->sourceFile = sourceFilename;
    else
        command->sourceFile = img.sourceFile;
    undoStack()->push(command);
}

// Creates the element from the normal picture, then adds the other states to it with further
// commands. A button is made as soon as one of the two state files is named; with neither, a plain
// image is enough. All of it is one undo step through the macro, which is also why the inner
// commands get no text.
void SkinMediaInserter::addImageIcon(const SkinElementSPtr &parent, const QString &normalFilename,
                                     const QString &overFilename, const QString &activeFilename, int x, int y)
{
    const QSharedPointer<SkinModel2> document = m_controller.document();
    if (!document || !undoStack())
        return;
    const bool button = !overFilename.isEmpty() || !activeFilename.isEmpty();
    const SkinUndoMacro macro(undoStack(), tr("Insert Icon"));
    FhSkinImage normal;
    normal.loadFile(normalFilename);
    auto *command = new CreateElementUndoCommand(document, button ? Tools::ToolButton : Tools::ToolImage, float(x),
                                                 float(y), float(normal.size().width()), float(normal.size().height()),
                                                 parent);
    command->image = normal;
    command->sourceFile = normalFilename;
    undoStack()->push(command);
    // Can be asked only after the push, because the element comes into being when the command
    // runs. Without an element there is nothing to hang the states on, and the early return still
    // closes the macro.
    const SkinElementSPtr created = command->createdElement();
    if (!created)
        return;
    // Pushes one state picture for the created element; an empty file name leaves that state
    // alone. `index` and `id` must name the same state, as in the two calls below.
    const auto state = [&](const QString &file, int index, Ids::PropertiesElements id) {
        if (file.isEmpty())
            return;
        auto *carrier = new SkinElementButton(document);
        carrier->images[index]->sourceFile = file;
        carrier->images[index]->loadFile(file);
        undoStack()->push(new ModifyElementsUndoCommand(document, SkinElementSPtr(carrier), id, created));
    };
    state(overFilename, 1, Ids::ButtonImageOver);
    state(activeFilename, 2, Ids::ButtonImageActive);
}

// Differs from addImageIcon in that the element kind is the same with or without extra states, as
// an SVG element has its own over and active data. The normal file is required: if it can't be
// opened, no element is made and the state files are not read.
void SkinMediaInserter::addSvgIcon(const SkinElementSPtr &parent, const QString &normalFilename,
                                   const QString &overFilename, const QString &activeFilename, int x, int y)
{
    const QSharedPointer<SkinModel2> document = m_controller.document();
    if (!document || !undoStack())
        return;
    const SkinUndoMacro macro(undoStack(), tr("Insert Icon"));
    bool opened = false;
    const QByteArray normal = readFile(normalFilename, &opened);
    if (!opened)
        return;
    // An icon keeps its own size: its view box is not limited.
    const QSize size = QSvgRenderer(normal).viewBox().size();
    auto *command = new CreateElementUndoCommand(document, Tools::ToolSvg, float(x), float(y), float(size.width()),
                                                 float(size.height()), parent);
    command->svgData = normal;
    command->sourceFile = normalFilename;
    undoStack()->push(command);
    const SkinElementSPtr created = command->createdElement();
    if (!created)
        return;
    if (!overFilename.isEmpty()) {
        // `opened` is overwritten by each read, so it must be tested right after it. An unreadable
        // file skips this state only; the element and the other state remain.
        const QByteArray bytes = readFile(overFilename, &opened);
        if (opened) {
            auto *carrier = new SkinElementSvg(document);
            carrier->imageOverSourceFile = overFilename;
            carrier->svgOver = bytes;
            undoStack()->push(new ModifyElementsUndoCommand(document, SkinElementSPtr(carrier), Ids::SvgOver, created));
        }
    }
    if (!activeFilename.isEmpty()) {
        const QByteArray bytes = readFile(activeFilename, &opened);
        if (opened) {
            auto *carrier = new SkinElementSvg(document);
            carrier->imageActiveSourceFile = activeFilename;
            carrier->svgActive = bytes;
            undoStack()->push(
                new ModifyElementsUndoCommand(document, SkinElementSPtr(carrier), Ids::SvgActive, created));
        }
    }
}

// Like addImage, creates an element in display state 0 and replaces one state of the parent in 1
// or 2, where the parent must be an SVG element other than the root. Data with `isSvg` false is
// ignored.
void SkinMediaInserter::addSvg(const SkinElementSPtr &parent, const QByteArray &svgData, int x, int y, bool isSvg,
                               const QString &sourceFilename)
{
    const QSharedPointer<SkinModel2> document = m_controller.document();
    if (!document || !undoStack() || !isSvg)
        return;
    const int state = m_controller.dialog() ? m_controller.dialog()->displayState() : 0;
    QSize size = QSvgRenderer(svgData).viewBox().size();
    // Shrinks an oversized view box to fit 1024 by 1024 with its proportions kept: 3000 by 1500
    // becomes 1024 by 512. Smaller sizes are not scaled up.
    if (size.width() > 1024 || size.height() > 1024)
        size.scale(1024, 1024, Qt::KeepAspectRatio);
    if (state == 0) {
        auto *command = new CreateElementUndoCommand(document, Tools::ToolSvg, float(x), float(y),
                                                     float(size.width()), float(size.height()), parent);
        command->setText(tr("Create SVG Element"));
        command->svgData = svgData;
        if (!sourceFilename.isEmpty())
            command->sourceFile = sourceFilename;
        undoStack()->push(command);
        return;
    }
    if ((state != 1 && state != 2) || !parent || parent == document->root
        || !dynamic_cast<SkinElementSvg *>(parent.data()))
        return;
    auto *carrier = new SkinElementSvg(document);
    // Only the fields of the shown state are filled, data and rendered picture together, and the
    // property id chosen below has to match them.
    if (state == 1) {
        carrier->svgOver = svgData;
        carrier->renderedOver = renderSvgImage(svgData, QSize());
    } else {
        carrier->svgActive = svgData;
        carrier->renderedActive = renderSvgImage(svgData, QSize());
    }
    auto *command = new ModifyElementsUndoCommand(document, SkinElementSPtr(carrier),
                                                  state == 1 ? Ids::SvgOver : Ids::SvgActive, parent);
    command->setText(tr("Modify Element \"%1\"").arg(parent->id));
    undoStack()->push(command);
}

// The file is opened here and handed to the controller, which supplies the bytes and the size for
// the new element. An empty name or a file that can't be opened creates nothing.
void SkinMediaInserter::addLottie(const SkinElementSPtr &parent, const QString &lottieFilename, int x, int y)
{
    const QSharedPointer<SkinModel2> document = m_controller.document();
    if (!document || !undoStack())
        return;
    const SkinUndoMacro macro(undoStack(), tr("Insert Lottie"));
    QFile file(lottieFilename);
    if (lottieFilename.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    int w = 0;
    int h = 0;
    QByteArray bytes;
    m_controller.getLottieData(file, bytes, w, h);
    file.close();
    auto *command = new CreateElementUndoCommand(document, Tools::ToolLottie, float(x), float(y), float(w), float(h),
                                                 parent);
    command->lottieData = bytes;
    command->sourceFile = lottieFilename;
    undoStack()->push(command);
}

void SkinMediaInserter::addVideo(const SkinElementSPtr &parent, const QString &filename, QSize videoSize, int x, int y)
{
    const QSharedPointer<SkinModel2> document = m_controller.document();
    if (!document || !undoStack())
        return;
    // One unusable dimension replaces both, so 640 by 0 becomes 160 by 90 and not 640 by 90.
    if (videoSize.width() <= 0 || videoSize.height() <= 0)
        videoSize = QSize(160, 90);
    const SkinUndoMacro macro(undoStack(), tr("Create Video Element"));
    // Has to be pushed before the file name is set, since the second command names no element and
    // relies on the selection this one leaves.
    undoStack()->push(new CreateElementUndoCommand(document, Tools::ToolVideo, float(x), float(y),
                                                   float(videoSize.width()), float(videoSize.height()), parent));
    auto *carrier = new SkinElementVideo(document);
    carrier->fileOrUrl = filename;
    // No element: the selection, which is the new video element.
    undoStack()->push(new ModifyElementsUndoCommand(document, SkinElementSPtr(carrier), Ids::VideoFileOrUrl,
                                                    SkinElementSPtr()));
}

// Works only on a hotspot parent. It creates an external element inside it, copies the wanted
// values from a template onto it property by property, and adds a logic block that sets its
// visibility. The inner block ends the macro before the selection is changed.
void SkinMediaInserter::addHotspotCustomImageElement(const SkinElementSPtr &parent)
{
    const QSharedPointer<SkinModel2> document = m_controller.document();
    if (!document || !undoStack() || !parent || parent->kind() != SkinKind::Hotspot)
        return;
    {
        const SkinUndoMacro macro(undoStack(), tr("Add Custom Image Element"));
        // Never put into the skin itself: it only supplies the size for the create command and the
        // values for the modify commands. For a parent with id "hs1" the new id is
        // "hs1_CustomImage".
        const QSharedPointer<SkinElementExternal> templ(new SkinElementExternal(document));
        templ->setCanvasX(0);
        templ->setCanvasY(0);
        templ->setWidth(50);
        templ->setHeight(50);
        templ->id = QStringLiteral("%1_CustomImage").arg(parent->id);
        templ->setAnchor(4);
        templ->url = QStringLiteral("_custom");
        templ->backgroundEnabled = false;
        templ->borderWidth = 0;
        templ->externalAlignment = 4;
        // A copy of the list, so the push below can't change it. The child that is in the later
        // copy but not in this one is the new element.
        const QList<SkinElementSPtr> before = parent->children;
        // The template is named as the parent, so the element lands in it
        // even when another element is active.
        undoStack()->push(new CreateElementUndoCommand(
            document, Tools::ToolExternal, templ->pixelX() + parent->pixelX(), templ->pixelY() + parent->pixelY(),
            templ->pixelWidth(), templ->pixelHeight(), parent));
        const QList<SkinElementSPtr> after = parent->children;
        for (const SkinElementSPtr &child : after) {
            if (before.contains(child))
                continue;
            // One modify command is pushed per id, eight in all. Width and height are absent
            // because the create command already received them.
            const Ids::PropertiesElements ids[] = {Ids::ElementId,    Ids::Anchor,       Ids::PositionX,
                                                   Ids::PositionY,    Ids::ExternalUrl,  Ids::ExternalAlignment,
                                                   Ids::BackgroundEnabled, Ids::BorderWidth};
            for (const Ids::PropertiesElements id : ids) {
                const SkinElementSPtr carrier = id == Ids::ElementId
                    ? templ.staticCast<SkinElement>()
                    : SkinElementSPtr(new SkinElementExternal(*templ));
                undoStack()->push(new ModifyElementsUndoCommand(document, carrier, id, child));
            }
            // Hidden while the hotspot has no custom image.
            const SkinElementLogicBlockSPtr lb(new SkinElementLogicBlock(child, SkinLogicProperty::Visible));
            SkinElementLogicExpressionSPtr expression(new SkinElementLogicExpression(lb.data(), lb->logicProperty));
            expression->newValue = QStringLiteral("false");
            SkinElementLogicConditionSPtr condition(new SkinElementLogicCondition(expression));
            condition->logicTrigger = 30; // placeholder
            condition->logicComparison = 0;
            condition->compareValue = QString();
            condition->placeholderName = QStringLiteral("$(hc)");
            expression->appendCondition(condition);
            lb->appendExpression(expression);
            // Called while the macro is open, so a command it pushes on this stack becomes part of
            // the same undo step.
            m_controller.slotCreateLogicBlockForElement(child, lb);
        }
    }
    // Moves the selection from the new element back to the hotspot. These are direct calls on the
    // document, made after the macro has closed.
    document->deselectAll();
    document->addToSelection(parent);
    document->setActiveElement(parent);
}
