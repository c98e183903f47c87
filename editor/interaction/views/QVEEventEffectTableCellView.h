#pragma once

// One effect of a rule: a pop-up for its kind and, by kind, a qualifier box, a target
// box, the caption "To", "-OR-" and an "Upload Sound" button. Every choice is written
// into the description in place and reported to the control delegate; a kind change
// also asks the delegate for a new height. Item lists come from the data source.

#include <editor/interaction/QVEEventActionDescription.h>
#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/controls/QVEEditorChildViewDataSource.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QWidget>

class QVELabelTextField;
class QVEMetaDataComboBox;
class QVEPopUpButton;
class QVEUploadButton;
class QVEEventEffectTableCellView;

class QVEEventEffectTableCellDelegate {
public:
    virtual ~QVEEventEffectTableCellDelegate() = default;
    virtual void cellWantsUpdatedHeight(QVEEventEffectTableCellView* cell) = 0;
};

class QVEEventEffectTableCellView : public QWidget, public QVEObservableControl, public QVEControlObserver {
    Q_OBJECT
public:
    static inline const QString UploadSoundKey = QStringLiteral("uploadSound");
    static constexpr double preferredBoxWidth = 132;

    explicit QVEEventEffectTableCellView(const QVEEventActionDescriptionRef& description, QWidget* parent = nullptr);

    QVEEventActionDescriptionRef effectDescription() const { return description_; }
    QVEPopUpButton* effectSelection() const { return effectSelection_; }
    QVEMetaDataComboBox* effectQualifier() const { return effectQualifier_; }
    QVELabelTextField* targetDescriptor() const { return targetDescriptor_; }
    QVEMetaDataComboBox* effectTarget() const { return effectTarget_; }
    QVELabelTextField* subtitle() const { return subtitle_; }
    QVEUploadButton* uploadButton() const { return uploadButton_; }

    void setDelegate(QVEEventEffectTableCellDelegate* delegate) { delegate_ = delegate; }
    // Held weakly by the caller's promise to outlive the row; reloads the lists.
    void setDataSource(QVEEditorChildViewDataSource* source);
    void reloadItemLists();
    void updateLayoutForType();

    QVariant standardizedValue() const override;
    // A description replaces the edited one; anything else is ignored.
    void setStandardizedValue(const QVariant& value) override;
    QWidget* controlView() override { return this; }

    void updatedControl(QVEObservableControl* control, const QVariant& value, const QString& key) override;
    void controlActivated(QVEObservableControl*, const QString&) override {}

    // A sound chosen in the asset library: written and reported, the box left as it is.
    void setTargetID(const QString& identifier);
    void uploadButtonPressed(QObject* sender = nullptr);

    // Width 0; the height the row's kind needs (its second line may reach into the gap
    // below it).
    QSizeF fittingSize() const;
    // How far the shown controls reach down.
    int contentBottom() const;

private:
    void setup();
    void fillExpressions();

    QVEEventActionDescriptionRef description_;
    QVEEventEffectTableCellDelegate* delegate_ = nullptr;
    QVEEditorChildViewDataSource* dataSource_ = nullptr;
    QVEPopUpButton* effectSelection_;
    QVEMetaDataComboBox* effectQualifier_;
    QVELabelTextField* targetDescriptor_;
    QVEMetaDataComboBox* effectTarget_;
    QVELabelTextField* subtitle_;
    QVEUploadButton* uploadButton_;
};
