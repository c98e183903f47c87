#pragma once

// A dashed frame that takes one file dragged onto it when the file's type conforms to one
// of its allowed types. It reports the drag and the dropped file to its delegate, which
// restyles the view and imports the file.

#include <platform/appkit/weak.h>

#include <QColor>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <optional>

class QMimeData;
class QVEFileDropView;

class QVEFileDropViewDelegate {
public:
    virtual ~QVEFileDropViewDelegate() = default;
    virtual void didRecieveNewFileForView(QVEFileDropView* view, const QUrl& url) = 0;
    virtual void fileDraggingEnteredForView(QVEFileDropView* view) = 0;
    virtual void fileDraggingExitedForView(QVEFileDropView* view) = 0;
    virtual void fileDraggingEndedForView(QVEFileDropView* view) = 0;
};

class QVEFileDropView : public QWidget {
    Q_OBJECT
public:
    explicit QVEFileDropView(QWidget* parent = nullptr);

    QVEFileDropViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(appkit::Weak<QVEFileDropViewDelegate> delegate) { delegate_ = delegate; }
    // Type identifiers ("public.image") or extensions.
    QStringList allowedFileTypes() const { return allowedFileTypes_; }
    void setAllowedFileTypes(const QStringList& types) { allowedFileTypes_ = types; }
    QColor lineColor() const { return lineColor_; }
    void setLineColor(const QColor& color);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    QList<double> dashPattern() const { return dashPattern_; }
    void setDashPattern(const QList<double>& pattern);

    // The first local file of the drag whose type is allowed; none when there is none.
    std::optional<QUrl> acceptableFile(const QMimeData* mime) const;
    bool shouldAllowDrag(const QMimeData* mime) const { return acceptableFile(mime).has_value(); }
    // The drag as it reaches the view; the Qt drag events call these.
    bool draggingEntered(const QMimeData* mime);
    void draggingExited();
    void draggingEnded();
    // True only when a file was handed to the delegate.
    bool performDragOperation(const QMimeData* mime);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool allows(const QString& path) const;

    appkit::Weak<QVEFileDropViewDelegate> delegate_;
    QStringList allowedFileTypes_;
    QColor lineColor_;
    double lineWidth_ = 1.0;
    QList<double> dashPattern_{4.0, 4.0};
};
