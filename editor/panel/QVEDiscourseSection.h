#pragma once

// The "Dialogue" section: a header and an add button, which the editor wires to a new
// dialogue line. It is not an outline: the panel neither reloads nor focuses it.

#include <editor/panel/QVEPanelSection.h>

#include <QPointer>

class QVEIconButton;

class QVEDiscourseSection final : public QVEPanelSection {
    Q_OBJECT
public:
    explicit QVEDiscourseSection(QWidget* parent = nullptr);

    QString titleString() const override { return QStringLiteral("Dialogue"); }
    QVEIconButton* addButton();

protected:
    void layoutContent() override;

private:
    QVEIconButton* addButton_ = nullptr;
};
