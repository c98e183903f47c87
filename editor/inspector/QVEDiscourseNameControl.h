/*
 * Wraps a single label and hands it out under the "name" key, so the bound value goes straight
 * into it with no code here in between.
 */
#pragma once

// A dialogue line's generated name, centred and read-only.

#include <editor/inspector/QVEResizingContainer.h>

class QVELabelTextField;

class QVEDiscourseNameControl : public QVEResizingContainer {
    Q_OBJECT
public:
    explicit QVEDiscourseNameControl(QWidget* parent = nullptr);

    QSizeF resizeInSize(const QSizeF& size) override;
    QVEKeyedReceivers keyedReceivers() const override;
    QVELabelTextField* nameLabel() const { return nameLabel_; }

private:
    QVELabelTextField* nameLabel_;
};
