#pragma once
// SkinClipboard: the skin editor's cut, copy and paste through the system
// clipboard. The clipboard holds one XML document as plain text whose root
// says what it carries ("skin", "actions", "modifiers", "variables", or a
// copied "logicblock"); plain text and images paste as new elements. Every
// change goes through its controller's undo stack.

#include "skinelement.h"

#include <QCoreApplication>
#include <QSharedPointer>
#include <QStringList>

class CopiedDocument;
class FhSkinController;
class QDomElement;
class SkinVariable;
class QUndoStack;
class SkinModel2;

// What the clipboard holds for a paste, as the menus and buttons that
// offer one need it: judged without printing the process's own copy and
// without reading other text past its root's second child. The full read
// happens on paste, which still refuses what it cannot read.
struct SkinClipboardOffer {
    // The root tag of the XML document the clipboard holds; empty when it
    // holds none (plain text, an image, nothing, text seen to be no XML).
    QString root;
    // The root holds exactly one node (an entry is "Paste Element", not
    // "Paste Elements").
    bool single = false;
    // The clipboard's text when it is no copy of this process (which is
    // never anything but a document): what a colour is read from.
    QString foreignText;
};

class SkinClipboard
{
    // The undo texts keep the controller's translation context.
    Q_DECLARE_TR_FUNCTIONS(FhSkinController)
public:
    explicit SkinClipboard(FhSkinController &controller)
        : m_controller(controller)
    {
    }

    void cutCopy(bool cut);
    // `keepSelection`: into the active element instead of the root.
    void paste(bool keepSelection);
    void pasteElement(SkinElementSPtr element, SkinElementSPtr parent, const QString &text);
    void pasteElements(const QList<SkinElementSPtr> &elements, SkinElementSPtr parent, const QString &text);

    // Every "can paste?" of the skin editor asks here.
    static SkinClipboardOffer offer();

    // The skin variables the selected elements and their descendants use,
    // with those the variables' own logic blocks need; no name twice.
    QStringList variablesUsedBySelection() const;

private:
    QUndoStack *undoStack() const;
    // The kinds of clipboard document pasted.
    void pasteElements(const QSharedPointer<SkinModel2> &document, const QDomElement &root, SkinElementSPtr target,
                       bool keepSelection);
    // The process's own copy of elements, as copies of it; false (nothing
    // changed) when it cannot be copied so.
    bool pasteCopies(const QSharedPointer<SkinModel2> &document, const CopiedDocument &copied, SkinElementSPtr target,
                     bool keepSelection);
    // What every paste of elements does first and last: the target and
    // selection, then one command adding the elements read and the
    // variables the skin does not have yet.
    struct PastedElement {
        SkinElementSPtr element;
        bool relative = false;
        float xrel = 0;
        float yrel = 0;
    };
    SkinElementSPtr pasteTarget(const QSharedPointer<SkinModel2> &document, SkinElementSPtr target,
                                bool keepSelection);
    void pasteRead(const QSharedPointer<SkinModel2> &document, const QList<PastedElement> &pasted,
                   const QList<SkinVariable *> &variables, const SkinElementSPtr &target);
    void pasteActions(const QSharedPointer<SkinModel2> &document, const QDomElement &root);
    void pasteModifiers(const QSharedPointer<SkinModel2> &document, const QDomElement &root);
    void pasteVariables(const QSharedPointer<SkinModel2> &document, const QDomElement &root);
    void pasteActionFilter(const QSharedPointer<SkinModel2> &document, const QDomElement &root);
    void pasteText(const QSharedPointer<SkinModel2> &document, const QString &text, SkinElementSPtr target,
                   bool keepSelection);

    FhSkinController &m_controller;
};
