#pragma once

// A dialog service for tests: answers from a script, in order, and records everything
// shown. Installed with foundation::DialogService::setShared.

#include <platform/foundation/dialogs.h>

#include <QList>
#include <QMultiHash>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

namespace testsupport {

// Answers from a script, in order, and records everything shown. Sheets answer on a
// later turn of the main queue (MainQueue::drain), never inside the caller.
class ScriptedDialogService : public foundation::DialogService {
public:
    using Alert = foundation::Alert;
    using AlertResponse = foundation::AlertResponse;
    using FilePanel = foundation::FilePanel;
    using PanelResponse = foundation::PanelResponse;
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
    // Sheets withdrawn before they were answered.
    int withdrawnCount() const { return withdrawn_; }
    void clear();

    AlertResponse runModal(const Alert& alert) override;
    void beginSheet(const Alert& alert, QObject* window, AlertCompletion completion) override;
    PanelResponse runOpenPanel(const FilePanel& panel) override;
    void beginOpenPanel(const FilePanel& panel, QObject* window, PanelCompletion completion) override;
    PanelResponse runSavePanel(const FilePanel& panel) override;
    void beginSavePanel(const FilePanel& panel, QObject* window, PanelCompletion completion) override;
    bool hasSheet(QObject* window) const override;
    void withdrawSheets(const QObject* window) override;

private:
    AlertResponse nextAlertAnswer(const Alert& alert);
    PanelResponse nextPanelAnswer();
    PanelResponse runPanel(Kind kind, const FilePanel& panel);
    void beginPanel(Kind kind, const FilePanel& panel, QObject* window, PanelCompletion completion);
    void hold(QObject* window, std::function<void()> answer);

    std::deque<AlertResponse> alertAnswers_;
    std::deque<PanelResponse> panelAnswers_;
    // Each held answer with whether its sheet still stands.
    std::deque<std::pair<std::shared_ptr<bool>, std::function<void()>>> held_;
    QMultiHash<const QObject*, std::shared_ptr<bool>> standing_;
    int withdrawn_ = 0;
    QList<Shown> shown_;
    // Windows with a sheet not answered yet, once per sheet.
    QList<const QObject*> sheetWindows_;
    bool holdsSheets_ = false;
    int unanswered_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace testsupport
