#pragma once
// FhCustomPropLabel: the label of one custom property row, with the menu that
// deletes the property or edits its description or default value.

#include <QSharedPointer>
#include <QWeakPointer>
#include <QWidget>

class HlvConfigPanoramaCustomProperty;
class HlvPanoramaProject;
class QLabel;

class FhCustomPropLabel : public QWidget
{
    Q_OBJECT
public:
    FhCustomPropLabel(const QSharedPointer<HlvPanoramaProject> &project, const QString &varName);

    QString varName() const { return m_varName; }
    QString text() const;

signals:
    void descriptionEdited(QString varName, QString newDescription, QString defaultValue);
    void defaultValueEdited(QString varName, QString description, QString newDefaultValue);
    void propDeleted(QString varName);

private slots:
    void showContextMenu(QPoint pos);

private:
    void editDefaultValue(HlvConfigPanoramaCustomProperty *definition);

    QWeakPointer<HlvPanoramaProject> m_project;
    QLabel *m_label = nullptr;
    QString m_varName;
};
