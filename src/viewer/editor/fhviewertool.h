#pragma once
// FhViewerTool: one tool of the editor view's palette. The view owns one of
// each in a table indexed by the tool's number (PanoViewerTool, which toolbar
// actions and the stored tool visibility go by) and asks the current one for
// what differs between tools: its palette icon and label, the element kinds
// its palette entry shows, what a double click on the panorama makes, what a
// dropped image or video becomes and where the active element's preview
// comes from; the tool of an element's kind says what pressing and dragging
// the element does.

#include <QChar>
#include <QString>

class FhPanoramaElement;
class FhPanoramaViewer;
struct FhViewerDrag;
class QMouseEvent;
enum PanoViewerTool : int;

class FhViewerTool
{
public:
    // What a file dropped on the view becomes while the tool is current.
    enum class FileDrop {
        Nodes,            // handed to the window, which adds them as nodes
        NodesIfPanoramic, // nodes when 2:1 or of unknown size, else a hotspot
        Hotspot,          // a link or hotspot where it was dropped
        PinnedMedia,      // a pinned element showing the file
        Nothing,
    };
    // Where the preview of the active element's file comes from.
    enum class Poster { None, Image, VideoFrame };

    // The view's public face and the element drag a press of this tool
    // starts.
    FhViewerTool(FhPanoramaViewer &viewer, FhViewerDrag &drag);
    virtual ~FhViewerTool();
    FhViewerTool(const FhViewerTool &) = delete;
    FhViewerTool &operator=(const FhViewerTool &) = delete;

    virtual PanoViewerTool id() const = 0;
    virtual QString iconResource() const = 0;
    // The key letter shown in the palette's tooltip.
    virtual QChar letter() const = 0;
    // The palette tooltip, translated; "%1" stands for the letter.
    virtual QString label() const = 0;
    // Whether the palette offers to show the tool's elements in other tools.
    virtual bool hasVisibilityToggle() const { return true; }
    // Choosing the tool brings back a projection that elements can be
    // edited in.
    virtual bool needsEditableProjection() const { return true; }
    // Offered on flat panoramas too.
    virtual bool worksOnFlatPanoramas() const { return false; }
    // The tool makes and edits elements of this kind (PanoramaElementKind).
    virtual bool ownsKind(int elementKind) const;
    // A double click on the panorama away from any element, pointing at pan
    // and tilt (one turn's angle on spherical panoramas). True when the view
    // should take the double click as navigation as well.
    virtual bool doubleClick(QMouseEvent *event, double pan, double tilt) = 0;
    virtual FileDrop imageDrop() const { return FileDrop::Nodes; }
    virtual FileDrop videoDrop() const { return FileDrop::NodesIfPanoramic; }
    virtual Poster poster() const { return Poster::None; }

    // Editing the tool's elements with the mouse. Every tool shows and takes
    // the elements it has shown, so the view asks the tool of an element's
    // kind, whatever tool is current, and a drag goes on with the tool of the
    // active element. The drag's state is the view's (its edit mode and the
    // copy taken at the press).
    // A press on one element of the tool's kind; false when it missed.
    virtual bool pressOn(FhPanoramaElement *element, QMouseEvent *event);
    // A press on the handles of the active element (corners, edges, the
    // rotation ring); false when it missed them.
    virtual bool pressHandles(FhPanoramaElement *active, QMouseEvent *event);
    // The pointer moved during a drag; false when the drag is not one of the
    // tool's or the element not of its kind.
    virtual bool drag(FhPanoramaElement *active, QMouseEvent *event);
    // The drag ended: asks for the undo step of what it changed.
    virtual void release(FhPanoramaElement *active);

protected:
    // With shift held a drag keeps to the larger of its two components.
    static void keepDominantAxis(bool shift, float &dp, float &dt);
    // Hands a new element of the current node to the controller, as one
    // undo step, and makes it the active one.
    void create(FhPanoramaElement *element, const QString &undoText);

    FhPanoramaViewer &m_viewer;
    FhViewerDrag &m_drag;
};
