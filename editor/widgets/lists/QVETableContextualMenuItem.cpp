/*
 * Builds menu actions that carry their option and pasteboard types along with a Qt shortcut made
 * from AppKit-style key flags.
 */
#include <platform/appkit/events.h>
#include <editor/widgets/lists/QVETableContextualMenuItem.h>

#include <QKeySequence>

const QString QVETableContextualMenuItemCopyOptionType = QStringLiteral("QVETableContextualMenuItemCopyOptionType");
const QString QVETableContextualMenuItemPasteOptionType = QStringLiteral("QVETableContextualMenuItemPasteOptionType");

namespace {
// On macOS Qt reports the Command key as Control and the Control key as Meta, hence the crossed
// pair below.
Qt::KeyboardModifiers qtModifiers(unsigned mask) {
    Qt::KeyboardModifiers out;
    if (mask & appkit::CommandKeyMask) out |= Qt::ControlModifier;
    if (mask & appkit::ShiftKeyMask) out |= Qt::ShiftModifier;
    if (mask & appkit::OptionKeyMask) out |= Qt::AltModifier;
    if (mask & appkit::ControlKeyMask) out |= Qt::MetaModifier;
    return out;
}
} // namespace

QVETableContextualMenuItem::QVETableContextualMenuItem(const QString& title, const QString& keyEquivalent,
                                                       unsigned modifierMask, QAction* associatedMenuItem,
                                                       const QString& optionType, const QString& pasteboardType,
                                                       QObject* parent)
    : QAction(title, parent), keyEquivalent_(keyEquivalent), modifierMask_(appkit::CommandKeyMask | modifierMask),
      associated_(associatedMenuItem), optionType_(optionType), pasteboardType_(pasteboardType) {
    // An empty key equivalent leaves the action without a shortcut. The stored mask is used, not
    // the argument, so Command is included: "c" with ShiftKeyMask becomes Qt's Ctrl+Shift+C.
    if (!keyEquivalent.isEmpty())
        setShortcut(
            QKeySequence(QKeyCombination(qtModifiers(modifierMask_), QKeySequence(keyEquivalent.toUpper())[0].key())));
}
