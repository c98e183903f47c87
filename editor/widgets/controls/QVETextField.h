#pragma once

// The kit's single-line text field: centred text in the theme's medium font on a
// clear background, optionally inside a rounded border it draws itself. It reports
// its text when editing ends, and shows "Multiple Values" as its placeholder while the
// edited items disagree (ending an edit with the text still empty then reports
// nothing). A list value shows as its elements each followed by ","; the field keeps
// the list, so an unchanged text reports the very list it was given and an edited one
// the elements the author typed, never the joined string.

#include <platform/appkit/view.h>
#include <editor/widgets/controls/QVENumberFormatter.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QColor>
#include <QLineEdit>

#include <memory>
#include <optional>

class QVETextField : public appkit::View<QLineEdit>, public QVEObservableControl {
    Q_OBJECT
public:
    explicit QVETextField(QWidget* parent = nullptr);
    // Font, text colour and background (clear when not given); the defaults are the
    // medium font and the toolkit's text colour.
    QVETextField(const std::optional<QFont>& font, const std::optional<QColor>& textColor,
                 const std::optional<QColor>& backgroundColor, QWidget* parent = nullptr);
    QVETextField(const QSizeF& size, const std::optional<QFont>& font = std::nullopt,
                 const std::optional<QColor>& textColor = std::nullopt,
                 const std::optional<QColor>& backgroundColor = std::nullopt, QWidget* parent = nullptr);

    QVariant standardizedValue() const override;
    void setStandardizedValue(const QVariant& value) override;
    QWidget* controlView() override { return this; }

    // Stored only: the next redisplay uses them.
    double borderRadius() const { return borderRadius_; }
    void setBorderRadius(double radius) { borderRadius_ = radius; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    std::optional<QColor> borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<QColor> color) { borderColor_ = color; }

    QColor textColor() const;
    void setTextColor(const QColor& color);
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    void setThemeFont(const QFont& font);
    QFont themeFont() const { return themeFont_; }

    QSizeF preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(const QSizeF& size);
    QSizeF intrinsicContentSize() const override;
    QSize sizeHint() const override;

    // The number formatter numbers are shown through, when the field has one.
    QVENumberFormatter* formatter() const { return formatter_.get(); }
    void setFormatter(std::unique_ptr<QVENumberFormatter> formatter) { formatter_ = std::move(formatter); }

    // Ends an edit in progress (Return and losing the focus do it): the report.
    void endEditing();
    bool isEditing() const { return editing_; }

protected:
    virtual void controlTextDidEndEditing();
    bool editingFlag() const { return editing_; }
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void configure();
    void showText(const QString& text);
    void showBeginning();

    double borderRadius_ = 0;
    double borderWidth_ = 0;
    std::optional<QColor> borderColor_;
    QColor backgroundColor_ = Qt::transparent;
    QFont themeFont_;
    QSizeF preferredContentSize_{-1, -1};
    std::unique_ptr<QVENumberFormatter> formatter_;
    std::optional<QVariantList> shownList_;
    QString shownListText_;
    bool editing_ = false;
};
