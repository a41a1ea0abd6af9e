#pragma once
// One entry of the components toolbox's category list: its title, renamed in
// place by double-click; its list owns it.

#include <QWidget>

class QLabel;
class QLineEdit;

class CategoryWidget : public QWidget
{
    Q_OBJECT
public:
    CategoryWidget(const QString &name, bool builtIn, QWidget *parent);
    QString name() const { return m_name; }
    bool isBuiltIn() const { return m_builtIn; }
    void setName(const QString &name);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Hides the name and shows the line edit, empty when asked, focused.
    void startRenaming(bool empty);
    bool isRenaming() const;
    QLabel *nameLabel() const { return m_label; }
    QLineEdit *lineEdit() const { return m_edit; }

signals:
    void categoryClicked(QString name, bool ctrl, bool shift);
    void categoryRenamed(QString oldName, QString newName);
    void widgetMoved(QString filePath, QString category);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void categoryEdited();
    void showContextMenu(QPoint pos);
    void showFolder();

private:
    QString m_name;
    bool m_builtIn;
    bool m_selected = false;
    QLabel *m_icon;
    QLabel *m_label;
    QLineEdit *m_edit;
};
