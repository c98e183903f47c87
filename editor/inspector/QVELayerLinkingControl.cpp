/*
 * Shows a file button beside a coloured dot that tells whether the linked assets of the selected
 * items exist. The linked name reaches the button through keyedReceivers(), while
 * selectionUpdated() handles what depends on the whole selection: the button's enabled state, the
 * dot's colour and a coach mark when a lone item's asset is not found.
 */
#include <platform/appkit/geometry.h>
#include <library/model/QFNModel.h>
#include <library/model/QFNProtocols.h>
#include <editor/inspector/QVELayerLinkingControl.h>
#include <editor/widgets/aligner/QVEControlAligner.h>
#include <editor/widgets/controls/QVEEditorChildViewDataSource.h>
#include <editor/widgets/controls/QVEFileButton.h>

#include <QPainter>

namespace {

constexpr double kDot = 10;

// One presenter serves all instances. It is shared through this static, and selectionUpdated()
// tests that it is set before calling it.
QVELayerLinkingControl::CoachMarkPresenter& presenter() {
    static QVELayerLinkingControl::CoachMarkPresenter shared;
    return shared;
}

class Dot : public QWidget {
public:
    explicit Dot(QWidget* parent) : QWidget(parent) {}
    QColor color = Qt::red;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(rect());
    }
};

} // namespace

void QVELayerLinkingControl::setCoachMarkPresenter(CoachMarkPresenter show) { presenter() = std::move(show); }

QVELayerLinkingControl::QVELayerLinkingControl(QWidget* parent) : QVEResizingContainer(parent) {
    button_ = new QVEFileButton(this);
    indicator_ = new Dot(this);
    appkit::setFrameSize(indicator_, {kDot, kDot});
}

QSizeF QVELayerLinkingControl::resizeInSize(const QSizeF& size) {
    if (const auto kept = keptLayout(size.width())) return *kept;
    const double buttonHeight = appkit::frame(button_).height();
    // With a button 24 high the dot is offset by 7, and centring the button on the dot then puts
    // the button's own y back at the inset.
    appkit::setFrameOrigin(indicator_, {inset_.x(), inset_.y() + (buttonHeight - kDot) / 2});
    QVEControlAligner::alignView(
        button_, indicator_,
        QVEControlAlignmentRule(QVEControlAlignmentRule::ViewMinX | QVEControlAlignmentRule::ReferenceMaxX |
                                QVEControlAlignmentRule::ViewMidY | QVEControlAlignmentRule::ReferenceMidY),
        mediumMargin, 0);
    // Read after the alignment, since the width left over depends on the button's new x.
    const QRectF b = appkit::frame(button_);
    button_->setPreferredContentSize({size.width() - b.x(), b.height()});
    appkit::setFrame(button_, QRectF(b.x(), b.y(), size.width() - b.x(), b.height()));
    return keepLayout(fitFrameToSubviews(size.width()), size.width());
}

QVEKeyedReceivers QVELayerLinkingControl::keyedReceivers() const { return {{QStringLiteral("linkedName"), button_}}; }

void QVELayerLinkingControl::setIndicatorColor(const QColor& color) {
    indicatorColor_ = color;
    // The cast holds because the constructor puts a Dot in indicator_; any other widget there
    // would break it.
    static_cast<Dot*>(indicator_)->color = color;
    indicator_->update();
}

void QVELayerLinkingControl::selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) {
    // The object is kept beside its interface because the model check further down casts from the
    // object.
    QList<std::pair<QFNFileLinking*, foundation::Object*>> kept;
    for (const foundation::ObjectRef& item : items) {
        // Models link files; the cast across to the interface is only for other items.
        QFNFileLinking* linking = qobject_cast<QFNModel*>(item.get());
        if (!linking) linking = dynamic_cast<QFNFileLinking*>(item.get());
        if (linking) kept.append({linking, item.get()});
    }
    // Without an item that links files, the button and the dot keep their last state.
    if (kept.isEmpty()) return;
    if (kept.size() == 1) {
        button_->setEnabled(true);
    } else {
        button_->setEnabled(false);
        button_->setStandardizedValue(QStringLiteral("Multiple Values"));
    }
    int existing = 0;
    // Without a data source nothing counts as existing, and the dot turns red. With three items,
    // two of them found, it turns yellow.
    for (const auto& [linking, item] : kept)
        if (dataSource && dataSource->assetExistsForName(linking->linkedName(), linking->linkedType())) ++existing;
    setIndicatorColor(existing == 0            ? QColor(Qt::red)
                      : existing < kept.size() ? QColor(Qt::yellow)
                                               : QColor(Qt::green));
    // A widget without a parent is its own window, so the mark appears only when the control sits
    // inside another one.
    if (existing != 0 || kept.size() != 1 || !window() || window() == this) return;
    // A model that has submodels gets no mark, although its dot is red.
    if (auto* model = qobject_cast<QFNModel*>(kept.first().second); model && !model->submodels().isEmpty()) return;
    if (presenter())
        presenter()(assetLinkingTutorial(), QStringLiteral("Click here to access your asset library"), button_,
                    window());
}
