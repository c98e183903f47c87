#pragma once

// The desktop form of the dialog service: alerts as message boxes (a sheet is a
// window-modal box on the window), panels as file dialogs.

#include <platform/foundation/dialogs.h>

#include <QMultiHash>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace appkit {

class WidgetDialogService : public foundation::DialogService {
public:
    // Called on every alert box before it shows, so an application can give it its own look.
    using Dress = std::function<void(QWidget* box)>;
    explicit WidgetDialogService(Dress dress = {}) : dress_(std::move(dress)) {}

    foundation::AlertResponse runModal(const foundation::Alert& alert) override;
    void beginSheet(const foundation::Alert& alert, QObject* window, AlertCompletion completion) override;
    foundation::PanelResponse runOpenPanel(const foundation::FilePanel& panel) override;
    void beginOpenPanel(const foundation::FilePanel& panel, QObject* window, PanelCompletion completion) override;
    foundation::PanelResponse runSavePanel(const foundation::FilePanel& panel) override;
    void beginSavePanel(const foundation::FilePanel& panel, QObject* window, PanelCompletion completion) override;
    bool hasSheet(QObject* window) const override;
    void withdrawSheets(const QObject* window) override;

    // Installs this form as the process's dialog service.
    static void install(Dress dress = {});

private:
    Dress dress_;
    // Alerts begun on each window that still wait.
    using Sheets = QMultiHash<const QObject*, QPointer<QWidget>>;
    std::shared_ptr<Sheets> sheets_ = std::make_shared<Sheets>();
};

} // namespace appkit
