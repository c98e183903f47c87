#pragma once

// A pop-up menu button for choosing one of a list of model values. The observer hands
// it the values; the items are titled by display name (element references), name
// (named objects) or the string itself, and the button reports the chosen value, not
// its title. Every value keeps its own item, so the chosen index always meets the
// value behind it, even where titles repeat.

#include <platform/appkit/view.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QComboBox>

#include <optional>

class QVEPopUpButton : public appkit::View<QComboBox>, public QVEObservableControl {
    Q_OBJECT
public:
    explicit QVEPopUpButton(QWidget* parent = nullptr);
    void configureButton();

    QVariant standardizedValue() const override;
    void setStandardizedValue(const QVariant& value) override;
    void setSelectableValues(const QVariantList& values) override;
    QWidget* controlView() override { return this; }

    std::optional<QVariantList> selectableValues() const { return selectableValues_; }
    QVariant previousStandardizedValue() const { return previousStandardizedValue_; }

    void addItemsWithTitles(const QStringList& titles); // then sizeToFit
    void selectItemWithTitle(const QString& title);
    QStringList itemTitles() const;
    void sizeToFit();
    // What choosing an item does: the report.
    void controlDidUpdate(QObject* sender);

    // Gives a menu (or a pop-up list) the theme's dark menu look in the button's font.
    static void themeMenu(QWidget* menu);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The item standing for that very named object, or -1.
    int indexOfValue(const QVariant& value) const;

    std::optional<QVariantList> selectableValues_;
    QVariant previousStandardizedValue_;
};
