#pragma once

// A slider with a number field to its right, kept in step, reporting one number for
// one key: a slider drag reports on every change, a field edit when its editing ends,
// both with the number as the field shows it (rounded to its fraction digits). With
// limitFieldValue, a number above the slider's maximum is cut to it; the minimum is
// never applied, so the field can show what the slider cannot. The multiple-values
// flag is only stored.

#include <platform/appkit/view.h>
#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QWidget>

class QVENumberTextField;
class QVESlider;

class QVESliderWithFieldControl : public appkit::View<QWidget>,
                                  public QVEObservableControl,
                                  public QVEControlObserver,
                                  public QVEFirstNextKey {
    Q_OBJECT
public:
    QVESliderWithFieldControl(const QSizeF& sliderSize, const QSizeF& fieldSize, double margin,
                              QWidget* parent = nullptr);

    QVESlider* slider() const { return slider_; }
    QVENumberTextField* field() const { return field_; }

    double margin() const { return margin_; }
    void setMargin(double margin) { margin_ = margin; }
    double minValue() const;
    void setMinValue(double value);
    double maxValue() const;
    void setMaxValue(double value);
    bool limitFieldValue() const { return limitFieldValue_; }
    void setLimitFieldValue(bool on) { limitFieldValue_ = on; }
    // The field's number; setting it shows it in both parts and reports.
    double value() const;
    void setValue(double value);
    int fieldNumberStyle() const;
    void setFieldNumberStyle(int style);
    QString unit() const;
    void setUnit(const QString& unit);
    // The control makes no layout constraints of its own.
    bool usesAutoLayout() const { return false; }
    void setUsesAutoLayout(bool) {}

    QWidget* firstKeyView() const override;
    QSizeF intrinsicContentSize() const override;
    void resizeSubviewsWithOldSize(const QSizeF& oldSize) override;

    // Shows a number in both parts without reporting; anything else is ignored.
    void setStandardizedValue(const QVariant& value) override;
    QVariant standardizedValue() const override;
    QWidget* controlView() override { return this; }

    // The slider's action (its own field is taken as a sender too).
    void updatedValue(QObject* sender);
    void updatedControl(QVEObservableControl* control, const QVariant& value, const QString& key) override;

protected:
    void multipleValuesChanged() override {}

private:
    void show(double number);

    QVESlider* slider_;
    QVENumberTextField* field_;
    double margin_ = 0;
    bool limitFieldValue_ = false;
};
