#pragma once

// Alerts and open / save panels behind one injectable service, so that code below
// the widgets can ask the author and tests can script the answers. The desktop form
// (message boxes and file dialogs) is appkit::WidgetDialogService; tests install a
// ScriptedDialogService. A window is any QObject the service can show a sheet on
// (the desktop form takes the widget's window); none runs the dialog on its own.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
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

    // The process's service: the installed one, else a scripted one that answers
    // every alert with its first button and cancels every panel (no author to ask).
    static DialogService& shared();
    static std::shared_ptr<DialogService> sharedPointer();
    static void setShared(std::shared_ptr<DialogService> service);
};

// Answers from a script, in order, and records everything shown. Sheets answer on a
// later turn of the main queue (MainQueue::drain), never inside the caller.
class ScriptedDialogService : public DialogService {
public:
    enum class Kind { Alert, OpenPanel, SavePanel };
    struct Shown {
        Kind kind = Kind::Alert;
        Alert alert;
        FilePanel panel;
        bool sheet = false;
        QPointer<QObject> window;
    };

    // Queue answers. An alert with nothing queued gets its first button; a panel, cancel.
    void answerAlert(int code, bool suppressed = false);
    void answerPanel(const QList<QUrl>& urls);
    void cancelPanel();
    // Hold sheets until answerHeldSheets() instead of answering them on the main queue.
    void setHoldsSheets(bool hold);
    int heldSheetCount() const;
    // Answers every held sheet, oldest first, each with the next queued answer.
    void answerHeldSheets();

    const QList<Shown>& shown() const { return shown_; }
    QList<Alert> alerts() const;
    int unansweredCount() const { return unanswered_; }
    void clear();

    AlertResponse runModal(const Alert& alert) override;
    void beginSheet(const Alert& alert, QObject* window, AlertCompletion completion) override;
    PanelResponse runOpenPanel(const FilePanel& panel) override;
    void beginOpenPanel(const FilePanel& panel, QObject* window, PanelCompletion completion) override;
    PanelResponse runSavePanel(const FilePanel& panel) override;
    void beginSavePanel(const FilePanel& panel, QObject* window, PanelCompletion completion) override;
    bool hasSheet(QObject* window) const override;

private:
    AlertResponse nextAlertAnswer(const Alert& alert);
    PanelResponse nextPanelAnswer();
    PanelResponse runPanel(Kind kind, const FilePanel& panel);
    void beginPanel(Kind kind, const FilePanel& panel, QObject* window, PanelCompletion completion);
    void hold(QObject* window, std::function<void()> answer);

    std::deque<AlertResponse> alertAnswers_;
    std::deque<PanelResponse> panelAnswers_;
    std::deque<std::function<void()>> held_;
    QList<Shown> shown_;
    // Windows with a sheet not answered yet, once per sheet.
    QList<const QObject*> sheetWindows_;
    bool holdsSheets_ = false;
    int unanswered_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace foundation
