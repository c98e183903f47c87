#pragma once

// One section of the side panel: a 44-point header button with the section's title
// and a chevron, over whatever the section shows. The header reports its clicks to the
// panel; the section reports its selection and item edits the same way.

#include <editor/widgets/controls/QVEEditorChildViewDataSource.h>

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>

class QVEPanelSection;
class QVESectionButton;

class QVEPanelSectionDelegate {
public:
    virtual ~QVEPanelSectionDelegate() = default;
    virtual void panelHeaderDidClick(QVEPanelSection* section) = 0;
    // No selection (nullopt) differs from an empty one.
    virtual void panelSectionDidUpdateSelection(QVEPanelSection* section,
                                                const std::optional<QVariantList>& selection) = 0;
    virtual void panelSectionDidUpdateItem(QVEPanelSection* section, const QVariant& item, const QVariant& value,
                                           const QString& key) = 0;
};

class QVEPanelSection : public QWidget {
    Q_OBJECT
public:
    static constexpr double sectionHeaderHeight = 44.0;

    explicit QVEPanelSection(QWidget* parent = nullptr);
    ~QVEPanelSection() override;

    // Read once, when the header is made.
    virtual QString titleString() const;
    // The open section is about to close.
    virtual void willHideSection() {}

    // Made on first read.
    QVESectionButton* sectionHeader();
    // The header's action.
    void headerDidClick(QObject* sender = nullptr);

    QVEPanelSectionDelegate* sectionDelegate() const { return sectionDelegate_; }
    void setSectionDelegate(QVEPanelSectionDelegate* delegate) { sectionDelegate_ = delegate; }
    // The one set here, else the editor's that the panel holding the section has.
    QVEEditorChildViewDataSource* dataSource() const;
    void setDataSource(QVEEditorChildViewDataSource* source) { dataSource_ = source; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Places the parts below the header; the header spans the top.
    virtual void layoutContent() {}

private:
    QVESectionButton* sectionHeader_ = nullptr;
    QVEPanelSectionDelegate* sectionDelegate_ = nullptr;
    QVEEditorChildViewDataSource* dataSource_ = nullptr;
};
