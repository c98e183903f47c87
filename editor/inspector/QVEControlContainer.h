#pragma once

// What every layout container of the inspector answers, from the stack down to each
// control: lay yourself out for a width, and say which control edits which model key.

#include <editor/widgets/controls/QVEObservableControl.h>

#include <QList>
#include <QMap>
#include <QSizeF>
#include <QString>

// Model key to the control bound to it; a later entry for a key replaces the earlier.
using QVEKeyedReceivers = QMap<QString, QVEObservableControl*>;
using QVEControlList = QList<QVEObservableControl*>;

class QVEControlContainer {
public:
    virtual ~QVEControlContainer() = default;

    // Lays the container out for the size (controls use only its width); answers the size used.
    virtual QSizeF resizeInSize(const QSizeF& size) = 0;
    // A new map on every call.
    virtual QVEKeyedReceivers keyedReceivers() const = 0;

    // Optional: controls showing the selected model's thumbnail, or the image it links to.
    virtual bool respondsToThumbnailDisplayingControls() const { return false; }
    virtual QVEControlList thumbnailDisplayingControls() const { return {}; }
    virtual bool respondsToLinkedImageDisplayingControls() const { return false; }
    virtual QVEControlList linkedImageDisplayingControls() const { return {}; }
};
