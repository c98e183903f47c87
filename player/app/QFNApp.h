#pragma once

// The player's entry points for the host app: open the player's window, and load
// the story configuration the editor exported ("ProjectConfig.config") and start
// playing it. Both reach the process-wide root controller. Main thread only.

#include <platform/foundation/export.h>
#include <platform/ui/window.h>

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class QFNContentConfiguration;
class QFNSceneParameters;

class QUILLON_EXPORT QFNApp {
public:
    QFNApp() = delete;

    // A new window of the frame's size whose root is the shared root controller
    // (made on first use). The host shows it.
    static std::unique_ptr<ui::Window> appWindowWithFrame(const QRectF& frame);
    // Reads the story parameters, sets the theme from them, gives the root
    // controller one book of the story's scenes in order and goes to the default
    // content. A missing or unreadable file changes no theme and shows nothing.
    static void updateWithContentsOfConfig(const QString& path);

    // Lets the host adjust (or replace) the page made for each scene before the
    // book is built: story-specific thumbnails, narration, page classes. Null: none.
    using ConfigurationHook = std::function<std::shared_ptr<QFNContentConfiguration>(
        const std::shared_ptr<QFNContentConfiguration>& configuration, const QFNSceneParameters& scene)>;
    static void setConfigurationHook(ConfigurationHook hook);
    // The hook of an exported story's host: a page that shows reading text narrates
    // its first topic when it appears; other pages are left as they are.
    static std::shared_ptr<QFNContentConfiguration>
    narratedPage(const std::shared_ptr<QFNContentConfiguration>& configuration, const QFNSceneParameters& scene);
};
