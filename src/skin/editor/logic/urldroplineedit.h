#pragma once
// A URL field of the skin property forms that takes dropped files. A plain child
// of its form.

#include <QLineEdit>
#include <QWidget>

// A dropped link becomes the text, reported through textEdited as typing is.
class UrlDropLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit UrlDropLineEdit(QWidget *parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
