/*
 * Modal calls record what was shown and return the next scripted answer at once, while sheets go
 * through one common step that tracks their window and defers the answer. A deferred answer runs
 * from the main queue, or from answerHeldSheets when sheets are being held. Both ways draw on the
 * same alert and panel queues, and a sheet takes its answer when it is delivered, not when it
 * opens.
 */
#include <platform/foundation/mainqueue.h>

#include <tests/support/scripteddialogservice.h>

#include <algorithm>

namespace testsupport {

using namespace foundation;

void ScriptedDialogService::answerAlert(int code, bool suppressed) { alertAnswers_.push_back({code, suppressed}); }

void ScriptedDialogService::answerPanel(const QList<QUrl>& urls) { panelAnswers_.push_back({ModalResponseOK, urls}); }

void ScriptedDialogService::cancelPanel() { panelAnswers_.push_back({ModalResponseCancel, {}}); }

void ScriptedDialogService::setHoldsSheets(bool hold) { holdsSheets_ = hold; }

// Withdrawn sheets stay in held_ until it is emptied, so only entries whose flag is still true
// count.
int ScriptedDialogService::heldSheetCount() const {
    return int(std::count_if(held_.begin(), held_.end(), [](const auto& h) { return *h.first; }));
}

void ScriptedDialogService::answerHeldSheets() {
    while (!held_.empty()) {
        // Taken out before the call, because a completion may open another sheet that is held in
        // turn; the loop then answers that one too.
        auto answer = std::move(held_.front().second);
        held_.pop_front();
        answer();
    }
}

void ScriptedDialogService::withdrawSheets(const QObject* window) {
    // The flag is shared with the deferred answer, which returns without calling its completion
    // once this is false.
    for (const std::shared_ptr<bool>& standing : standing_.values(window)) {
        *standing = false;
        sheetWindows_.removeOne(window);
        ++withdrawn_;
    }
    standing_.remove(window);
}

QList<Alert> ScriptedDialogService::alerts() const {
    QList<Alert> result;
    for (const Shown& s : shown_)
        if (s.kind == Kind::Alert) result << s.alert;
    return result;
}

void ScriptedDialogService::clear() {
    alertAnswers_.clear();
    panelAnswers_.clear();
    held_.clear();
    standing_.clear();
    withdrawn_ = 0;
    sheetWindows_.clear();
    shown_.clear();
    unanswered_ = 0;
}

AlertResponse ScriptedDialogService::nextAlertAnswer(const Alert& alert) {
    if (alertAnswers_.empty()) {
        ++unanswered_;
        // With no script the suppression box comes back as the alert set it.
        return {AlertFirstButtonReturn, alert.suppressionButtonChecked};
    }
    AlertResponse answer = alertAnswers_.front();
    alertAnswers_.pop_front();
    // A scripted suppression only counts when the alert shows the box.
    if (!alert.showsSuppressionButton) answer.suppressed = false;
    return answer;
}

PanelResponse ScriptedDialogService::nextPanelAnswer() {
    if (panelAnswers_.empty()) {
        ++unanswered_;
        return {};
    }
    PanelResponse answer = panelAnswers_.front();
    panelAnswers_.pop_front();
    return answer;
}

void ScriptedDialogService::hold(QObject* window, std::function<void()> answer) {
    sheetWindows_.append(window);
    auto standing = std::make_shared<bool>(true);
    standing_.insert(window, standing);
    auto answered = [this, window, standing, answer = std::move(answer)] {
        // A withdrawn sheet is never answered.
        if (!*standing) return;
        *standing = false;
        // Removes this sheet's own flag, leaving other sheets on the same window standing. The
        // bookkeeping ends before the completion runs, so a completion that checks hasSheet no
        // longer finds this sheet.
        standing_.remove(window, standing);
        sheetWindows_.removeOne(window);
        answer();
    };
    if (holdsSheets_) {
        held_.emplace_back(standing, std::move(answered));
        return;
    }
    // The queued turn can outlive the service. The weak pointer expires with it, and the answer,
    // which uses this, is then dropped.
    std::weak_ptr<bool> alive = alive_;
    MainQueue::main().async([alive, answered = std::move(answered)] {
        if (alive.lock()) answered();
    });
}

bool ScriptedDialogService::hasSheet(QObject* window) const { return window && sheetWindows_.contains(window); }

AlertResponse ScriptedDialogService::runModal(const Alert& alert) {
    shown_.append({Kind::Alert, alert, {}, false, nullptr});
    return nextAlertAnswer(alert);
}

void ScriptedDialogService::beginSheet(const Alert& alert, QObject* window, AlertCompletion completion) {
    shown_.append({Kind::Alert, alert, {}, true, window});
    hold(window, [this, alert, completion = std::move(completion)] {
        // With answers 1 and 2 queued, a modal alert run after this sheet opens but before the
        // main queue drains gets 1, and the sheet gets 2.
        const AlertResponse answer = nextAlertAnswer(alert);
        if (completion) completion(answer);
    });
}

PanelResponse ScriptedDialogService::runPanel(Kind kind, const FilePanel& panel) {
    shown_.append({kind, {}, panel, false, nullptr});
    return nextPanelAnswer();
}

void ScriptedDialogService::beginPanel(Kind kind, const FilePanel& panel, QObject* window, PanelCompletion completion) {
    shown_.append({kind, {}, panel, true, window});
    hold(window, [this, completion = std::move(completion)] {
        const PanelResponse answer = nextPanelAnswer();
        if (completion) completion(answer);
    });
}

PanelResponse ScriptedDialogService::runOpenPanel(const FilePanel& panel) { return runPanel(Kind::OpenPanel, panel); }

void ScriptedDialogService::beginOpenPanel(const FilePanel& panel, QObject* window, PanelCompletion completion) {
    beginPanel(Kind::OpenPanel, panel, window, std::move(completion));
}

PanelResponse ScriptedDialogService::runSavePanel(const FilePanel& panel) { return runPanel(Kind::SavePanel, panel); }

void ScriptedDialogService::beginSavePanel(const FilePanel& panel, QObject* window, PanelCompletion completion) {
    beginPanel(Kind::SavePanel, panel, window, std::move(completion));
}

} // namespace testsupport
