#pragma once
// FhFileLineEdit: the file-field rules (see fhfilelabel.h) on an editable
// line edit. Its value is its text, in native separators.

#include <QLineEdit>

class QPushButton;

class FhFileLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    FhFileLineEdit();
    ~FhFileLineEdit() override;

    void setFile(const QString &path);

    QString basePath;
    QString dialogCaption;
    QString fileFilter;
    QPushButton *openButton = nullptr;
    bool directoryMode = false;
    bool existingFileOnly = true;
    bool absolutePaths = false;

signals:
    void fileDropped();

public slots:
    void openFileDialog();
    void updateToolTip();
    void openInFinder();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The text with "/", prefixed with basePath when relative.
    QString resolvedText() const;
};
