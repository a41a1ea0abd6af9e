/*
 * Searches a skin's elements and variables, or collects their warnings, and lists the hits in rows
 * that can be clicked, unticked and replaced. Changes of the search row or of the document lead to
 * updateSearch, which limits how often it runs, clears the old list, lets the engine collect hits
 * per element and variable, and adds a row for each group found. The two result maps own the hits
 * while the rows merely refer to them, so rows must be detached before hits are freed. Boxes the
 * user cleared are remembered across rebuilds of the same search. During a replacement rebuilding
 * is held back, since the running commands work on those maps.
 */
#include "dlgskinsearch.h"

#include "fhskincontroller.h"
#include "fhskinreplace.h"
#include "searchresultwidget.h"
#include "skinsearchclocktimer.h"
#include "skinsearchhost.h"
#include "skinsearchresources.h"
#include "skinsearchtimer.h"
#include "skinvariable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QQueue>
#include <QScrollArea>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

namespace {

// Shortest time between two runs of the search when the dialog makes its own timer.
constexpr int ThrottleMs = 500;

// The group a key (an element or a variable) held before is freed, once no
// row shows it, and the new one takes its place.
template<class Key>
void replaceGroup(QMap<Key, QList<SearchResult *>> &groups, const Key &key, const QList<SearchResult *> &results,
                  const QList<SearchResultWidget *> &rows, Key (SearchResultWidget::*owner)() const)
{
    // Rows that still show the old group are detached first, because they would otherwise point at
    // freed hits. The getter is passed as a member pointer, so one template serves both elements
    // and variables.
    if (const auto old = groups.constFind(key); old != groups.cend()) {
        for (SearchResultWidget *row : rows) {
            if ((row->*owner)() == key)
                row->detach();
        }
        qDeleteAll(old.value());
    }
    groups.insert(key, results);
}

} // namespace

// Builds the dialog around a document it refers to weakly, so later methods must first check that
// it still exists. A caller may pass its own timer; with null a clock timer of ThrottleMs is made.
DlgSkinSearch::DlgSkinSearch(QSharedPointer<SkinModel2> document, QWidget *parent,
                             QSharedPointer<FhSkinController> controller, SkinSearchTimer *timer)
    : QDialog(parent)
    , m_document(document)
    , m_controller(controller)
    , m_engine(new FhSkinSearch(document))
    , m_timer(timer ? timer : new SkinSearchClockTimer(ThrottleMs))
{
    initSkinSearchResources();
    // Takes ownership of the timer, including one passed in by the caller.
    m_timer->setParent(this);

    setWindowTitle(tr("Search Skin"));
    setWindowIcon(QIcon(QStringLiteral(":/images/actions/search.png")));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setMinimumWidth(500);
    setMinimumHeight(400);

    auto *layout = new QVBoxLayout(this);

    m_searchRow = new QWidget(this);
    auto *searchLayout = new QHBoxLayout(m_searchRow);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    m_category = new QComboBox(m_searchRow);
    m_category->setObjectName(QStringLiteral("category"));
    // The category value is kept as item data and found again with findData, so the order in the
    // box does not depend on the enum's numbers. QT_TR_NOOP only marks the texts; tr translates
    // them when they are added.
    const struct {
        const char *text;
        int value;
    } categories[] = {
        {QT_TR_NOOP("Everywhere"), FhSkinSearch::Everywhere}, {QT_TR_NOOP("IDs"), FhSkinSearch::Ids},
        {QT_TR_NOOP("Elements"), FhSkinSearch::Elements},     {QT_TR_NOOP("Variables"), FhSkinSearch::Variables},
        {QT_TR_NOOP("Action Targets"), FhSkinSearch::ActionTargets},
        {QT_TR_NOOP("Values"), FhSkinSearch::Values},         {QT_TR_NOOP("Tags"), FhSkinSearch::Tags},
        {QT_TR_NOOP("Notes"), FhSkinSearch::Notes},
    };
    for (const auto &c : categories)
        m_category->addItem(tr(c.text), c.value);
    searchLayout->addWidget(m_category);
    m_searchField = new QLineEdit(m_searchRow);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(tr("Search"));
    searchLayout->addWidget(m_searchField, 2);
    m_toggle = new QToolButton(m_searchRow);
    m_toggle->setObjectName(QStringLiteral("replaceToggle"));
    m_toggle->setToolTip(tr("Replace"));
    m_toggle->setAutoRaise(true);
    m_toggle->setIconSize(QSize(14, 14));
    searchLayout->addWidget(m_toggle);
    m_exact = new QCheckBox(tr("Exact Match"), m_searchRow);
    searchLayout->addWidget(m_exact);
    layout->addWidget(m_searchRow);

    // One image serves both states: a quarter turn gives the expand icon, and a further half turn
    // the collapse icon.
    const QImage arrow(QStringLiteral(":/images/arrow_right_white.png"));
    const QImage expand = arrow.transformed(QTransform().rotate(90), Qt::SmoothTransformation)
                              .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage collapse = expand.transformed(QTransform().rotate(180), Qt::SmoothTransformation)
                                .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_expandIcon = QIcon(QPixmap::fromImage(expand));
    m_collapseIcon = QIcon(QPixmap::fromImage(collapse));
    m_toggle->setIcon(m_expandIcon);

    m_replaceRow = new QWidget(this);
    auto *replaceLayout = new QHBoxLayout(m_replaceRow);
    replaceLayout->setContentsMargins(0, 0, 0, 0);
    // Lines the replace field up under the search field.
    replaceLayout->addSpacing(m_category->sizeHint().width() + searchLayout->spacing());
    m_replaceField = new QLineEdit(m_replaceRow);
    m_replaceField->setObjectName(QStringLiteral("replaceField"));
    replaceLayout->addWidget(m_replaceField);
    m_replaceButton = new QPushButton(tr("Replace"), m_replaceRow);
    // In a QDialog, Enter triggers an auto-default button. Turning that off keeps Enter in a text
    // field from starting a replacement; the Close button gets the same treatment below.
    m_replaceButton->setAutoDefault(false);
    m_replaceButton->setDefault(false);
    replaceLayout->addWidget(m_replaceButton);
    m_replaceRow->setVisible(false);
    layout->addWidget(m_replaceRow);

    m_scroll = new QScrollArea(this);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    auto *content = new QWidget(m_scroll);
    content->setContentsMargins(0, 0, 0, 0);
    m_resultLayout = new QVBoxLayout(content);
    m_resultLayout->setContentsMargins(0, 0, 0, 0);
    m_resultLayout->setSpacing(0);
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll);

    layout->addSpacing(5);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    auto *close = new QPushButton(tr("Close"), this);
    close->setAutoDefault(false);
    close->setDefault(false);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(m_category, &QComboBox::currentIndexChanged, this, [this] { updateSearch(); });
    connect(m_searchField, &QLineEdit::textChanged, this, [this] { updateSearch(); });
    connect(m_exact, &QCheckBox::stateChanged, this, [this] { updateSearch(); });
    connect(m_toggle, &QToolButton::clicked, this, &DlgSkinSearch::toggleReplaceMode);
    connect(m_replaceButton, &QPushButton::clicked, this, &DlgSkinSearch::replace);
    connect(close, &QPushButton::pressed, this, &DlgSkinSearch::reject);
    connect(m_timer, &SkinSearchTimer::timeout, this, &DlgSkinSearch::searchTimerTimeout);
    // Any change of the document asks for a new search, so the list follows edits made elsewhere
    // while the dialog is open.
    if (document)
        connect(document.data(), &SkinModel2::changed, this, &DlgSkinSearch::updateSearch);

    collectElements();
    m_searchField->setFocus();
}

// The row widgets are children and outlive this body, as QObject deletes them later. They are
// therefore detached before the hits they refer to are freed.
DlgSkinSearch::~DlgSkinSearch()
{
    for (SearchResultWidget *row : std::as_const(m_rows))
        row->detach();
    for (const QList<SearchResult *> &list : std::as_const(m_elementResults))
        qDeleteAll(list);
    for (const QList<SearchResult *> &list : std::as_const(m_variableResults))
        qDeleteAll(list);
}

// ---- the search row and modes ---------------------------------------------------------

void DlgSkinSearch::resetSearchRow()
{
    {
        // The blockers keep these changes from starting a search through the signals connected in
        // the constructor. The results are left alone here, so callers clear them beforehand.
        const QSignalBlocker category(m_category);
        const QSignalBlocker field(m_searchField);
        const QSignalBlocker exact(m_exact);
        m_category->setCurrentIndex(m_category->findData(int(FhSkinSearch::Everywhere)));
        m_searchField->clear();
        m_searchField->setFocus();
        m_exact->setChecked(false);
    }
    collectElements();
    m_replaceField->clear();
    if (m_replaceMode)
        toggleReplaceMode();
    // Must come after any clearResults call, because that call puts the cleared boxes of the old
    // list back into this set.
    m_cleared.clear();
}

void DlgSkinSearch::resetSearch()
{
    clearResults();
    resetSearchRow();
}

// Runs a search set from outside. It leaves warnings mode first, as that resets the search row and
// would wipe values entered earlier.
void DlgSkinSearch::search(int category, QString text, bool exact)
{
    setWarningsMode(false);
    {
        // With signals blocked, the three changes lead to the single updateSearch at the end
        // instead of a request after each.
        const QSignalBlocker categoryBlocker(m_category);
        const QSignalBlocker field(m_searchField);
        const QSignalBlocker exactBlocker(m_exact);
        m_category->setCurrentIndex(m_category->findData(category));
        m_searchField->setText(text);
        m_exact->setChecked(exact);
    }
    collectElements();
    m_replaceField->clear();
    if (m_replaceMode)
        toggleReplaceMode();
    updateSearch();
}

// Switches between search and warnings and starts with an empty list and a reset row either way.
// Without a document nothing changes, not even the mode.
void DlgSkinSearch::setWarningsMode(bool on)
{
    if (!m_document.toStrongRef())
        return;
    m_warningsMode = on;
    // This order matters: clearResults remembers unticked boxes, and resetSearchRow then forgets
    // them, so the new mode starts fresh.
    clearResults();
    resetSearchRow();
    if (on) {
        setWindowTitle(tr("Skin Warnings"));
        m_searchRow->setVisible(false);
        // Called directly, not through updateSearch, so the warnings appear at once even while the
        // timer is running.
        updateWarnings();
    } else {
        setWindowTitle(tr("Search Skin"));
        m_searchRow->setVisible(true);
    }
}

// Toggles only when the state differs, so repeated calls with the same value are harmless; the
// focus moves to the replace field even if the mode was already on.
void DlgSkinSearch::setReplaceMode(bool on)
{
    if (on != m_replaceMode)
        toggleReplaceMode();
    if (on)
        m_replaceField->setFocus();
}

void DlgSkinSearch::toggleReplaceMode()
{
    m_replaceMode = !m_replaceMode;
    m_replaceRow->setVisible(m_replaceMode);
    if (m_replaceMode)
        m_replaceField->setFocus();
    // Existing rows are switched here, while rows made later take the mode over in addRow.
    for (SearchResultWidget *row : std::as_const(m_rows))
        row->setReplaceMode(m_replaceMode);
    m_toggle->setIcon(m_replaceMode ? m_collapseIcon : m_expandIcon);
}

// ---- building the list ----------------------------------------------------------------

void DlgSkinSearch::collectElements()
{
    // Rebuilds the list breadth first and leaves the root itself out. A root with children A and
    // B, where A holds A1, gives A, B, A1, which is also the order of the rows.
    m_elements.clear();
    const QSharedPointer<SkinModel2> document = m_document.toStrongRef();
    if (!document || !document->root)
        return;
    QQueue<SkinElementSPtr> queue;
    queue.enqueue(document->root);
    while (!queue.isEmpty()) {
        const SkinElementSPtr element = queue.dequeue();
        if (element != document->root)
            m_elements.append(element);
        for (const SkinElementSPtr &child : element->children) {
            if (child)
                queue.enqueue(child);
        }
    }
}

// Identifies a hit across rebuilds by where it was found, not by its text, so a new result object
// for the same place gets the same key. Hits that agree in all seven parts share one remembered
// state.
QString DlgSkinSearch::hitKey(const SearchResult &result)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(quintptr(result.element.data()))
        .arg(quintptr(result.variable))
        .arg(result.kind)
        .arg(result.actionIndex)
        .arg(quintptr(result.logicBlock.data()))
        .arg(result.trigger)
        .arg(result.tag);
}

// Empties the list and frees the hits. The order is fixed: remember the boxes, detach the rows,
// remove the widgets, then delete the hits, since the first two steps still need them.
void DlgSkinSearch::clearResults()
{
    // Remember which boxes the user cleared, so a rebuilt list keeps them.
    auto remember = [this](const QList<SearchResult *> &list) {
        // A box ticked again is taken out of the set, so the latest choice counts. Keys of hits
        // not in the current list are left as they are.
        for (const SearchResult *r : list) {
            if (r->replaceChecked)
                m_cleared.remove(hitKey(*r));
            else
                m_cleared.insert(hitKey(*r));
        }
    };
    for (const QList<SearchResult *> &list : std::as_const(m_elementResults))
        remember(list);
    for (const QList<SearchResult *> &list : std::as_const(m_variableResults))
        remember(list);

    for (SearchResultWidget *row : std::as_const(m_rows))
        row->detach();
    while (QLayoutItem *item = m_resultLayout->takeAt(0)) {
        // Later: a rebuild can start inside a group's own mouse handler.
        if (QWidget *widget = item->widget()) {
            // Hidden at once because deleteLater leaves the widget alive until control returns to
            // the event loop, and it would stay visible beside the new rows.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_rows.clear();
    for (const QList<SearchResult *> &list : std::as_const(m_elementResults))
        qDeleteAll(list);
    for (const QList<SearchResult *> &list : std::as_const(m_variableResults))
        qDeleteAll(list);
    m_elementResults.clear();
    m_variableResults.clear();
}

void DlgSkinSearch::addCentredLabel(const QString &text)
{
    auto *label = new QLabel(text, m_resultLayout->parentWidget());
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(30);
    m_resultLayout->addWidget(label);
}

// Entry point for every rebuild request. The first request runs at once and starts the timer;
// later ones are only noted until it times out. With 500 ms, requests at 0, 100 and 300 ms give
// one run at 0 and one at about 500 that uses the latest input.
void DlgSkinSearch::updateSearch()
{
    const QSharedPointer<SkinModel2> document = m_document.toStrongRef();
    if (!document)
        return;
    if (m_timer->isActive() || m_holdRebuild) {
        m_searchPending = true;
        return;
    }
    m_timer->start();
    // This run covers every request made so far.
    m_searchPending = false;
    // Clearing comes before the checks below, so an emptied search field also empties the list.
    clearResults();
    if (m_warningsMode) {
        updateWarnings();
        return;
    }
    collectElements();
    m_engine->searchText = m_searchField->text();
    m_engine->category = m_category->currentData().toInt();
    m_engine->exactMatch = m_exact->isChecked();

    // A new search starts with every hit checked.
    const QString thisSearch = QStringLiteral("%1|%2|%3")
                                   .arg(m_engine->category)
                                   .arg(m_engine->exactMatch)
                                   .arg(m_engine->searchText);
    // Rebuilding the same search, for instance after a document change, keeps the cleared boxes; a
    // different category, match mode or text drops them.
    if (thisSearch != m_lastSearch)
        m_cleared.clear();
    m_lastSearch = thisSearch;

    const QString &text = m_engine->searchText;
    // A single letter is searched only with exact match on. Returning here leaves the list blank,
    // without the "No results" label.
    if (text.isEmpty() || (text.size() == 1 && !m_engine->exactMatch))
        return;

    const int category = m_engine->category;
    // Decides whether a kind of search applies: with Everywhere all of them run, with Ids only
    // searchElementId does.
    auto runs = [category](int own) { return category == FhSkinSearch::Everywhere || category == own; };
    // Stays true until the first row is added, so it serves both to leave out the line above the
    // first row and to detect an empty result afterwards.
    bool firstResult = true;
    for (const SkinElementSPtr &element : std::as_const(m_elements)) {
        QList<SearchResult *> results;
        if (runs(FhSkinSearch::Ids))
            m_engine->searchElementId(element, results);
        if (runs(FhSkinSearch::Notes))
            m_engine->searchNotes(element, results);
        if (runs(FhSkinSearch::ActionTargets))
            m_engine->searchActionTargets(element, results);
        if (runs(FhSkinSearch::Elements))
            m_engine->findElementIdUsage(element, results);
        if (runs(FhSkinSearch::Variables))
            m_engine->findVariableUsage(element, results);
        if (runs(FhSkinSearch::Values))
            m_engine->searchValues(element, results);
        if (runs(FhSkinSearch::Tags))
            m_engine->searchTags(element, results);
        firstResult = addResultWidget(results, element, firstResult);
    }
    // Variables have names and values of interest to these two categories, or to Everywhere, so
    // the other categories skip this loop.
    if (runs(FhSkinSearch::Variables) || runs(FhSkinSearch::Values)) {
        for (SkinVariable *variable : std::as_const(document->variables)) {
            QList<SearchResult *> results;
            m_engine->searchVariable(variable, results);
            firstResult = addResultWidget(results, variable, firstResult);
        }
    }
    if (firstResult)
        addCentredLabel(tr("No results"));
    m_resultLayout->addStretch();
}

// Runs the request that was put off while the timer was active, if there was one. The timer must
// be inactive by now, or updateSearch would merely note the request again.
void DlgSkinSearch::searchTimerTimeout()
{
    if (!m_searchPending)
        return;
    m_searchPending = false;
    updateSearch();
}

// Lists warnings in place of hits. It does not clear the list itself, so both callers call
// clearResults first.
void DlgSkinSearch::updateWarnings()
{
    const QSharedPointer<SkinModel2> document = m_document.toStrongRef();
    if (!document)
        return;
    collectElements();
    bool firstResult = true;
    // Going through the collected elements rather than the warnings map gives rows in tree order
    // and leaves out elements that are no longer in the tree.
    for (const SkinElementSPtr &element : std::as_const(m_elements)) {
        const auto found = document->elementWarnings.constFind(element);
        if (found == document->elementWarnings.cend())
            continue;
        QList<SearchResult *> results;
        for (int code : found.value())
            results.append(new SearchResult(element, SkinModel2::elementWarningText(code), SearchResult::Warning));
        firstResult = addResultWidget(results, element, firstResult);
    }
    for (auto it = document->variableWarnings.cbegin(); it != document->variableWarnings.cend(); ++it) {
        QList<SearchResult *> results;
        for (int code : it.value())
            results.append(new SearchResult(it.key(), SkinModel2::variableWarningText(code), SearchResult::Warning));
        firstResult = addResultWidget(results, it.key(), firstResult);
    }
    if (firstResult)
        addCentredLabel(tr("No warnings"));
    m_resultLayout->addStretch();
}

// Hands the hits over to the result map and shows them in a row; an empty list adds nothing and
// leaves the flag as it was. The flag comes in by value, is cleared by addRow through a reference,
// and goes back to the caller as the return value.
bool DlgSkinSearch::addResultWidget(QList<SearchResult *> &results, SkinElementSPtr el, bool firstResult)
{
    if (results.isEmpty())
        return firstResult;
    replaceGroup(m_elementResults, el, results, m_rows, &SearchResultWidget::element);
    SearchResultWidget *row = addRow(results, el, nullptr, firstResult);
    connect(row, qOverload<SkinElementSPtr>(&SearchResultWidget::resultClicked), this, &DlgSkinSearch::resultClicked);
    return firstResult;
}

bool DlgSkinSearch::addResultWidget(QList<SearchResult *> &results, SkinVariable *var, bool firstResult)
{
    if (results.isEmpty())
        return firstResult;
    replaceGroup(m_variableResults, var, results, m_rows, &SearchResultWidget::variable);
    SearchResultWidget *row = addRow(results, SkinElementSPtr(), var, firstResult);
    // A click on a variable goes straight to the document, whereas element clicks pass through
    // this dialog, which also reveals the element.
    if (const QSharedPointer<SkinModel2> document = m_document.toStrongRef())
        connect(row, qOverload<SkinVariable *>(&SearchResultWidget::resultClicked), document.data(),
                &SkinModel2::selectVariable);
    return firstResult;
}

SearchResultWidget *DlgSkinSearch::addRow(QList<SearchResult *> &results, SkinElementSPtr el, SkinVariable *var,
                                          bool &firstResult)
{
    // Restores the boxes cleared earlier, before the row is built from these hits.
    for (SearchResult *r : results) {
        if (m_cleared.contains(hitKey(*r)))
            r->replaceChecked = false;
    }
    drawDevider(firstResult);
    auto *row = new SearchResultWidget(m_document.toStrongRef(), std::move(el), var, results,
                                       m_resultLayout->parentWidget());
    row->setReplaceMode(m_replaceMode);
    connect(row, &SearchResultWidget::resultDoubleClicked, this, &DlgSkinSearch::resultDoubleClicked);
    m_resultLayout->addWidget(row);
    m_rows.append(row);
    return row;
}

// Draws a line above every row but the first, where it just clears the flag.
void DlgSkinSearch::drawDevider(bool &firstResult)
{
    if (firstResult) {
        firstResult = false;
        return;
    }
    auto *line = new QFrame(m_resultLayout->parentWidget());
    line->setFrameShape(QFrame::HLine);
    line->setLineWidth(1);
    line->setContentsMargins(0, 0, 0, 0);
    m_resultLayout->addWidget(line);
}

// ---- hits -------------------------------------------------------------------------------

void DlgSkinSearch::resultClicked(SkinElementSPtr el)
{
    const QSharedPointer<SkinModel2> document = m_document.toStrongRef();
    if (!document)
        return;
    // The old selection goes first, so that the clicked element does not join it.
    document->deselectAll();
    document->setActiveElement(el);
    document->addToSelection(el);
    // The cast gives null if there is no parent or it is not a search host; the selection then
    // changes without anything being scrolled into view.
    if (auto *host = dynamic_cast<SkinSearchHost *>(parentWidget())) {
        host->revealInTree();
        host->revealInCanvas();
    }
}

void DlgSkinSearch::resultDoubleClicked()
{
    close();
}

// Replaces the text in the listed hits through the controller. Nothing happens without hits, or
// once the controller or the document is gone.
void DlgSkinSearch::replace()
{
    if (m_elementResults.isEmpty() && m_variableResults.isEmpty())
        return;
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    const QSharedPointer<SkinModel2> document = m_document.toStrongRef();
    if (!controller || !document)
        return;
    const QString replacement = m_replaceField->text();
    // The hits and their maps must stay as they are while the commands'
    // change notifications arrive.
    m_holdRebuild = true;
    // Uses the text the hits were found with, not the current content of the search field, which
    // may be newer while a search is still waiting for the timer.
    FhSkinReplace(controller, document, m_engine->searchText, replacement)
        .run(tr("Replace Text"), m_elementResults, m_variableResults);
    m_holdRebuild = false;
    // Requests made during the run were only noted, so the list is rebuilt now, or at the next
    // timeout if the timer is still active.
    updateSearch();
}
