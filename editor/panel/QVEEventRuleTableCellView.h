#pragma once

// A row of the Interactions outline: icon, title, smart-object badge, and a delete
// button shown only while the pointer is over a row that holds a rule. A press of the
// button sends the cell's rule to its delete handler, at once and unasked.

#include <library/model/QFNEventRule.h>
#include <library/model/QFNProtocols.h>
#include <editor/widgets/lists/QVETableCellView.h>

#include <functional>
#include <memory>

class QVEIconButton;

extern const QString QVEEventRuleTableCellViewIdentifier; // "QVEEventRuleTableCellView"

class QVEEventRuleTableCellView : public QVETableCellView {
    Q_OBJECT
public:
    using DeleteHandler = std::function<void(const QFNEventRuleRef& rule)>;

    explicit QVEEventRuleTableCellView(QWidget* parent = nullptr);

    QFNEventRuleRef eventRule() const { return eventRule_.lock(); }
    // Shows the rule's kind icon (a cleared rule leaves the icon) and hides the button.
    void setEventRule(const QFNEventRuleRef& rule);
    // The model or action shown: its name, "Unnamed" without one, empty without an item.
    void setItem(const QString& name, bool present);
    void setDeleteHandler(DeleteHandler handler) { deleteHandler_ = std::move(handler); }
    QVEIconButton* deleteButton() const { return deleteButton_; }
    void setIcon(const QPixmap& pixmap);
    // A row icon: a copy of the named picture in the rows' text colour.
    static QPixmap iconPixmap(const std::shared_ptr<appkit::Image>& image);

    void pressDelete();

protected:
    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void deletePressed(QObject*) { pressDelete(); }

    std::weak_ptr<QFNEventRule> eventRule_;
    DeleteHandler deleteHandler_;
    QVEIconButton* deleteButton_ = nullptr;
};
