#pragma once
// Which sections of the property panel are open: solo mode, where one
// section is open at a time, opening or closing all shown ones, stepping
// to the previous or next, and showing "Actions" or "Modifiers" alone and
// then the sections open before again.

#include <QList>
#include <QObject>

class FhCollapseHeader;
class QWidget;

class SkinPropertiesHeaders : public QObject
{
    Q_OBJECT
public:
    // The headers, in display order, that take part; `panel` holds them.
    SkinPropertiesHeaders(QWidget *panel, const QList<FhCollapseHeader *> &headers);

    bool soloMode() const { return m_solo; }
    // Solo mode from the window: turning it on keeps only the first open section.
    void setSoloMode(bool v);
    // Solo mode from a header's own button.
    void takeSoloMode(bool v);
    // In solo mode a section opened by the user closes the others.
    void headerToggled(FhCollapseHeader *source, bool open);
    void open(FhCollapseHeader *header);
    void toggleAllOpen(bool open);
    void showPrevNext(bool next);
    // Shows `target` alone; again, the sections open before.
    void showOnly(FhCollapseHeader *target);

signals:
    void soloModeChanged(bool solo);

private:
    QWidget *m_panel = nullptr;
    QList<FhCollapseHeader *> m_headers;
    bool m_solo = false;
    // The positions among the shown headers of those open before showOnly().
    QList<int> m_rememberedOpen;
};
