#pragma once

// The stack for a selected scene: one "Scene Alignment" section with the alignment
// pop-ups and the default, phone and TV offsets. Each phone and TV offset field is
// enabled only while its "Active" switch is on. Every control is bound to the scene's
// key of its own name, so the author's edits are stored and undoable.

#include <editor/inspector/QVEControlStackView.h>

class QVENumberTextField;
class QVEPopUpButton;
class QVESwitchButton;

class QVESceneStackView : public QVEControlStackView {
    Q_OBJECT
public:
    explicit QVESceneStackView(QWidget* parent = nullptr);

    QVEKeyedReceivers keyedReceivers() const override;

    QVEPopUpButton* horizontalAlignmentName() const { return horizontal_; }
    QVEPopUpButton* verticalAlignmentName() const { return vertical_; }
    // By key: "customOffsetX", "customOffsetPhoneYActive", ...
    QVEObservableControl* control(const QString& key) const { return controls_.value(key); }

private:
    QVENumberTextField* offsetField(const QString& key);
    QVESwitchButton* activeSwitch(const QString& key, QVENumberTextField* field);

    QVEPopUpButton* horizontal_;
    QVEPopUpButton* vertical_;
    QVEKeyedReceivers controls_;
};
