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

// Where no author can answer: every alert takes its first button, every panel is
// cancelled. Sheets answer on a later turn of the main queue, as a person's would.
class UnattendedDialogService : public DialogService {
public:
    AlertResponse runModal(const Alert& alert) override {
        return {AlertFirstButtonReturn, alert.suppressionButtonChecked};
    }
    void beginSheet(const Alert& alert, QObject* window, AlertCompletion completion) override {
        const AlertResponse answer = runModal(alert);
        later(window, [completion = std::move(completion), answer] {
            if (completion) completion(answer);
        });
    }
    PanelResponse runOpenPanel(const FilePanel&) override { return {}; }
    void beginOpenPanel(const FilePanel&, QObject* window, PanelCompletion completion) override {
        cancelLater(window, std::move(completion));
    }
    PanelResponse runSavePanel(const FilePanel&) override { return {}; }
    void beginSavePanel(const FilePanel&, QObject* window, PanelCompletion completion) override {
        cancelLater(window, std::move(completion));
    }
    bool hasSheet(QObject* window) const override {
        std::lock_guard lock(lock_);
        return window && sheets_.contains(window);
    }

private:
    void cancelLater(QObject* window, PanelCompletion completion) {
        later(window, [completion = std::move(completion)] {
            if (completion) completion({});
        });
    }
    void later(QObject* window, std::function<void()> answer) {
        {
            std::lock_guard lock(lock_);
            sheets_.append(window);
        }
        std::weak_ptr<bool> alive = alive_;
        MainQueue::main().async([this, alive, window, answer = std::move(answer)] {
            if (!alive.lock()) return;
            {
                std::lock_guard lock(lock_);
                sheets_.removeOne(window);
            }
            answer();
        });
    }

    mutable std::mutex lock_;
    QList<const QObject*> sheets_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

std::mutex sharedMutex;
std::shared_ptr<DialogService>& sharedSlot() {
    static std::shared_ptr<DialogService> service;
    return service;
}

} // namespace

std::shared_ptr<DialogService> DialogService::sharedPointer() {
    std::lock_guard lock(sharedMutex);
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<UnattendedDialogService>();
    return slot;
}

DialogService& DialogService::shared() { return *sharedPointer(); }

void DialogService::setShared(std::shared_ptr<DialogService> service) {
    std::lock_guard lock(sharedMutex);
    sharedSlot() = std::move(service);
}

} // namespace foundation
