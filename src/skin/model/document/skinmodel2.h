#pragma once
// The document of one skin editor window: the skin being edited plus the
// editing state every view shares (selection, active, highlighted and opened
// elements, selected sound, the area the canvas covers) and the warnings
// found in the skin. Views never keep their own copy of this state: they read
// it here and repaint on changed(). Outside the editor (output generation,
// console mode) the same class loads a skin and reports its warnings.
//
// Ownership: the skin part owns the element tree and its records; the model
// holds shared pointers to elements in its selection, focus fields and
// warning maps, and drops them all whenever the skin is replaced, so none of
// them keeps a replaced tree alive. The selected sound is not owned.
// GUI thread only.

#include "skin.h"
#include "skinelement.h"

#include <QDir>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QWeakPointer>

class FhProject;
class HlvPanoramaProject;
class SkinElementAction;
class SkinIdIndex;
class SkinSound;
class SkinVariable;

// Variables travel in signals (also queued) as plain pointers.
Q_DECLARE_OPAQUE_POINTER(SkinVariable *)
Q_DECLARE_METATYPE(SkinVariable *)

// The tour project behind a weak reference, when it is still alive and is a
// panorama project; null otherwise.
QSharedPointer<HlvPanoramaProject> panoramaProjectFromWeak(const QWeakPointer<QObject> &project);

class SkinModel2 : public QObject, public Skin
{
    Q_OBJECT
public:
    // The area the canvas has to cover, in canvas pixels.
    struct Bounds {
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
    };

    // The project is kept weakly (may be null). The owner of the model's
    // shared pointer must hand it to resetSkin() before the skin is used.
    explicit SkinModel2(QSharedPointer<FhProject> project);
    ~SkinModel2() override;

    // Keeps `self` as the skin's reference to itself, makes the skin an empty
    // one and recomputes the bounds. Emits nothing.
    void resetSkin(QSharedPointer<SkinModel2> self);
    // Skin::reset, also dropping every editing state and warning that refers
    // to the old tree. Emits nothing.
    void reset() override;

    // Loads the file (`report`: problems go to message boxes), then the
    // warnings. The selection and the active element are emptied first
    // (which emits); nothing is emitted after loading.
    int load(const QString &path, bool report) override;
    int loadSkin(const QString &path, bool report) { return load(path, report); }

    // ---- selection and focus --------------------------------------------
    void addToSelection(const SkinElementSPtr &element);
    void removeFromSelection(const SkinElementSPtr &element);
    void deselectAll();
    // Only `element` selected and active; null leaves nothing selected.
    void selectOnly(const SkinElementSPtr &element);
    // Whether an ancestor (not the element itself) is selected.
    bool isAncestorSelected(const SkinElementSPtr &element) const;
    bool isSelected(const SkinElementSPtr &element) const { return selectedElements.contains(element); }

    SkinElementSPtr activeElement() const { return m_activeElement; }
    // The root counts as none. Always emits.
    void setActiveElement(const SkinElementSPtr &element);
    // Always emits.
    void setSelectedSound(SkinSound *sound);
    SkinElementSPtr openedContainer() const { return m_openedContainer; }
    // Emits only when the container changes.
    void setOpenedContainer(const SkinElementSPtr &element);
    // Always emits.
    void setHighlightedElement(const SkinElementSPtr &element);

    // Recomputes the bounds and emits; while held, only notes that it is due.
    void refresh();
    // The same after a change the warnings follow (ids, the tree, actions,
    // logic, variables, files named): the warnings first, so that the views
    // are told of both at once; while held, both wait for the last release,
    // which recomputes the warnings once however many changes came.
    void refreshWithWarnings();
    // Holds refresh() (nestable) while one step changes many elements; the
    // last release refreshes once when a refresh came due meanwhile.
    void holdRefresh();
    void releaseRefresh();
    // Whether the warnings were recomputed by refreshWithWarnings() after the
    // last change told by refresh(); asking forgets it, so that the next
    // step starts unchecked. The editor's controller asks at the end of
    // every step and recomputes them only when not.
    bool takeWarningsCurrent();
    void updateContentBounds();

    // ---- ids --------------------------------------------------------------
    // The first id "<base><separator><n>" (n from 1, in the locale's digit
    // grouping) that names no element.
    QString uniqueElementId(const QString &base, QChar separator) const;
    // The same against an index of the skin made once, for many ids in turn
    // while the skin does not change.
    QString uniqueElementId(const QString &base, QChar separator, const SkinIdIndex &ids) const;
    // True when an element carries the id exactly, or, for an id starting
    // with "#" or "%", when the rest as a regular expression matches inside
    // any element id.
    bool elementIdExists(const QString &id) const;
    // "<skin file's folder>/<base name>_translations".
    QDir translationsDir() const;

    // ---- warnings -----------------------------------------------------------
    void updateElementWarnings();
    void updateVariableWarnings();
    // `logicProperty` 100: no logic block concerned.
    void addWarning(const SkinElementSPtr &element, int code, int logicProperty);
    void clearWarnings();
    void addVariableWarning(SkinVariable *variable, int code);
    void clearVariableWarnings();
    // False when another element of the same scope has the same id.
    bool isElementIdUnique(const SkinElementSPtr &element) const;
    // The elements of the skin by id, taken once for many of the questions
    // below while the skin does not change.
    using IdOwners = QHash<QString, QList<SkinElementSPtr>>;
    IdOwners idOwners() const;
    // The same question for an element placed in the tree after `owners`
    // was taken: against those elements and the element's own subtree.
    bool isElementIdUnique(const SkinElementSPtr &element, const IdOwners &owners) const;
    // The target of an action whose type addresses an element; empty otherwise.
    static QString actionTargetId(const SkinElementAction *action);
    bool isActionTargetValid(const SkinElementAction *action) const;
    // No entry in any of the three maps.
    bool hasWarnings() const;

    // The warning texts of the skin vocabulary (empty for unknown codes).
    static QString elementWarningText(int code);
    static QString variableWarningText(int code);

    // No element twice, in the order they were added.
    QList<SkinElementSPtr> selectedElements;
    Bounds contentBounds;
    bool aspectRatioLocked = false;
    // Codes in the order found, none twice.
    QMap<SkinElementSPtr, QList<int>> elementWarnings;
    // Logic properties of the blocks whose conditions name missing variables.
    QMap<SkinElementSPtr, QList<int>> logicBlockWarnings;
    QMap<SkinVariable *, QList<int>> variableWarnings;
    SkinElementSPtr highlightedElement;
    SkinSound *selectedSound = nullptr;
    // True exactly when an opened container is set and it is not the root.
    bool containerOpened = false;
    bool showOffCanvas = false;

signals:
    void changed();
    void variableSelected(SkinVariable *var);
    void activeElementStateChanged();

public slots:
    void selectVariable(SkinVariable *v);

private:
    bool isActionTargetValid(const SkinElementAction *action, const SkinIdIndex &ids) const;
    // Forgets the focus fields that name elements or sounds no longer in
    // the skin.
    void dropStaleState();

    SkinElementSPtr m_activeElement;
    SkinElementSPtr m_openedContainer;
    // Recomputes the bounds and emits.
    void emitRefresh();
    // Element and variable warnings, then noted as current.
    void updateWarnings();

    int m_refreshHolds = 0;
    bool m_refreshDue = false;
    bool m_warningsDue = false;
    bool m_warningsCurrent = false;
};

using SkinModel2SPtr = QSharedPointer<SkinModel2>;
