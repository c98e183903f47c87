#pragma once

// The story overview page of a project window; until the overview is built it says
// what it will hold. Its close action returns to the editor page.

#include <editor/project/QVEProjectDocument.h>

#include <QPointer>
#include <QWidget>

class QVEWindowController;

class QVEOverviewViewController : public QWidget {
    Q_OBJECT
public:
    explicit QVEOverviewViewController(QWidget* parent = nullptr);

    void setProject(const QVEProjectDocumentRef& project) { project_ = project; }
    QVEProjectDocumentRef project() const { return project_.lock(); }
    void setParentWindowController(QVEWindowController* controller);
    void viewControllerDidBecomeKey() { ++becameKey_; }
    int becameKeyCount() const { return becameKey_; }
    void close();

private:
    std::weak_ptr<QVEProjectDocument> project_;
    QPointer<QObject> parentWindowController_;
    int becameKey_ = 0;
};
