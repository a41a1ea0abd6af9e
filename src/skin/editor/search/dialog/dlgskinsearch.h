#pragma once
// The skin editor's search window: every place of the open skin where a
// text occurs, grouped by element (in breadth-first tree order) and by
// variable; a click on a group selects it, a double click closes the
// window; in replace mode the checked hits are rewritten as one undo step.
// In warnings mode it lists the warnings the document has found instead.
// The list follows the document's changes, at most one run per throttle
// interval (500 ms): the first request of a burst runs at once, the rest
// are merged into one run when the timer fires.
//
// Ownership: the dialog keeps the document and the controller weakly, owns
// its search engine, its timer and every SearchResult it lists; the groups
// only point at them. Its parent is the editor window, which it asks to
// reveal elements (SkinSearchHost). GUI thread only.

#include "fhskinsearch.h"
#include "searchresult.h"
#include "skinmodel2.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSharedPointer>
#include <QWeakPointer>

#include <memory>

class FhSkinController;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class SearchResultWidget;
class SkinSearchTimer;
class SkinVariable;

class DlgSkinSearch : public QDialog
{
    Q_OBJECT
public:
    // Without `timer` the dialog throttles on a 500 ms clock timer; it takes
    // ownership of a timer handed in.
    DlgSkinSearch(QSharedPointer<SkinModel2> document, QWidget *parent, QSharedPointer<FhSkinController> controller,
                  SkinSearchTimer *timer = nullptr);
    ~DlgSkinSearch() override;

    // Back to "Everywhere", an empty search and no replace mode; no search runs.
    void resetSearch();
    // Sets up the search row and searches (through the throttle).
    void search(int category, QString text, bool exact);
    void setReplaceMode(bool on);
    void setWarningsMode(bool on);

    bool replaceMode() const { return m_replaceMode; }
    bool warningsMode() const { return m_warningsMode; }
    // The groups listed now, top to bottom.
    QList<SearchResultWidget *> resultWidgets() const { return m_rows; }
    const FhSkinSearch &engine() const { return *m_engine; }

private slots:
    void updateSearch();
    void updateWarnings();
    bool addResultWidget(QList<SearchResult *> &results, SkinElementSPtr el, bool firstResult);
    bool addResultWidget(QList<SearchResult *> &results, SkinVariable *var, bool firstResult);
    void drawDevider(bool &firstResult);
    void searchTimerTimeout();
    void resultClicked(SkinElementSPtr el);
    void resultDoubleClicked();
    void toggleReplaceMode();
    void replace();

private:
    void clearResults();
    void collectElements();
    // The search row back to its start, signals blocked, and replace mode off.
    void resetSearchRow();
    void addCentredLabel(const QString &text);
    // A row for the results below a divider; unticks the hits the user unticked before.
    SearchResultWidget *addRow(QList<SearchResult *> &results, SkinElementSPtr el, SkinVariable *var,
                               bool &firstResult);
    // What identifies a hit across rebuilds of one search.
    static QString hitKey(const SearchResult &result);

    QWeakPointer<SkinModel2> m_document;
    QWeakPointer<FhSkinController> m_controller;
    std::unique_ptr<FhSkinSearch> m_engine;

    QList<SkinElementSPtr> m_elements;
    QWidget *m_searchRow = nullptr;
    QComboBox *m_category = nullptr;
    QLineEdit *m_searchField = nullptr;
    QToolButton *m_toggle = nullptr;
    QCheckBox *m_exact = nullptr;
    QWidget *m_replaceRow = nullptr;
    QLineEdit *m_replaceField = nullptr;
    QPushButton *m_replaceButton = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_resultLayout = nullptr;
    QIcon m_expandIcon;
    QIcon m_collapseIcon;

    SkinSearchTimer *m_timer = nullptr;
    bool m_searchPending = false;
    // While a replace runs, change notifications only mark a search pending.
    bool m_holdRebuild = false;
    bool m_replaceMode = false;
    bool m_warningsMode = false;

    QList<SearchResultWidget *> m_rows;
    QMap<SkinElementSPtr, QList<SearchResult *>> m_elementResults;
    QMap<SkinVariable *, QList<SearchResult *>> m_variableResults;

    // Hits whose box the user cleared, kept while the same search is rebuilt
    // (a click on a hit or an edit rebuilds the list).
    QSet<QString> m_cleared;
    QString m_lastSearch;
};
