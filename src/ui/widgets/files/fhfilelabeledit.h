#pragma once
// FhFileLabelEdit: the file label with the Open... button, a context menu
// (Clear, Edit, Show in Explorer), double-click editing, file dialogs and
// drops (see fhfilelabel.h for the stored path rules).

#include "fhfilelabel.h"
#include <QLabel>
#include <QStringList>

class QDragEnterEvent;
class QPushButton;

class FhFileLabelEdit : public FhFileLabel
{
    Q_OBJECT
public:
    FhFileLabelEdit(const QString &text = QString(), QWidget *parent = nullptr, Qt::WindowFlags flags = {},
                    bool clickable = false);
    ~FhFileLabelEdit() override;

    void setFile(const QString &path);
    virtual void setDisplayText(const QString &text);
    QString absoluteFileName() const;

    QString basePath;
    QString dialogCaption;
    QString fileFilter;
    QPushButton *openButton = nullptr;
    bool directoryMode = false;
    bool existingFileOnly = true;
    bool clearAllowed = true;
    bool editAllowed = true;
    bool absolutePaths = false;

signals:
    void editingFinished();
    void fileDropped();

public slots:
    void clearFile();
    void editFile();
    void openInFinder();
    void clear();
    void openFileDialog();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void resetMinimumSize();
    // Set while the label holds a typed text and no file.
    bool m_textOnly = false;
};
