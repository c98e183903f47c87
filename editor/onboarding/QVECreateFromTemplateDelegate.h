#pragma once

// What a template tile asks of the window that shows it (the welcome screen).

#include <QUrl>

#include <functional>

class QVEProjectTemplateButton;

class QVECreateFromTemplateDelegate {
public:
    virtual ~QVECreateFromTemplateDelegate() = default;
    // Where the new project goes; the completion runs only when the author confirms.
    virtual void templateButtonSaveLocationForNewProject(QVEProjectTemplateButton* button,
                                                         std::function<void(const QUrl&)> completion) = 0;
    // A download produced a verified archive.
    virtual void templateButtonFinishedDownload(QVEProjectTemplateButton* button) = 0;
    // The project was copied into place: open it.
    virtual void templateButtonOpenProject(QVEProjectTemplateButton* button, const QUrl& project) = 0;
};
