#pragma once

// The "Dialogue" section: a header and a "New Line" button, which the editor wires to a
// new dialogue line; the lines themselves are in the Dialogue Manager below the canvas.
// It is not an outline: the panel neither reloads nor focuses it.

#include <editor/panel/QVEPanelSection.h>

#include <QPointer>

class QVERoundedRectButton;

class QVEDiscourseSection final : public QVEPanelSection {
    Q_OBJECT
public:
    explicit QVEDiscourseSection(QWidget* parent = nullptr);

    QString titleString() const override { return QStringLiteral("Dialogue"); }
    static constexpr int AddButtonWidth = 156;
    static constexpr int AddButtonHeight = 34;

    QVERoundedRectButton* addButton();

protected:
    void layoutContent() override;

private:
    QVERoundedRectButton* addButton_ = nullptr;
};
