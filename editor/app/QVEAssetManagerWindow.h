#pragma once

// The project's asset library window. The library is not built yet: the window
// controller owns this hook, which holds the project and shows nothing.

#include <editor/project/QVEProjectDocument.h>

#include <QObject>

class QVEAssetManagerWindow : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void setProject(const QVEProjectDocumentRef& project) { project_ = project; }
    QVEProjectDocumentRef project() const { return project_.lock(); }

private:
    std::weak_ptr<QVEProjectDocument> project_;
};
