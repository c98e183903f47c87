/*
 * Places widgets by solving linear constraints between their edges, centres and sizes. Active
 * constraints sit in one process-wide registry; switching one on or off, or changing an active
 * one, posts a pass for its window unless one is already waiting. The pass lets views update their
 * constraints, collects those of the window, splits the views into connected groups and solves
 * each group for x, y, width and height in window coordinates. Only views that have turned mask
 * translation off are moved; for the others and the window, the current frame is input. The shared
 * lists have no locking, so calls belong on the GUI thread.
 */
#include <platform/appkit/constraints.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/view.h>

#include <QEvent>
#include <QHash>
#include <QSet>
#include <QTimer>

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <map>

namespace appkit {

namespace {

// Kept as a dynamic property on the widget; one that never had it set counts as translating.
const char* const kTranslatesProperty = "appkit.translatesAutoresizingMask";

// Holds shared pointers, so an active constraint stays alive after its creator drops its own
// reference.
std::vector<std::shared_ptr<LayoutConstraint>>& registry() {
    static std::vector<std::shared_ptr<LayoutConstraint>> active;
    return active;
}

// Windows with a pass posted; a window gone before its pass leaves a null entry.
std::vector<QPointer<QWidget>>& pendingWindows() {
    static std::vector<QPointer<QWidget>> pending;
    std::erase_if(pending, [](const QPointer<QWidget>& w) { return w.isNull(); });
    return pending;
}

bool isPending(QWidget* window) {
    const auto& pending = pendingWindows();
    return std::find(pending.begin(), pending.end(), window) != pending.end();
}

// Relays out when a view that others are measured against changes size.
class ResizeWatcher : public QObject {
public:
    // Created at first use and never destroyed, so widgets torn down late still have a valid
    // filter.
    static ResizeWatcher& shared() {
        static ResizeWatcher* watcher = new ResizeWatcher;
        return *watcher;
    }
    // The set keeps a widget used by many constraints from collecting a destroyed connection for
    // each. Taking it out on destruction lets a later widget at the same address be watched in
    // turn.
    void watch(QWidget* w) {
        if (w && !watched_.contains(w)) {
            watched_.insert(w);
            w->installEventFilter(this);
            connect(w, &QObject::destroyed, this, [this, w] { watched_.remove(w); });
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Only posts a pass, so a burst of resizes costs one layout. The cast holds because
        // watch() takes nothing but widgets.
        if (e->type() == QEvent::Resize) LayoutEngine::setNeedsLayout(static_cast<QWidget*>(o));
        return false;
    }

private:
    QSet<QObject*> watched_;
};

// Coefficients of one attribute over a view's (x, y, w, h).
std::array<double, 4> coefficients(LayoutAttribute a) {
    // Right is x + w, hence {1, 0, 1, 0}, and CenterX is x + w / 2. Leading and Trailing equal
    // Left and Right whatever the layout direction.
    switch (a) {
    case LayoutAttribute::Left:
    case LayoutAttribute::Leading:
        return {1, 0, 0, 0};
    case LayoutAttribute::Right:
    case LayoutAttribute::Trailing:
        return {1, 0, 1, 0};
    case LayoutAttribute::Top:
        return {0, 1, 0, 0};
    case LayoutAttribute::Bottom:
        return {0, 1, 0, 1};
    case LayoutAttribute::Width:
        return {0, 0, 1, 0};
    case LayoutAttribute::Height:
        return {0, 0, 0, 1};
    case LayoutAttribute::CenterX:
        return {1, 0, 0.5, 0};
    case LayoutAttribute::CenterY:
        return {0, 1, 0, 0.5};
    case LayoutAttribute::NotAnAttribute:
        break;
    }
    return {0, 0, 0, 0};
}

// One linear condition: the sum of coefficient * variable equals rhs, or is at most rhs for an
// inequality. Variables are numbered 4 * view index + 0 to 3 for x, y, width and height.
struct Row {
    std::vector<std::pair<int, double>> terms; // variable, coefficient
    double rhs = 0;
    double priority = 0;
    bool inequality = false; // terms <= rhs
};

QRectF windowRect(const QWidget* view, const QWidget* window) {
    // Coordinates are measured from the window's own corner, so its position on the screen must
    // not enter.
    if (view == window) return QRectF(QPointF(0, 0), QSizeF(view->size()));
    return QRectF(QPointF(view->mapTo(window, QPoint(0, 0))), QSizeF(view->size()));
}

// A negative extent means no preference on that axis, and layoutGroup then adds no row for it. A
// size hint of 0 counts as none.
QSizeF intrinsicSize(const QWidget* view) {
    if (const ViewHooks* h = hooks(view)) return h->intrinsicContentSize();
    const QSize hint = view->sizeHint();
    return {hint.width() > 0 ? double(hint.width()) : -1.0, hint.height() > 0 ? double(hint.height()) : -1.0};
}

// Solves the rows tier by tier (descending priority); inequalities in `enforced`
// count as equalities.
Eigen::VectorXd solveTiers(const std::vector<Row>& rows, const std::vector<bool>& enforced, int n) {
    std::map<double, std::vector<int>, std::greater<>> tiers;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].inequality || enforced[i]) tiers[rows[i].priority].push_back(int(i));
    Eigen::VectorXd x = Eigen::VectorXd::Zero(n);
    // Spans the directions that higher tiers left free. Each tier moves x only within it and so
    // cannot disturb what was settled before: once a higher tier sets a width to 100, a lower row
    // asking for 50 has no effect.
    Eigen::MatrixXd nullSpace = Eigen::MatrixXd::Identity(n, n);
    for (const auto& [priority, members] : tiers) {
        if (nullSpace.cols() == 0) break;
        Eigen::MatrixXd a = Eigen::MatrixXd::Zero(Eigen::Index(members.size()), n);
        Eigen::VectorXd b(Eigen::Index(members.size()));
        for (size_t r = 0; r < members.size(); ++r) {
            const Row& row = rows[size_t(members[r])];
            // Adds up because a variable can occur twice in a row, as when a constraint relates
            // two attributes of one view.
            for (auto [v, c] : row.terms) a(Eigen::Index(r), v) += c;
            b(Eigen::Index(r)) = row.rhs;
        }
        const Eigen::MatrixXd m = a * nullSpace;
        const Eigen::VectorXd residual = b - a * x;
        // The full V is needed: its columns past the rank are the directions this tier leaves
        // open, and a thin V can lack them.
        Eigen::JacobiSVD<Eigen::MatrixXd> svd(m, Eigen::ComputeThinU | Eigen::ComputeFullV);
        svd.setThreshold(1e-9);
        // A least-squares step, so rows of equal priority that conflict meet in the middle: widths
        // of 100 and 50 give 75.
        x += nullSpace * svd.solve(residual);
        const Eigen::Index rank = svd.rank();
        const Eigen::MatrixXd& v = svd.matrixV();
        nullSpace = nullSpace * v.rightCols(v.cols() - rank);
    }
    return x;
}

void layoutGroup(QWidget* window, const std::vector<QWidget*>& views,
                 const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    QHash<QWidget*, int> index;
    for (QWidget* v : views) index.insert(v, int(index.size()));
    const int n = int(views.size()) * 4;
    std::vector<Row> rows;
    auto addTerms = [&](Row& row, QWidget* v, LayoutAttribute a, double factor) {
        const auto c = coefficients(a);
        const int base = index.value(v) * 4;
        for (int k = 0; k < 4; ++k)
            if (c[size_t(k)] != 0) row.terms.emplace_back(base + k, factor * c[size_t(k)]);
    };
    for (const auto& c : constraints) {
        Row row;
        row.priority = c->priority();
        // Everything variable goes to the left side: left = other.right * 1 + 8 becomes x -
        // other.x - other.w = 8.
        addTerms(row, c->firstItem(), c->firstAttribute(), 1);
        if (c->secondItem() && c->secondAttribute() != LayoutAttribute::NotAnAttribute)
            addTerms(row, c->secondItem(), c->secondAttribute(), -c->multiplier());
        row.rhs = c->constant();
        if (c->relation() != LayoutRelation::Equal) {
            row.inequality = true;
            // Rows know only "at most", so both sides change sign: width >= 100 is stored as -w <=
            // -100.
            if (c->relation() == LayoutRelation::GreaterThanOrEqual) {
                for (auto& t : row.terms) t.second = -t.second;
                row.rhs = -row.rhs;
            }
        }
        rows.push_back(std::move(row));
    }
    // Frames that stay, intrinsic sizes, then where everything is now.
    constexpr double kTranslatedFrame = LayoutPriorityRequired - 0.5;
    // A constraint of priority 600 overrides an intrinsic size, one of 400 yields to it.
    constexpr double kIntrinsic = 500;
    for (QWidget* v : views) {
        const int base = index.value(v) * 4;
        const QRectF r = windowRect(v, window);
        const double now[4] = {r.x(), r.y(), r.width(), r.height()};
        const bool fixed = translatesAutoresizingMaskIntoConstraints(v);
        // A view that keeps its frame already has a size, so its intrinsic one is not consulted.
        const QSizeF intrinsic = fixed ? QSizeF(-1, -1) : intrinsicSize(v);
        for (int k = 0; k < 4; ++k) {
            Row row;
            row.terms.emplace_back(base + k, 1.0);
            row.rhs = now[k];
            // Priority 0 lies below what setPriority allows, so these rows settle only what
            // nothing else decides. With one for each variable of a free view, no variable stays
            // undetermined.
            row.priority = fixed ? kTranslatedFrame : 0;
            rows.push_back(row);
        }
        if (intrinsic.width() >= 0) rows.push_back({{{base + 2, 1.0}}, intrinsic.width(), kIntrinsic, false});
        if (intrinsic.height() >= 0) rows.push_back({{{base + 3, 1.0}}, intrinsic.height(), kIntrinsic, false});
    }
    // Inequalities start out ignored. With an intrinsic width of 80 and a required width >= 100,
    // the first solution gives 80, the row is exceeded by 20, and solving again with it as an
    // equality gives 100.
    std::vector<bool> enforced(rows.size(), false);
    Eigen::VectorXd x = solveTiers(rows, enforced, n);
    // Inequalities broken by the solution join their tier, most broken first.
    for (size_t round = 0; round < rows.size(); ++round) {
        double worst = 1e-6;
        int worstRow = -1;
        for (size_t i = 0; i < rows.size(); ++i) {
            // A row once enforced stays so and is not tested again, even if a higher tier keeps it
            // broken; each round therefore adds a new row and the loop ends.
            if (!rows[i].inequality || enforced[i]) continue;
            double value = -rows[i].rhs;
            for (auto [v, c] : rows[i].terms) value += c * x(v);
            if (value > worst) {
                worst = value;
                worstRow = int(i);
            }
        }
        if (worstRow < 0) break;
        enforced[size_t(worstRow)] = true;
        x = solveTiers(rows, enforced, n);
    }
    // Outer views first, so inner ones are placed against their parents' new places.
    std::vector<QWidget*> order;
    for (QWidget* v : views)
        if (!translatesAutoresizingMaskIntoConstraints(v) && v != window) order.push_back(v);
    auto depth = [](const QWidget* w) {
        int d = 0;
        for (; w; w = w->parentWidget()) ++d;
        return d;
    };
    std::stable_sort(order.begin(), order.end(), [&](QWidget* a, QWidget* b) { return depth(a) < depth(b); });
    for (QWidget* v : order) {
        const int base = index.value(v) * 4;
        // Looked up inside the loop because the parent may have just been moved; the solution is
        // in window coordinates, geometry in the parent's.
        const QPoint parentOrigin = v->parentWidget() ? v->parentWidget()->mapTo(window, QPoint(0, 0)) : QPoint();
        // A constraint with a constant that is no number leaves the views where they are.
        bool finite = true;
        // The bound also keeps the rounded values within the range of int.
        for (int k = 0; k < 4; ++k) finite = finite && std::isfinite(x(base + k)) && std::abs(x(base + k)) < 1e7;
        if (!finite) continue;
        const int left = int(roundHalfAway(x(base))), top = int(roundHalfAway(x(base + 1)));
        // A solution with a negative size collapses the view to 0.
        const int w = std::max(0, int(roundHalfAway(x(base + 2)))), h = std::max(0, int(roundHalfAway(x(base + 3))));
        setQtGeometry(v, QRect(QPoint(left, top) - parentOrigin, QSize(w, h)));
    }
}

void runUpdateConstraints(QWidget* window) {
    QList<QWidget*> all = window->findChildren<QWidget*>();
    all.prepend(window);
    for (QWidget* w : all) {
        ViewHooks* h = hooks(w);
        if (h && h->needsUpdateConstraints()) {
            // Cleared before the call, so a request made inside updateConstraints survives for the
            // next pass.
            h->setNeedsUpdateConstraints(false);
            h->updateConstraints();
        }
    }
}

} // namespace

std::shared_ptr<LayoutConstraint> LayoutConstraint::make(QWidget* first, LayoutAttribute a, LayoutRelation relation,
                                                         QWidget* second, LayoutAttribute b, double multiplier,
                                                         double constant) {
    std::shared_ptr<LayoutConstraint> c(new LayoutConstraint);
    c->first_ = first;
    c->second_ = second;
    c->a_ = a;
    c->b_ = b;
    c->relation_ = relation;
    c->multiplier_ = multiplier;
    c->constant_ = constant;
    // A weak reference to itself, from which setActive gets the shared pointer for the registry; a
    // strong one would keep the constraint alive for good.
    c->self_ = c;
    return c;
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::make(QWidget* first, LayoutAttribute a, double constant) {
    // With no second attribute, layoutGroup adds no second term and the multiplier is unused: the
    // attribute simply equals the constant.
    return make(first, a, LayoutRelation::Equal, nullptr, LayoutAttribute::NotAnAttribute, 0, constant);
}

void LayoutConstraint::setConstant(double c) {
    constant_ = c;
    // An inactive constraint affects no layout; its new value is picked up when it is activated.
    if (active_) LayoutEngine::setNeedsLayout(first_);
}

void LayoutConstraint::setPriority(double p) {
    // The lower limit keeps constraints above the priority 0 rows that layoutGroup adds for
    // current frames.
    priority_ = std::clamp(p, 1.0, LayoutPriorityRequired);
    if (active_) LayoutEngine::setNeedsLayout(first_);
}

void LayoutConstraint::setActive(bool on) {
    // Repeating the current state does nothing, so a constraint is registered at most once.
    if (on == active_ || !first_) return;
    auto& all = registry();
    if (on) {
        all.push_back(self_.lock());
        ResizeWatcher::shared().watch(first_->window());
        // Views that translate their mask feed their frames into the solution, so a resize of one
        // calls for a new pass. The other views get their sizes from the pass itself.
        for (QWidget* item : {first_.data(), second_.data()})
            if (item && translatesAutoresizingMaskIntoConstraints(item)) ResizeWatcher::shared().watch(item);
    } else {
        std::erase_if(all, [this](const auto& c) { return c.get() == this; });
    }
    active_ = on;
    LayoutEngine::setNeedsLayout(first_);
}

void LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& c : constraints)
        if (c) c->setActive(true);
}

void LayoutConstraint::deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& c : constraints)
        if (c) c->setActive(false);
}

bool translatesAutoresizingMaskIntoConstraints(const QWidget* view) {
    const QVariant v = view->property(kTranslatesProperty);
    return !v.isValid() || v.toBool();
}

void setTranslatesAutoresizingMaskIntoConstraints(QWidget* view, bool on) {
    view->setProperty(kTranslatesProperty, on);
}

// Changes made in one turn of the event loop share a single pass, since the window stays pending
// until layoutIfNeeded takes it off the list. A null view is accepted, as a constraint's first
// item may be gone.
void LayoutEngine::setNeedsLayout(QWidget* view) {
    if (!view) return;
    QWidget* window = view->window();
    if (isPending(window)) return;
    pendingWindows().emplace_back(window);
    QPointer<QWidget> guard(window);
    QTimer::singleShot(0, window, [guard] {
        if (guard) layoutIfNeeded(guard);
    });
}

std::vector<std::shared_ptr<LayoutConstraint>> LayoutEngine::activeConstraints(const QWidget* window) {
    std::vector<std::shared_ptr<LayoutConstraint>> result;
    auto& all = registry();
    // Constraints whose first view is gone leave the registry here, whichever window is asked
    // about.
    std::erase_if(all, [](const auto& c) { return !c->firstItem(); });
    for (const auto& c : all) {
        if (c->firstItem()->window() != window) continue;
        // Tells a constraint whose second view was destroyed from one that never had any; only the
        // latter still applies.
        if (c->secondAttribute() != LayoutAttribute::NotAnAttribute && !c->secondItem()) continue;
        result.push_back(c);
    }
    return result;
}

void LayoutEngine::layoutIfNeeded(QWidget* view) {
    if (!view) return;
    QWidget* window = view->window();
    // Taken off first, so a change made during this pass can post another.
    std::erase(pendingWindows(), window);
    // Must come before the constraints are collected, since updateConstraints may activate or
    // deactivate some.
    runUpdateConstraints(window);
    const auto constraints = activeConstraints(window);
    if (constraints.empty()) return;
    // Groups of views that constraints connect (union-find).
    QHash<QWidget*, QWidget*> parent;
    // Follows the links to the group's representative and shortens the path on the way back. A
    // view that is its own parent is a representative.
    std::function<QWidget*(QWidget*)> find = [&](QWidget* w) {
        QWidget* p = parent.value(w, w);
        if (p == w) return w;
        QWidget* root = find(p);
        parent[w] = root;
        return root;
    };
    std::vector<QWidget*> views;
    auto add = [&](QWidget* w) {
        if (w && !parent.contains(w)) {
            parent.insert(w, w);
            views.push_back(w);
        }
    };
    for (const auto& c : constraints) {
        add(c->firstItem());
        add(c->secondItem());
        // Both ends now share a representative: constraints a-b and b-c put a, b and c in one
        // group, while d-e stays apart and is solved by itself.
        if (c->secondItem()) parent[find(c->firstItem())] = find(c->secondItem());
    }
    QHash<QWidget*, std::vector<QWidget*>> groupViews;
    QHash<QWidget*, std::vector<std::shared_ptr<LayoutConstraint>>> groupConstraints;
    // Representatives change while groups merge, so sorting into groups waits until all
    // constraints are joined.
    for (QWidget* v : views) groupViews[find(v)].push_back(v);
    // The first item is enough as a key, because the second is in the same group.
    for (const auto& c : constraints) groupConstraints[find(c->firstItem())].push_back(c);
    for (auto it = groupViews.begin(); it != groupViews.end(); ++it) {
        // A group made up only of views that keep their frames has nothing to move, so the solve
        // is skipped.
        const bool anyFree = std::any_of(it->begin(), it->end(),
                                         [](QWidget* w) { return !translatesAutoresizingMaskIntoConstraints(w); });
        if (anyFree) layoutGroup(window, *it, groupConstraints.value(it.key()));
    }
}

} // namespace appkit
