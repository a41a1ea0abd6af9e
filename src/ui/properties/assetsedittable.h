#pragma once
// AssetsEditTable: the extra files and folders an HTML5 output copies into
// its output folder. Unlike the other output tables it keeps its own list;
// the HTML5 output panel reads it with assets() after signalAssetsChanged()
// and stores it through its ordinary output edit.

#include "fhedittable.h"
#include "hlvpanoramaproject.h"

#include <QPointer>
#include <QStringList>
#include <QWeakPointer>

class QAction;

class AssetsEditTable : public FhEditTable
{
    Q_OBJECT
public:
    AssetsEditTable(QSharedPointer<HlvPanoramaProject> project, QWidget *parent);

    QStringList assets() const { return m_assets; }
    void setAssets(const QStringList &assets);

signals:
    void signalAssetsChanged();

private slots:
    void chooseFilesOrFolder();

protected:
    QString cellText(int row, int column) override;
    void activateRow(int row) override;
    void deleteRow(int row) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QString relativeToProject(const QString &path) const;

    QWeakPointer<HlvPanoramaProject> m_project;
    QStringList m_assets;
    QPointer<QAction> m_addFiles;
    QPointer<QAction> m_addFolder;
};
