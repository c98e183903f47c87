#pragma once

// What the root controller drives of the reading overlay and the scene picker,
// apart from the root controller so that the overlay needs nothing above it.

#include <platform/foundation/values.h>
#include <platform/ui/view.h>
#include <player/content/QFNContentConfiguration.h>
#include <player/content/QFNContentGroup.h>

#include <QString>

#include <memory>

namespace scene {
class OverlayScene;
}

// What the root controller drives of the reading overlay.
class QFNReadingInterfaceControl {
public:
    virtual ~QFNReadingInterfaceControl() = default;
    virtual void setVisibility(quint64 visibility) = 0;
    virtual void setReadable(bool readable) = 0;
    virtual void setInteractable(bool interactable) = 0;
    virtual void updateText(const QString& text, foundation::Range highlightedRange) = 0;
    virtual void markCompleted(bool completed) = 0;
    // The overlay scene given to a page's view, or null.
    virtual std::shared_ptr<scene::OverlayScene> overlayScene() = 0;
    // Lays the overlay out again for the screen's new size.
    virtual void updateForScreen() {}
};

// What the root controller drives of the scene picker.
class QFNScenePickerControl {
public:
    virtual ~QFNScenePickerControl() = default;
    virtual void setContentGroup(const QFNContentGroupRef& group) = 0;
    virtual void selectSceneForContentConfiguration(const QFNContentConfigurationRef& configuration) = 0;
    virtual void makeReadable(bool readable) = 0;
    virtual void makeInteractable(bool interactable) = 0;
    // The picker's view (shown over the root's view), or null.
    virtual ui::ViewRef pickerView() = 0;
};
