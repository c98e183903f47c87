#pragma once

// The editor page of a project window. Until the scene editor and its canvas exist it
// lists the project's scenes in story order; the shell talks to it only through these
// calls, so the full editor takes its place without changing the window.

#include <editor/project/QVEProjectDocument.h>

#include <QPointer>
#include <QWidget>

class QLabel;
class QListWidget;
class QVEWindowController;

class QVEEditorViewController : public QWidget {
    Q_OBJECT
public:
    explicit QVEEditorViewController(QWidget* parent = nullptr);
    ~QVEEditorViewController() override;

    void setProject(const QVEProjectDocumentRef& project);
    QVEProjectDocumentRef project() const { return project_.lock(); }
    void setParentWindowController(QVEWindowController* controller);
    QVEWindowController* parentWindowController() const;

    void viewControllerDidBecomeKey() {}
    void viewControllerDidBecomeMain() {}
    void windowDidChangeBackingProperties() {}

    // The model being edited ("lastOpenedModelID" of the user defaults, else the first scene).
    QString editedModelID() const { return editedModelID_; }
    QStringList sceneNames() const;
    QListWidget* sceneList() const { return sceneList_; }
    // The header of the page's list, where layers will be added: the first coach mark's focus.
    QWidget* outlineViewHeader() const;
    // Lists the project's scenes again (after an import added one).
    void reloadScenes();

private:
    void showModelID(const QString& identifier);

    std::weak_ptr<QVEProjectDocument> project_;
    QPointer<QObject> parentWindowController_;
    QListWidget* sceneList_ = nullptr;
    QLabel* title_ = nullptr;
    QString editedModelID_;
    quint64 observer_ = 0;
};
