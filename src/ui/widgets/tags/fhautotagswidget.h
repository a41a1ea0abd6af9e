/*
 * Declares the widget that holds one chip per automatic tag and reports what the user does with
 * the chips as signals.
 */
#pragma once
// FhAutoTagsWidget: the automatic tags of the tags panel (see fhtagswidget.h).

#include "fhtaglabel.h"
#include <QComboBox>
#include <QSharedPointer>
#include <QStringList>
#include <QWeakPointer>
#include <QWidget>
#include "fhtagscombobox.h"

class FhFlowLayout;
class HlvPanoramaProject;

class FhAutoTagsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FhAutoTagsWidget(QWidget *parent = nullptr);

    void setProject(const QSharedPointer<HlvPanoramaProject> &project);
    void setTags(const QStringList &tags);
    QStringList tags() const { return m_tags; }
    // The pointers stay owned by the widget and are valid until the next setTags() that changes
    // the list.
    const QList<FhTagLabel *> &chips() const { return m_chips; }

signals:
    // One signal for both directions: muted is false when the tag is unmuted.
    void tagMuted(QString tag, bool muted);
    void tagColorAssigned(QString tag, QString color);
    void tagSymbolAssigned(QString tag, QString symbol, QString color);
    void autoTagExported(QString tag, QString exportTitle);

public slots:
    void tagAdded(QString tag);
    void emitTagColorAssigned(QString tag, QString color);
    void emitTagSymbolAssigned(QString tag, QString symbol, QString color);
    void emitTagMuted(QString tag);
    void emitTagUnmuted(QString tag);
    void emitAutoTagExported(QString tag, QString exportTitle);

private:
    // Weak, so the widget does not keep the project alive.
    QWeakPointer<HlvPanoramaProject> m_project;
    QStringList m_tags;
    QList<FhTagLabel *> m_chips;
    FhFlowLayout *m_layout = nullptr;
};
