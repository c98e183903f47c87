#pragma once

// What the editor offers the views it hosts. The kit only passes it on: an observer
// hands it to a control's supplemental setup, and nothing in the kit calls into it.

#include <library/model/QFNModel.h>

#include <QImage>

#include <functional>

class QVEEditorChildViewDataSource {
public:
    virtual ~QVEEditorChildViewDataSource() = default;
    virtual QFNModelSet layers() { return {}; }
    virtual void requestThumbnailForModel(const QFNModelRef&, qint64, bool, const std::function<void(const QImage&)>&) {
    }
    virtual bool assetExistsForName(const QString&, quint64) { return false; }
};
