#pragma once

// The "New Action" window: a name, one of four kinds (position, opacity, rotation,
// scale) and the layers it affects. Create hands a new animation of those settings to
// the completion; the window adds no keyframes and changes no model. Cancelling never
// calls the completion. Made once per editor page and shown again: the kind chosen
// last stays, the chosen layers are emptied at every showing.

#include <library/model/QFNAnimation.h>
#include <library/model/QFNModel.h>

#include <QList>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QVEAnimationAffectedLayersControl;
class QVERadioButton;

class QVECreateActionWindow : public QWidget {
    Q_OBJECT
public:
    explicit QVECreateActionWindow(QWidget* parent = nullptr);

    QString actionName() const { return actionName_; }
    void setActionName(const QString& name);
    QList<QFNModelRef> possibleAffectedLayersModels() const { return possible_; }
    void setPossibleAffectedLayersModels(const QList<QFNModelRef>& models);
    void showWindowWithCompletion(std::function<void(const QFNAnimationRef&)> completion);

    // The kind buttons' action, the create button's and the cancel's.
    void animationTypeCheckboxSelected(QVERadioButton* sender);
    void typeButtonPressed(QObject* sender);
    void createAction();
    void closeWindow();
    quint64 selectedAnimationType() const;

    QLineEdit* actionNameTextField() const { return nameField_; }
    QVEAnimationAffectedLayersControl* affectedLayersControl() const { return affectedLayers_; }
    QVERadioButton* positionCheckbox() const { return buttons_[0]; }
    QVERadioButton* opacityCheckbox() const { return buttons_[1]; }
    QVERadioButton* rotationCheckbox() const { return buttons_[2]; }
    QVERadioButton* scaleCheckbox() const { return buttons_[3]; }
    QPushButton* createButton() const { return createButton_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshCandidates();

    QString actionName_;
    QList<QFNModelRef> possible_;
    std::function<void(const QFNAnimationRef&)> completion_;
    bool loaded_ = false;
    QLineEdit* nameField_ = nullptr;
    QVEAnimationAffectedLayersControl* affectedLayers_ = nullptr;
    QVERadioButton* buttons_[4] = {};
    QPushButton* createButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};
