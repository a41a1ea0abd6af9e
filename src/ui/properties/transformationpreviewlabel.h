#pragma once
// TransformationPreviewLabel: the image label of a transformation output's
// preview. It renders nothing: the owning panel renders the preview at the
// size the label asks for and sets it as the pixmap. The label offers three
// preview sizes (kept in "remap/previewsize") and asks its panel to detach it
// into a window of its own or to take it back.

#include <QLabel>
#include <QPointer>

class TransformationPreviewLabel : public QLabel
{
    Q_OBJECT
public:
    static constexpr int SmallSize = 150;
    static constexpr int MediumSize = 300;
    static constexpr int LargeSize = 450;

    explicit TransformationPreviewLabel(QWidget *parent);

    void setPreviewSize(int size);
    int previewSize() const { return m_previewSize; }
    bool stayOnTop() const { return m_stayOnTop; }

    // Set by the owning panel while the label sits in its preview window.
    bool detached = false;
    QPointer<QWidget> window;

signals:
    void signalSizeChanged();
    void signalDetach();

private slots:
    void emitMinSize();
    void emitMedSize();
    void emitMaxSize();
    void emitDetach();
    void setStayOnTop();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool m_stayOnTop = false;
    int m_previewSize = MediumSize;
};
