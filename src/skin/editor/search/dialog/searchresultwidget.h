#pragma once
// One group of the search window's list: a header with the owner's icon and
// name (an element's id or a variable's name), then one line per hit with
// its check box for the replace. A press selects the owner, a double click
// closes the window. The group shows its hits but does not own them.

#include "searchresult.h"
#include "skinmodel2.h"

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QWeakPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class SkinVariable;

class SearchResultWidget : public QWidget
{
    Q_OBJECT
public:
    SearchResultWidget(QSharedPointer<SkinModel2> document, SkinElementSPtr element, SkinVariable *variable,
                       QList<SearchResult *> results, QWidget *parent = nullptr);

    void setReplaceMode(bool on);
    bool replaceMode() const { return m_replaceMode; }
    // Forgets the hits before they are deleted (the group itself goes later).
    void detach();

    SkinElementSPtr element() const { return m_element; }
    SkinVariable *variable() const { return m_variable; }
    QString title() const;
    // The check boxes and hit labels, one per hit in list order.
    QList<QCheckBox *> checkBoxes() const { return m_boxes; }
    QList<QLabel *> lineLabels() const { return m_lines; }

    // Where element icons come from; the editor window hands in its tree's
    // type icons. Without a source a plain badge of the kind is drawn.
    using IconSource = std::function<QPixmap(const SkinElementSPtr &, int)>;
    static void setElementIconSource(IconSource source);

signals:
    void resultClicked(SkinElementSPtr el);
    void resultClicked(SkinVariable *var);
    void resultDoubleClicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private slots:
    void toggleReplace();

private:
    QPixmap elementIcon(int size) const;

    QWeakPointer<SkinModel2> m_document;
    SkinElementSPtr m_element;
    SkinVariable *m_variable = nullptr;
    QList<SearchResult *> m_results;
    bool m_replaceMode = false;
    QMap<QCheckBox *, SearchResult *> m_boxResults;
    QList<QCheckBox *> m_boxes;
    QList<QLabel *> m_lines;
    QLabel *m_title = nullptr;
};
