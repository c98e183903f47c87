#pragma once

// Two number fields side by side with a lock between them and a caption under each,
// reporting the pair as one value. While the lock is closed, editing one number
// scales the other by the same ratio (from the number that side last had); a side
// whose last number was 0 never divides: the other copies the new number when it was
// 0 too, else stays. The captions live in the control's superview, centred under
// their fields. The multiple-values flag is only stored.

#include <platform/appkit/view.h>
#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace appkit {
class LayoutConstraint;
}

class QVENumberTextField;
class QVEToggleButton;

class QVELinkedFieldControl : public appkit::View<QWidget>,
                              public QVEObservableControl,
                              public QVEControlObserver,
                              public QVEFirstNextKey {
    Q_OBJECT
public:
    QVELinkedFieldControl(const QSizeF& fieldSize, double margin, const QString& leftSubtitle,
                          const QString& rightSubtitle, int minimumFractionDigits, QWidget* parent = nullptr);
    ~QVELinkedFieldControl() override;

    QVENumberTextField* leftField() const { return leftField_; }
    QVENumberTextField* rightField() const { return rightField_; }
    QVEToggleButton* linkToggle() const { return linkToggle_; }
    QVELabelTextField* leftSubtitleLabel() const { return leftSubtitleLabel_; }
    QVELabelTextField* rightSubtitleLabel() const { return rightSubtitleLabel_; }

    double margin() const { return margin_; }
    void setMargin(double margin) { margin_ = margin; }
    QString unit() const;
    void setUnit(const QString& unit);
    bool isLinked() const;
    void setLinked(bool on);
    QString leftSubtitle() const;
    void setLeftSubtitle(const QString& text);
    QString rightSubtitle() const;
    void setRightSubtitle(const QString& text);
    double leftValue() const;
    void setLeftValue(double value);
    double rightValue() const;
    void setRightValue(double value);
    // With auto layout the fields, the lock and the captions are placed by 18
    // constraints made from the margin of that moment; switching it off deactivates them
    // (they stay held, and the next switch-on makes them anew).
    bool usesAutoLayout() const { return usesAutoLayout_; }
    void setUsesAutoLayout(bool on);
    // The focus goes left field, right field, then this.
    void setNextKeyView(QWidget* next);

    QWidget* firstKeyView() const override;
    void viewDidMoveToSuperview() override;
    void resizeSubviewsWithOldSize(const QSizeF& oldSize) override;

    // Shows a pair (a list of two numbers or a size) without linking or reporting.
    void setStandardizedValue(const QVariant& value) override;
    // The two numbers as the fields show them.
    QVariant standardizedValue() const override;
    QWidget* controlView() override { return this; }
    void updatedControl(QVEObservableControl* control, const QVariant& value, const QString& key) override;

protected:
    void multipleValuesChanged() override {}

private:
    class Subtitle;
    void layoutParts();
    void edit(bool left, double value);

    QVENumberTextField* leftField_;
    QVENumberTextField* rightField_;
    QVEToggleButton* linkToggle_;
    // Children of the superview, not of the control: watched, as the superview may go first.
    QPointer<QVELabelTextField> leftSubtitleLabel_;
    QPointer<QVELabelTextField> rightSubtitleLabel_;
    double margin_ = 0;
    double previousLeftValue_ = 0;
    double previousRightValue_ = 0;
    std::optional<std::vector<std::shared_ptr<appkit::LayoutConstraint>>> sizingConstraints_;
    bool usesAutoLayout_ = false;
};
