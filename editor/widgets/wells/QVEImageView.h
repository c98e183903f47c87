#pragma once

// The editor's image drop well: a rounded well that paints a theme background while
// empty and a checkered backdrop behind its image, and tells a weak delegate of drags
// and of the file dropped on it. It never reads a dropped file itself: the delegate
// checks the file and sets the image. Only a strict list of local file paths counts as
// a dropped file; image data without names can still fill an editable well.

#include <platform/appkit/weak.h>
#include <editor/widgets/wells/KitImageView.h>

#include <QColor>
#include <QList>
#include <QUrl>

#include <optional>

class QMimeData;
class QVEImageView;

class QVEImageViewDelegate {
public:
    virtual ~QVEImageViewDelegate() = default;
    // wasDropped: a drop (true) or a file chosen in the well's panel (false).
    virtual void didRecieveNewFileForImageView(QVEImageView* view, const QUrl& url, bool wasDropped) = 0;
    virtual void didDeleteImageForImageView(QVEImageView* view) = 0;
    virtual void imageViewDraggingEntered() = 0;
    virtual void imageViewDraggingExited() = 0;
    virtual void imageViewDraggingEnded() = 0;
};

class QVEImageView : public KitImageView {
    Q_OBJECT
public:
    // As the original toolkit numbers them.
    enum FrameStyle { FrameNone = 0, FramePhoto = 1, FrameGrayBezel = 2, FrameGroove = 3, FrameButton = 4 };

    explicit QVEImageView(QWidget* parent = nullptr);

    QVEImageViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(appkit::Weak<QVEImageViewDelegate> delegate) { delegate_ = delegate; }
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    // An editable well takes drops.
    bool isEditable() const { return editable_; }
    void setEditable(bool on);
    // Stored for the well's owner; the well takes drops either way, or an empty
    // app-icon slot could never be filled.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    FrameStyle imageFrameStyle() const { return frameStyle_; }
    void setImageFrameStyle(FrameStyle style);
    // The rounded corners the well clips to.
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);

    // A strict list of absolute local file URLs (comment lines skipped); none when the
    // drop holds no file list or anything else in it.
    static std::optional<QList<QUrl>> droppedFiles(const QMimeData* mime);

    // The drag as it reaches the well (the Qt drag events call these).
    void draggingEntered(const QMimeData* mime);
    void draggingExited();
    void draggingEnded();
    bool performDragOperation(const QMimeData* mime);

protected:
    struct DeferSetup {};
    QVEImageView(QWidget* parent, DeferSetup);
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The well's own drop handling: image data fills it; an image file is left to the delegate.
    bool takeDrop(const QMimeData* mime);

private:
    appkit::Weak<QVEImageViewDelegate> delegate_;
    QColor backgroundColor_;
    bool editable_ = false;
    bool enabled_ = true;
    FrameStyle frameStyle_ = FrameNone;
    double cornerRadius_ = 0;
};
