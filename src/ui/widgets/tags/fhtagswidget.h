#pragma once
// The widgets that edit a list of tags. They keep their own lists and report
// each change by signal; the owning panel turns the signals into project
// edits through the controller. They hold the project weakly.
//
// FhTagsWidget: a flow of tag chips followed by an editable combo box where
// tags are typed or picked. FhTagsCombobox: that combo box, which turns typed
// text into tags on separator keys and on losing focus. FhAutoTagsWidget: a
// flow of automatic-tag chips to mute, colour, mark and export.

#include "fhtaglabel.h"

#include <QComboBox>
#include <QSharedPointer>
#include <QStringList>
#include <QWeakPointer>
#include <QWidget>
#include "fhtagscombobox.h"
#include "fhautotagswidget.h"

class FhFlowLayout;
class HlvPanoramaProject;

class FhTagsWidget : public QWidget
{
    Q_OBJECT
public:
    FhTagsWidget(bool allowNewTags, bool hasContextMenu, bool draggable, bool invertible, QWidget *parent = nullptr);
    ~FhTagsWidget() override;

    void setProject(const QSharedPointer<HlvPanoramaProject> &project);
    QSharedPointer<HlvPanoramaProject> project() const { return m_project.toStrongRef(); }

    void setTags(const QStringList &tags);
    QStringList tags() const { return m_tags; }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    QString tagsText() const;
    void setAvailableTags(const QStringList &tags);

    bool sorted = false;

    FhTagsCombobox *comboBox() const { return m_combo; }
    const QList<FhTagLabel *> &chips() const { return m_chips; }
    FhFlowLayout *flowLayout() const { return m_layout; }

signals:
    void tagsChanged(QStringList tags);
    void tagRemovedFromProject(QString tag);
    void tagRenamed(QString oldName, QString newName);
    void tagColorAssigned(QString tag, QString color);
    void tagSymbolAssigned(QString tag, QString symbol, QString color);
    void dragInProgress(bool v);

public slots:
    void tagAdded(QString tag);
    void tagRemoved(QString tag);
    void emitTagRemovedFromProject(QString tag);
    void emitTagRenamed(QString oldName, QString newName);
    void emitTagColorAssigned(QString tag, QString color);
    void emitTagSymbolAssigned(QString tag, QString symbol, QString color);
    void emitDragInProgress(bool v);
    void tagSelected(QString tag);

protected slots:
    // Clicked chips report here; the filter bar turns them into conditions.
    virtual void tagInverted(FhTagLabel::TagType type, QString tag);

protected:
    // Adds the chip before the input container, which stays the last item.
    void insertChip(FhTagLabel *chip);
    // Removes a chip from the layout and the chip list and deletes it.
    void deleteChip(FhTagLabel *chip);
    void removeAllChips();

    QWidget *m_container = nullptr;
    QList<FhTagLabel *> m_chips;
    QStringList m_tags;

private:
    bool m_allowNewTags;
    bool m_hasContextMenu;
    bool m_draggable;
    bool m_invertible;
    bool m_readOnly = false;
    QWeakPointer<HlvPanoramaProject> m_project;
    FhTagsCombobox *m_combo = nullptr;
    FhFlowLayout *m_layout = nullptr;
};

// Fills the widget's combo box with the project's tags and floor-plan tags
// (and, when asked, its unmuted automatic tags) and drops chips of tags the
// project no longer has.
void fillTagItems(FhTagsWidget *widget, const QSharedPointer<HlvPanoramaProject> &project, bool withAutoTags);
