#pragma once

// The trigger icons of the interaction editors, drawn at first use under their
// resource names unless a search folder or an earlier setNamed provides one:
// "QVETapIcon", "QVEPressIcon", "QVEDragIcon", "QVESwipeIcon", "QVEDialogueIcon",
// "QVEActionEventIcon", "QVEAnimationIcon", "QVETiltIcon", "QVEShakeIcon", "QVEPhoneIcon".
// Any other name is the widget kit's or the catalogue's.

#include <platform/appkit/image.h>

#include <QStringList>

#include <memory>

class QVEInteractionImages {
public:
    QVEInteractionImages() = delete;
    static QStringList names();
    static std::shared_ptr<appkit::Image> named(const QString& name);
};
