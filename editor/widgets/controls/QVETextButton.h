#pragma once

// A square-bezel text button whose value is its title.

#include <editor/widgets/controls/QVEButton.h>

class QVETextButton : public QVEButton {
    Q_OBJECT
public:
    explicit QVETextButton(QWidget* parent = nullptr);
    void configureButton() override;

    QVariant standardizedValue() const override;
    void setStandardizedValue(const QVariant& value) override;
};
