#pragma once
// Header bar of a collapsible panel section: a triangle, a title and a solo
// button. A click opens or closes the section; the solo button or Alt+click
// asks the panel to show this section alone; Ctrl+click asks it to open or
// close all sections. The panel implements both wishes and sets the state.
// Space or Enter stands for the click, with the same modifiers.

#include <QFrame>
#include <QPixmap>
#include <QPointer>

class FhCollapseHeader : public QFrame
{
    Q_OBJECT
public:
    FhCollapseHeader(const QString &title, QWidget *contentWidget, QWidget *parent = nullptr);
    ~FhCollapseHeader() override;

    // Marks the section open or closed; with showContent false an opened
    // section keeps its body hidden. Emits nothing.
    void setExpanded(bool open, bool showContent = true);
    bool isExpanded() const { return expanded; }
    bool isSoloMode() const { return soloMode; }
    QString title() const { return m_title; }
    void setVisible(bool visible) override;
    // The solo button's area in widget coordinates.
    QRect soloZone() const;

signals:
    void toggled(bool expanded);
    void toggleSoloMode(bool solo);
    void toggleAllOpen(bool open);

public slots:
    void setSoloMode(bool solo);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void applyShadow();
    // A click on the title (or in the solo zone), or its key.
    void activate(Qt::KeyboardModifiers mods, bool soloZone);
    bool inSoloZone(const QPoint &pos) const;

    QString m_title;
    QPointer<QWidget> contentWidget;
    bool m_rightToLeft;
    bool expanded = true;
    bool soloMode = false;
    bool hovered = false;
    QPixmap m_closed;
    QPixmap m_open;
    QPixmap m_solo;
};
