#pragma once

// Alerts and open / save panels behind one injectable service, so that code below
// the widgets can ask the author and tests can script the answers. The desktop form
// (message boxes and file dialogs) is appkit::WidgetDialogService, which the editor
// installs at start; tests install a scripted one. A window is any QObject the service can show a sheet on
// (the desktop form takes the widget's window); none runs the dialog on its own.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

namespace foundation {

// Answer codes: the first button added, the second, the third, and so on.
inline constexpr int AlertFirstButtonReturn = 1000;
inline constexpr int AlertSecondButtonReturn = 1001;
inline constexpr int AlertThirdButtonReturn = 1002;
// Panel answers.
inline constexpr int ModalResponseCancel = 0;
inline constexpr int ModalResponseOK = 1;

struct Alert {
    enum class Style { Warning, Informational, Critical };
    QString messageText;
    QString informativeText;
    // In order; none shows one "OK" button.
    QStringList buttons;
    Style style = Style::Warning;
    bool showsSuppressionButton = false;
    // Empty: "Do not show this message again".
    QString suppressionButtonTitle;
    bool suppressionButtonChecked = false;

    QString effectiveSuppressionTitle() const;
};

struct AlertResponse {
    int code = AlertFirstButtonReturn;
    // The suppression check box's state when the alert closed.
    bool suppressed = false;
};

struct FilePanel {
    QString title;
    // The accepting button's text; empty keeps the platform's.
    QString prompt;
    QString message;
    // File extensions ("png") or type identifiers ("public.image"); empty allows every file.
    QStringList allowedTypes;
    // Further say over each candidate path (file or folder); none allows all.
    std::function<bool(const QString& path)> nameFilter;
    QUrl directory;
    // Open panels.
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool allowsMultipleSelection = false;
    // Save panels.
    QString nameFieldStringValue;
    bool canCreateDirectories = true;

    // The extensions allowedTypes stands for (type identifiers expanded), lower case.
    QStringList allowedExtensions() const;
    // Whether a path passes allowedTypes and nameFilter (folders pass allowedTypes).
    bool allows(const QString& path) const;
};

struct PanelResponse {
    int code = ModalResponseCancel;
    QList<QUrl> urls;
    QUrl url() const { return urls.isEmpty() ? QUrl() : urls.first(); }
};

class DialogService {
public:
    using AlertCompletion = std::function<void(const AlertResponse&)>;
    using PanelCompletion = std::function<void(const PanelResponse&)>;

    virtual ~DialogService() = default;

    // Waits for the answer.
    virtual AlertResponse runModal(const Alert& alert) = 0;
    // Returns at once; the completion runs on the main thread once the author answers.
    virtual void beginSheet(const Alert& alert, QObject* window, AlertCompletion completion) = 0;

    virtual PanelResponse runOpenPanel(const FilePanel& panel) = 0;
    virtual void beginOpenPanel(const FilePanel& panel, QObject* window, PanelCompletion completion) = 0;
    virtual PanelResponse runSavePanel(const FilePanel& panel) = 0;
    virtual void beginSavePanel(const FilePanel& panel, QObject* window, PanelCompletion completion) = 0;
    // Whether a sheet begun on the window still waits for its answer (a window with one
    // open may not close: the answer would be lost).
    virtual bool hasSheet(QObject* window) const = 0;
    // Closes the alerts begun on the window that still wait, without running their
    // completions: what they asked no longer stands. The window may be going.
    virtual void withdrawSheets(const QObject* window) { (void)window; }

    // The process's service: the installed one, else an unattended one that answers
    // every alert with its first button and cancels every panel (no author to ask).
    static DialogService& shared();
    static std::shared_ptr<DialogService> sharedPointer();
    static void setShared(std::shared_ptr<DialogService> service);
};

} // namespace foundation
