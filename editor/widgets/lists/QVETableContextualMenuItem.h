#pragma once

// An entry of the styled table's contextual menu that names what it copies or pastes.

#include <QAction>
#include <QPointer>
#include <QString>

extern const QString QVETableContextualMenuItemCopyOptionType;  // "QVETableContextualMenuItemCopyOptionType"
extern const QString QVETableContextualMenuItemPasteOptionType; // "QVETableContextualMenuItemPasteOptionType"

class QVETableContextualMenuItem : public QAction {
    Q_OBJECT
public:
    // The key equivalent takes the modifiers given on top of the ones an entry has
    // already (Command); the flags are appkit's (CommandKeyMask...).
    QVETableContextualMenuItem(const QString& title, const QString& keyEquivalent, unsigned modifierMask,
                               QAction* associatedMenuItem, const QString& optionType, const QString& pasteboardType,
                               QObject* parent = nullptr);

    QString keyEquivalent() const { return keyEquivalent_; }
    unsigned keyEquivalentModifierMask() const { return modifierMask_; }
    QAction* associatedMenuItem() const { return associated_; }
    void setAssociatedMenuItem(QAction* item) { associated_ = item; }
    QString optionType() const { return optionType_; }
    void setOptionType(const QString& type) { optionType_ = type; }
    QString pasteboardType() const { return pasteboardType_; }
    void setPasteboardType(const QString& type) { pasteboardType_ = type; }

private:
    QString keyEquivalent_;
    unsigned modifierMask_;
    QPointer<QAction> associated_;
    QString optionType_;
    QString pasteboardType_;
};
