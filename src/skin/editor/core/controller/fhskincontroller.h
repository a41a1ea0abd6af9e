#pragma once
// The one writer of a skin editor document: every edit of the skin becomes
// one or more undo commands on the controller's own stack, which runs each
// at once. Views call its slots; the commands change the document and
// refresh it, which tells the views, and after every step the controller
// rechecks the skin's warnings.
//
// Ownership: the controller owns its undo stack (and through it the
// commands) and keeps the document weakly. Its parent is the editor window
// when there is one; the window is reached through SkinEditorHost.

#include "fhskinimage.h"
#include "skinclipboard.h"
#include "skincolorwriter.h"
#include "skineditortools.h"
#include "skinelementaction.h"
#include "skinelementlogicblock.h"
#include "skinelementmodifier.h"
#include "skinexternalfile.h"
#include "skinlocalfile.h"
#include "skinmediainserter.h"
#include "skinmodel2.h"
#include "skinpropertyids.h"
#include "skinsound.h"
#include "skinvariable.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QSize>
#include <QStringList>
#include <QUndoStack>
#include <QWeakPointer>

#include <functional>
#include <memory>

class QDomElement;
class SkinEditorHost;
class SkinExternalFile;
class SkinLocalFile;
class SkinSound;

class FhSkinController : public QObject, public SkinColorWriter
{
    Q_OBJECT
public:
    // The line of an element that aligning and distributing compare.
    enum AlignDistributePosition : int {
        LeftEdges = 0,
        HorizontalCenters = 1,
        RightEdges = 2,
        TopEdges = 3,
        VerticalCenters = 4,
        BottomEdges = 5,
    };
    Q_ENUM(AlignDistributePosition)

    FhSkinController(QSharedPointer<SkinModel2> model, QObject *parent);
    // Deletes every command without undoing it: the skin keeps its state.
    ~FhSkinController() override;

    QUndoStack *undoStack() const { return m_undoStack; }
    // The editor window, null without one.
    SkinEditorHost *dialog() const { return m_dialog; }

signals:
    void signalDeselect();
    void signalSelectionChanged();
    void signalUpdateEditor();

public slots:
    // One element of the tool's kind from a canvas rectangle (x, y, w, h in
    // canvas pixels) into `parentElement`, else the active element, else the
    // root. Container, scroll area, timer and cloner wrap the selection; the
    // image, button, SVG and Lottie tools ask the window for files.
    void slotCreateElement(SkinEditorTools::ElementTool tool, int x, int y, int w, int h,
                           SkinElementSPtr parentElement = SkinElementSPtr());
    // The file's remaining bytes, and the animation's "w" and "h" when the
    // document has them (w and h are kept otherwise).
    void getLottieData(QFile &f, QByteArray &bytes, int &w, int &h);

    // At the end of a step: rechecks the whole skin and tells the views when
    // its warnings differ, unless the step's refresh rechecked it after its
    // last change (SkinModel2::takeWarningsCurrent).
    void refreshWarnings();

    void slotBeginUndoMacro(QString text);
    // Closes the macro the last begin opened; nothing when none is open.
    void slotEndUndoMacro();

    // The carrier's property applied to the selection, or to the opened
    // container when nothing is selected.
    void slotModifySelectedElements(SkinElementSPtr modifiedElement,
                                    SkinPropertyIds::PropertiesElements modifiedProperty);
    void slotModifyElement(SkinElementSPtr se, SkinElementSPtr modifiedElement,
                           SkinPropertyIds::PropertiesElements modifiedProperty);

    // One step: the active element alone, or every selected element whose
    // ancestors are not selected (they move along with the ancestor).
    void slotMoveSelectedElements(int dx, int dy);
    // One step: moves (when dx or dy) and resizes every selected sized element.
    void slotResizeSelectedElements(int dx, int dy, int dw, int dh);
    // The selected elements' lines meet the active element's (two or more selected).
    void slotAlignElements(AlignDistributePosition pos);
    // The selection's bounding box centred on the canvas.
    void slotCenterElements(bool hor, bool vert);
    // The selected elements' lines evenly spaced between the outermost two
    // (three or more selected).
    void slotDistributeElements(AlignDistributePosition pos);
    // The selected sized elements take the active element's width and/or height.
    void slotMatchSizes(bool hor, bool vert);

    // The selected elements (without those whose ancestor is selected) moved
    // under `newParentElement`, keeping their canvas place (at its origin
    // with Alt held), from `newIndex` on in its child list; -1 appends and
    // leaves elements already there in place. The parent must be no
    // selected element nor inside one.
    void slotRearrangeSelectedElements(SkinElementSPtr newParentElement, int newIndex);

    // Logic blocks: the same block object for every selected element (one
    // macro), or for one element; a block replaces the element's block of
    // the same logic property and goes last.
    void slotCreateLogicBlock(SkinElementLogicBlockSPtr lb);
    void slotCreateLogicBlockForElement(SkinElementSPtr element, SkinElementLogicBlockSPtr lb);
    void slotModifyLogicBlock(SkinElementLogicBlockSPtr lb);
    // Without undo text: for callers that push it inside their own macro.
    void slotModifyLogicBlockOfElement(SkinElementSPtr el, SkinElementLogicBlockSPtr modLB);
    void slotRemoveLogicBlock(SkinElementLogicBlockSPtr lb);

    // Variables: the variables handed in belong to the skin or to the
    // command from then on.
    void slotCreateVariable(SkinVariable *var);
    void slotModifyVariable(SkinVariable *var, SkinVariable *modVar);
    void slotDeleteVariable(SkinVariable *var);
    void slotDeleteAllVariables();
    void slotRearrangeVariable(int oldIndex, int newIndex);
    void slotCreateVariableLogicBlock(SkinVariable *var, SkinElementLogicBlockSPtr lb);
    void slotModifyVariableLogicBlock(SkinVariable *var, SkinElementLogicBlockSPtr lb);
    void slotRemoveVariableLogicBlock(SkinVariable *var);

    // ---- deletion, conversion to buttons, image sizes
    // One step; a selected element inside a selected one goes with it.
    void slotDeleteSelectedElements();
    void slotConvertSelectedToButton();
    void slotConvertSelectedSVGToButton();
    // The selected image and SVG elements at their pictures' size in pixels.
    void slotResetImageSize(bool halfSize);

    // ---- actions and modifiers
    void slotCreateAction(SkinElementSPtr element, SkinElementActionSPtr action);
    void slotModifyAction(SkinElementSPtr element, SkinElementActionSPtr modifiedAction, int originalActionIndex);
    void slotRearrangeAction(SkinElementSPtr element, SkinElementActionSPtr action, int newIndex);
    void slotDeleteAction(SkinElementSPtr element, SkinElementActionSPtr action);
    void slotCreateModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier);
    void slotModifyModifier(SkinElementSPtr element, SkinElementModifierSPtr modifiedModifier,
                            SkinElementModifierSPtr originalModifier);
    void slotRearrangeModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier, int newIndex);
    void slotDeleteModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier);
    // Every action (modifier) of every selected element, in one step.
    void slotDeleteActionsModifiers(bool modifiers);

    // ---- media dropped or imported (SkinMediaInserter); x and y in canvas
    // pixels. In the canvas's mouse-over and pressed states a picture
    // dropped on a button (SVG on an SVG element) replaces that state.
    void slotAddDragDropImage(SkinElementSPtr parent, FhSkinImage img, int x, int y, QString sourceFilename)
    {
        m_media->addImage(parent, img, x, y, sourceFilename);
    }
    void slotAddDragDropImage(SkinElementSPtr parent, QImage img, int x, int y, QString sourceFilename);
    void slotAddDragDropImage(SkinElementSPtr parent, QImage img, int x, int y)
    {
        slotAddDragDropImage(parent, img, x, y, QString());
    }
    void slotAddDragDropImage(SkinElementSPtr parent, QString sourceFilename, int x, int y);
    void slotAddDragDropImageIcon(SkinElementSPtr parent, QString normalFilename, QString overFilename,
                                  QString activeFilename, int x, int y)
    {
        m_media->addImageIcon(parent, normalFilename, overFilename, activeFilename, x, y);
    }
    void slotAddDragDropSvgIcon(SkinElementSPtr parent, QString normalFilename, QString overFilename,
                                QString activeFilename, int x, int y)
    {
        m_media->addSvgIcon(parent, normalFilename, overFilename, activeFilename, x, y);
    }
    void slotAddDragDropSvgSwf(SkinElementSPtr parent, QByteArray svgData, int x, int y, bool isSvg,
                               QString sourceFilename)
    {
        m_media->addSvg(parent, svgData, x, y, isSvg, sourceFilename);
    }
    void slotAddDragDropSvgSwf(SkinElementSPtr parent, QByteArray svgData, int x, int y, bool isSvg)
    {
        m_media->addSvg(parent, svgData, x, y, isSvg, QString());
    }
    void slotAddDragDropLottie(SkinElementSPtr parent, QString lottieFilename, int x, int y)
    {
        m_media->addLottie(parent, lottieFilename, x, y);
    }
    void slotAddDragDropVideo(SkinElementSPtr parent, QString filename, QSize videoSize, int x, int y)
    {
        m_media->addVideo(parent, filename, videoSize, x, y);
    }
    // The element showing the hotspot's custom image, inside a hotspot template.
    void slotAddHotspotCustomImageElement(SkinElementSPtr parent) { m_media->addHotspotCustomImageElement(parent); }

    // ---- the skin clipboard (SkinClipboard): one XML document as plain
    // text, so content moves between skins and programs.
    void slotCutCopy(bool cut) { m_clipboard->cutCopy(cut); }
    // `keepSelection`: into the active element instead of the root.
    void slotPaste(bool keepSelection) { m_clipboard->paste(keepSelection); }
    void slotPaste() { m_clipboard->paste(false); }
    void slotPasteElement(SkinElementSPtr element, SkinElementSPtr parent, QString text)
    {
        m_clipboard->pasteElement(element, parent, text);
    }
    // Ready-made elements (a component's) under one parent, as one command.
    void slotPasteElements(QList<SkinElementSPtr> elements, SkinElementSPtr parent, QString text)
    {
        m_clipboard->pasteElements(elements, parent, text);
    }

    // ---- sounds, files, canvas settings
    void slotAddSound();
    void slotAddOneSound(QString filename);
    void slotAddMultipleSounds(QStringList sounds);
    // The command owns `modifySound` from then on.
    void slotModifySound(SkinSound *sound, SkinSound *modifySound, SkinPropertyIds::PropertiesElements modifyProperty);
    void slotDeleteSound(SkinSound *sound);
    void slotAddExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles);
    void slotRemoveExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles);
    void slotModifyExternalFile(int index, SkinExternalFile *modifiedExtFile, QList<SkinExternalFile *> *externalFiles);
    void slotRearrangeExternalFile(int oldIndex, int newIndex, QList<SkinExternalFile *> *externalFiles);
    void slotAddLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles);
    void slotModifyLocalFile(int index, SkinLocalFile *modifiedLocalFile, QList<SkinLocalFile *> *localFiles);
    void slotRemoveLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles);
    void slotModifySkinSettings(int value, SkinPropertyIds::CanvasProperties prop);
    void slotModifySkinSettings(QString value, SkinPropertyIds::CanvasProperties prop);

public:
    // A colour scheme's writes (SkinColorWriter): the begin and end of a
    // macro, and one undo command per element property or logic block.
    void beginColorEdits(const QString &text) override;
    void endColorEdits() override;
    void writeElementProperty(const SkinElementSPtr &element, const SkinElementSPtr &carrier,
                              SkinPropertyIds::PropertiesElements property) override;
    void writeLogicBlock(const SkinElementSPtr &element, const SkinElementLogicBlockSPtr &block) override;

    // Where the keyboard modifiers come from (the GUI's by default; none
    // without a GUI application). For tools and tests.
    void setModifiersSource(std::function<Qt::KeyboardModifiers()> source);

    // The line `pos` of an element in whole canvas pixels; 0 for other values.
    static int referenceCoordinate(const SkinElement &element, int pos);

    // The skin variables the selected elements and their descendants use,
    // with those the variables' own logic blocks need; no name twice.
    QStringList variablesUsedBySelection() const { return m_clipboard->variablesUsedBySelection(); }

    // The document edited, null once it is gone.
    QSharedPointer<SkinModel2> document() const { return model.toStrongRef(); }

private:
    // One block set on every selected element, in one step named for one or many.
    void setLogicBlockOfSelection(const SkinElementLogicBlockSPtr &lb, const QString &one, const QString &many);
    // The wrapping tools: a new element around the selected elements.
    void createWrapping(const QSharedPointer<SkinModel2> &document, SkinEditorTools::ElementTool tool, int x, int y,
                        int w, int h);
    // The file tools: one element per chosen file, 10 pixels apart.
    void createFromFiles(const QSharedPointer<SkinModel2> &document, SkinEditorTools::ElementTool tool, int x, int y,
                         int w, int h, const SkinElementSPtr &parentElement);

    // Opens a macro and closes it when the slot leaves, whatever happens.
    class MacroScope;
    // One command over many elements, pushed when the slot leaves.
    class GroupScope;

    SkinEditorHost *m_dialog = nullptr;
    QPointer<QUndoStack> m_undoStack;
    QWeakPointer<SkinModel2> model;
    int m_openMacros = 0;
    std::function<Qt::KeyboardModifiers()> m_modifiers;
    const std::unique_ptr<SkinClipboard> m_clipboard;
    const std::unique_ptr<SkinMediaInserter> m_media;
};
