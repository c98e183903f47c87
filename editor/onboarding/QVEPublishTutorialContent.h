#pragma once

// One section of the publishing guide: its pages and the dots that pick one. A page is
// every direct subview tagged n (n >= 1) for page n; untagged views show on every page.

#include <editor/widgets/steps/QVEDotNavigationView.h>

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QVEPublishTutorialContent : public QWidget, public QVEDotNavigationViewDelegate {
    Q_OBJECT
public:
    // The property that gives a section's view its page number.
    static inline const char* const TagProperty = "tag";

    // The section built from its interface name (one of the guide's six); an unknown name
    // gives an empty section.
    explicit QVEPublishTutorialContent(const QString& nibName, QWidget* parent = nullptr);
    // A section of the given views, reparented into this one.
    explicit QVEPublishTutorialContent(const QList<QWidget*>& views, QWidget* parent = nullptr);

    QString nibName() const { return nibName_; }
    QList<QList<QWidget*>> sections() const { return sections_; }
    void setSections(const QList<QList<QWidget*>>& sections);
    QVEDotNavigationView* sectionSelector();
    int activeSection() const;
    // Out of range: nothing changes.
    void setActiveSection(int page);
    // Told after every page change (by the dots as well), so the window's arrows follow.
    void setPageChangeHandler(std::function<void()> handler) { pageChanged_ = std::move(handler); }

    void viewWillAppear();
    void dotNavigator(QVEDotNavigationView* view, int selected) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void viewDidLoad();
    void placeDots();

    QString nibName_;
    QList<QList<QWidget*>> sections_;
    QVEDotNavigationView* sectionSelector_ = nullptr;
    int previousActiveSection_ = 0;
    std::function<void()> pageChanged_;
};
