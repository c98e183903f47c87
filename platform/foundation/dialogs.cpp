#include <platform/foundation/dialogs.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/uti.h>

#include <QFileInfo>

#include <mutex>

namespace foundation {

QString Alert::effectiveSuppressionTitle() const {
    return suppressionButtonTitle.isEmpty() ? QStringLiteral("Do not show this message again") : suppressionButtonTitle;
}

namespace {

bool isTypeIdentifier(const QString& type) { return type.contains(QLatin1Char('.')) && !type.startsWith('.'); }

QString bareExtension(const QString& type) {
    QString e = type.toLower();
    if (e.startsWith(QLatin1Char('.'))) e.remove(0, 1);
    return e;
}

// The concrete types a family like "public.image" covers, for listing extensions.
const QStringList kConcreteTypes = {uti::Png,       uti::Jpeg,        uti::Tiff,           uti::Gif,
                                    uti::Wave,      uti::Mp3,         uti::Mpeg4Audio,     uti::Aiff,
                                    uti::CoreAudio, uti::Mpeg4,       uti::QuickTimeMovie, uti::Json,
                                    uti::PlainText, uti::PropertyList};

} // namespace

QStringList FilePanel::allowedExtensions() const {
    QStringList extensions;
    for (const QString& type : allowedTypes) {
        if (!isTypeIdentifier(type)) {
            extensions << bareExtension(type);
            continue;
        }
        for (const QString& e : UniformTypes::extensionsForType(type)) extensions << e.toLower();
        for (const QString& concrete : kConcreteTypes)
            if (concrete != type && UniformTypes::conformsTo(concrete, type))
                for (const QString& e : UniformTypes::extensionsForType(concrete)) extensions << e.toLower();
    }
    extensions.removeDuplicates();
    return extensions;
}

bool FilePanel::allows(const QString& path) const {
    const QFileInfo info(path);
    if (!info.isDir() && !allowedTypes.isEmpty()) {
        const QString suffix = info.suffix().toLower();
        const QString type = UniformTypes::typeForExtension(suffix);
        bool allowed = false;
        for (const QString& t : allowedTypes)
            allowed = allowed || (isTypeIdentifier(t) ? !type.isEmpty() && UniformTypes::conformsTo(type, t)
                                                      : bareExtension(t) == suffix);
        if (!allowed) return false;
    }
    return !nameFilter || nameFilter(path);
}

namespace {

std::mutex sharedMutex;
std::shared_ptr<DialogService>& sharedSlot() {
    static std::shared_ptr<DialogService> service;
    return service;
}

} // namespace

std::shared_ptr<DialogService> DialogService::sharedPointer() {
    std::lock_guard lock(sharedMutex);
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<ScriptedDialogService>();
    return slot;
}

DialogService& DialogService::shared() { return *sharedPointer(); }

void DialogService::setShared(std::shared_ptr<DialogService> service) {
    std::lock_guard lock(sharedMutex);
    sharedSlot() = std::move(service);
}

void ScriptedDialogService::answerAlert(int code, bool suppressed) { alertAnswers_.push_back({code, suppressed}); }

void ScriptedDialogService::answerPanel(const QList<QUrl>& urls) { panelAnswers_.push_back({ModalResponseOK, urls}); }

void ScriptedDialogService::cancelPanel() { panelAnswers_.push_back({ModalResponseCancel, {}}); }

void ScriptedDialogService::setHoldsSheets(bool hold) { holdsSheets_ = hold; }

int ScriptedDialogService::heldSheetCount() const { return int(held_.size()); }

void ScriptedDialogService::answerHeldSheets() {
    while (!held_.empty()) {
        auto answer = std::move(held_.front());
        held_.pop_front();
        answer();
    }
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
    sheetWindows_.clear();
    shown_.clear();
    unanswered_ = 0;
}

AlertResponse ScriptedDialogService::nextAlertAnswer(const Alert& alert) {
    if (alertAnswers_.empty()) {
        ++unanswered_;
        return {AlertFirstButtonReturn, alert.suppressionButtonChecked};
    }
    AlertResponse answer = alertAnswers_.front();
    alertAnswers_.pop_front();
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
    auto answered = [this, window, answer = std::move(answer)] {
        sheetWindows_.removeOne(window);
        answer();
    };
    if (holdsSheets_) {
        held_.push_back(std::move(answered));
        return;
    }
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

} // namespace foundation
