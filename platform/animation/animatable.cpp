#include <platform/foundation/framerequests.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <platform/animation/completion.h>
#include <platform/animation/program.h>
#include <platform/animation/transaction.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>

namespace animation {

namespace detail {

struct alignas(64) Entry {
    // What a frame reads, in its first cache line.
    double startWall = 0;     // media time at which activeAtStart was current
    double activeAtStart = 0; // active time at startWall
    double speed = 1;
    double active = 0;
    double pausedActive = 0;
    bool paused = false;
    bool removedOnCompletion = true;
    bool startReported = false;
    bool stopReported = false;
    Program program;
    QString key;
    AnimationRef animation;
    std::vector<QString> keyPaths; // of the program's leaves, as the animation names them
    std::vector<std::shared_ptr<CompletionGroup>> completions;

    double activeTime(double now) const { return paused ? pausedActive : activeAtStart + (now - startWall) * speed; }
    bool finishedAt(double tActive) const { return !paused && std::isfinite(active) && tActive >= active; }

    void reportStart();
    void reportStop(bool finished) {
        if (stopReported) return;
        stopReported = true;
        foundation::MainQueue::main().async([a = animation, finished, groups = std::move(completions)] {
            a->notifyStop(finished);
            for (const auto& g : groups) g->leave();
        });
        completions.clear();
    }
};

struct TargetState {
    static void* operator new(size_t size) { return allocateBlock(size); }
    static void operator delete(void* p, size_t size) { releaseBlock(static_cast<std::byte*>(p), size); }

    // What a frame reads first, in the first cache line.
    Animatable* owner = nullptr;
    RunVector<Entry> entries;
    RunVector<Channel> channels;
    std::vector<QString> channelKeyPaths; // resolved, one per channel
    int animatorIndex = -1;
    std::vector<std::pair<QString, Value>> pendingChanges; // implicit animations being made

    int channelFor(KeyPathId id) const {
        for (size_t i = 0; i < channels.size(); ++i)
            if (channels[i].id == id) return int(i);
        return -1;
    }
    int findEntry(const QString& key) const {
        if (key.isEmpty()) return -1;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].key == key) return int(i);
        return -1;
    }
    void bind(Entry& e);
    void release(const Entry& e) {
        for (const Leaf& leaf : e.program.view().leaves)
            if (leaf.channel >= 0) --channels[size_t(leaf.channel)].users;
    }
    void removeAt(size_t index, bool finished) {
        noteChange();
        Entry e = std::move(entries[index]);
        entries.erase(entries.begin() + qsizetype(index));
        release(e);
        e.reportStop(finished);
    }
    bool needsSampling() const {
        if (!entries.empty()) return true;
        for (const Channel& c : channels)
            if (c.showing) return true;
        return false;
    }
    void sample(double now, std::vector<Accumulator>& scratch);
    static void noteChange();
    static void notePackingChanged();
    double nextChange(double now) const;
    // Whether the target's frame at now is one compact run that reports nothing: its
    // values then wait in the batch for their curves, handed over by applyBatched.
    bool canBatch(double now) const {
        if (entries.size() != 1 || !entries[0].program.compact()) return false;
        const Entry& e = entries[0];
        const double t = e.activeTime(now);
        if (t >= 0 && !e.startReported && !e.stopReported) return false;
        return !e.finishedAt(t);
    }
    void applyValues(const Value* values, const bool* has, size_t count);
    void handOver(size_t channel, bool has, const Value& value) {
        Channel& c = channels[channel];
        if (has) {
            if (!c.showing) { // a store every frame would dirty the line
                c.showing = true;
                notePackingChanged();
            }
            owner->applyTypedPresentationValue(c.id, value);
        } else if (c.showing) {
            c.showing = false;
            notePackingChanged();
            const QString keyPath = channelKeyPaths[channel];
            owner->presentationValueCleared(keyPath);
        }
    }
    void evaluateAll(double now, EvalContext& ctx, bool skipFinished) const;
};

} // namespace detail

using detail::Accumulator;
using detail::Channel;
using detail::CompactGroup;
using detail::Entry;
using detail::TargetState;

// ---- Animator ----

struct Animator::Impl {
    std::vector<TargetState*> targets;
    // The targets themselves, by the same index: a frame writes to each, and on a used
    // heap they lie anywhere; this list lets them be fetched early without a chain.
    std::vector<const Animatable*> owners;
    std::vector<Accumulator> scratch; // reused by every target, so it stays in cache
    // What a frame reads of the targets whose frame is one compact run that reports
    // nothing, one record each in the targets' order, made again after any change: a
    // frame streams through these instead of fetching each target's state, run and
    // channels. Valid while changes == packedChanges.
    detail::PackedRuns packed;
    bool packedStale = true;
    uint64_t packedChanges = 0; // changes when packed was made
    void pack();
    // Targets whose values wait for their segment curves, solved together (see
    // PendingSegments); one value per channel each, from values.
    struct Batched {
        TargetState* state;
        size_t index;
        uint32_t first;
        const detail::PackedRun* run; // its record, when gathered from one
    };
    static constexpr size_t kBatchTargets = 48, kBatchValues = 128;
    Batched batch[kBatchTargets];
    size_t batched = 0;
    bool handOvers = false; // some target in the batch takes values by call
    std::vector<Value> values = std::vector<Value>(kBatchValues);
    bool has[kBatchValues];
    uint32_t valuesUsed = 0;
    detail::PendingSegments pending;
    // Counts changes to runs and targets: a target's handler that changes any while a
    // batch is handed over leaves the rest of the batch to be sampled again.
    uint64_t changes = 0;
    bool sampling = false;
    int holes = 0;
    double lastSample = -std::numeric_limits<double>::infinity();

    void add(TargetState& s) {
        if (s.animatorIndex >= 0) return;
        s.animatorIndex = int(targets.size());
        targets.push_back(&s);
        owners.push_back(s.owner);
        packedStale = true;
    }
    void remove(TargetState& s) {
        ++changes;
        if (s.animatorIndex < 0) return;
        targets[size_t(s.animatorIndex)] = nullptr;
        owners[size_t(s.animatorIndex)] = nullptr;
        s.animatorIndex = -1;
        ++holes;
        packedStale = true;
    }
    void compact() {
        if (holes == 0) return;
        size_t out = 0;
        for (size_t i = 0; i < targets.size(); ++i) {
            if (!targets[i]) continue;
            targets[i]->animatorIndex = int(out);
            owners[out] = owners[i];
            targets[out++] = targets[i];
        }
        targets.resize(out);
        owners.resize(out);
        holes = 0;
        packedStale = true;
    }

    // Adds the target at index to the batch; false when it does not fit.
    bool gather(TargetState& s, size_t index, double now) {
        const uint32_t count = uint32_t(s.channels.size());
        const Entry& e = s.entries[0];
        const CompactGroup& group = *e.program.compact();
        if (batched == kBatchTargets || valuesUsed + count > kBatchValues || !pending.fits(group.children))
            return false;
        Value* v = values.data() + valuesUsed;
        bool* h = has + valuesUsed;
        for (uint32_t k = 0; k < count; ++k) {
            v[k].type = s.channels[k].type;
            h[k] = false;
        }
        detail::gatherCompact(group, e.activeTime(now), v, h, pending);
        batch[batched++] = {&s, index, valuesUsed, nullptr};
        handOvers = true;
        valuesUsed += count;
        return true;
    }

    // The same from a target's record; false when it does not fit.
    bool gather(const detail::PackedRun& r, size_t index, double t) {
        const uint32_t count = r.staged ? r.channels : 0;
        // Each leaf takes one channel: no more segments than channels.
        if (batched == kBatchTargets || valuesUsed + count > kBatchValues || !pending.fits(r.channels)) return false;
        packed.gather(r, t, values.data() + valuesUsed, pending);
        batch[batched++] = {targets[index], index, valuesUsed, &r};
        handOvers = handOvers || r.staged;
        valuesUsed += count;
        return true;
    }

    // Solves the batch's curves and hands its values over, target by target in order.
    void flush(double now) {
        detail::finishSegments(pending);
        if (handOvers) handOver(now);
        batched = 0;
        handOvers = false;
        valuesUsed = 0;
    }
    void handOver(double now) {
        const uint64_t before = changes;
        for (size_t i = 0; i < batched; ++i) {
            const Batched& b = batch[i];
            TargetState* s = b.state;
            if (targets[b.index] != s) continue; // died in an earlier target's handler
            if (changes == before && b.run) {
                // Every channel shows already and takes a value this frame; those with a
                // place have it.
                if (!b.run->staged) continue;
                double* const* places = b.run->places();
                for (uint32_t k = 0; k < b.run->channels; ++k) {
                    if (places[k]) continue;
                    Value& v = values[b.first + k];
                    v.type = s->channels[k].type;
                    s->owner->applyTypedPresentationValue(s->channels[k].id, v);
                }
                continue;
            }
            if (changes == before)
                s->applyValues(values.data() + b.first, has + b.first, s->channels.size());
            else
                s->sample(now, scratch); // a handler changed runs: what was computed may be stale
            if (targets[b.index] == s && !s->needsSampling()) remove(*s);
        }
    }
};

Animator::Animator() : d(new Impl) {}

Animator& Animator::shared() {
    static Animator* animator = new Animator; // never destroyed: targets may outlive statics
    return *animator;
}

void Animator::Impl::pack() {
    packed.clear();
    std::vector<double*> places;
    for (size_t i = 0; i < targets.size(); ++i) {
        const TargetState* s = targets[i];
        if (!s || s->entries.size() != 1) continue;
        const Entry& e = s->entries[0];
        const CompactGroup* group = e.program.compact();
        if (!group || e.paused || !e.startReported || e.stopReported) continue;
        if (group->speed != e.speed || group->active != e.active) continue;
        // Every channel must show already and take a value from the run each frame.
        if (s->channels.size() > 0xFF) continue;
        std::bitset<0x100> covered;
        const std::byte* at = reinterpret_cast<const std::byte*>(group + 1);
        for (uint32_t k = 0; k < group->children; ++k) {
            const auto& leaf = *reinterpret_cast<const detail::CompactLeaf*>(at);
            at += leaf.bytes();
            if (leaf.channel < 0) continue;
            if (covered[size_t(leaf.channel)]) break; // two leaves on one channel: the full way
            covered[size_t(leaf.channel)] = true;
        }
        bool ok = at == reinterpret_cast<const std::byte*>(group) + e.program.compactBytes();
        // Values in place are written before those handed over by call; from the first
        // channel without a place on, all go by call, so each channel still writes after
        // the ones before it, as the full way does (a call may write where a later place is).
        places.clear();
        bool byCall = false;
        for (size_t k = 0; k < s->channels.size(); ++k) {
            const Channel& c = s->channels[k];
            ok = ok && c.showing && covered[k];
            double* place = byCall ? nullptr : s->owner->presentationSlot(c.id, componentCount(c.type));
            byCall = !place;
            places.push_back(place);
        }
        if (ok) packed.append(*group, e.startWall, e.activeAtStart, uint32_t(i), places.data(), places.size());
    }
    packedStale = false;
    packedChanges = changes;
}

void Animator::sample() { sample(currentMediaTime()); }

void Animator::sample(double now) {
    if (d->sampling) return; // a target that samples from inside a frame gets nothing
    d->sampling = true;
    d->lastSample = now;
    if (d->packedStale) d->pack();
    // Targets added while sampling are sampled too; targets that die leave a hole.
    auto& targets = d->targets;
    // The records. The places they write may lie anywhere on a used heap, but are not
    // fetched ahead: such prefetches stall the frame once the processor's miss buffers are
    // full, where the writes themselves wait in the store buffer while the frame goes on.
    const detail::PackedRun* run = d->packed.begin();
    const detail::PackedRun* end = d->packed.end();
    for (size_t i = 0;; ++i) {
        if (i >= targets.size()) {
            if (d->batched) d->flush(now); // its handlers may add targets
            if (i >= targets.size()) break;
        }
        const size_t n = targets.size();
        if (run != end && run->target == i) {
            const detail::PackedRun& r = *run;
            run = run->next();
            if (d->changes != d->packedChanges) {
                run = end; // a handler changed runs: the records may be stale
            } else {
                const detail::PackedTiming& timing = d->packed.timing(r);
                const double t = r.activeAtStart + (now - r.startWall) * timing.speed;
                if (t >= 0 && t < timing.active && targets[i]) {
                    if (d->gather(r, i, t)) continue;
                    d->flush(now); // full
                    if (d->changes == d->packedChanges && targets[i] && d->gather(r, i, t)) continue;
                    if (!targets[i]) continue;
                }
            }
        }
        // What a frame reads of any other target: its state, then its runs, channels and
        // programs, and the target itself, which takes the values. On a used heap each may
        // lie anywhere: start the loads well ahead, each link once the one before it is in.
        // A target's state, runs and programs are read when it joins the batch, the target
        // itself when the batch is handed over.
        if (i + 24 < n) {
            if (const auto* owner = reinterpret_cast<const char*>(d->owners[i + 24])) {
                __builtin_prefetch(owner, 1);
                __builtin_prefetch(owner + 64, 1);
            }
            if (targets[i + 24]) __builtin_prefetch(targets[i + 24]);
        }
        if (i + 16 < n) {
            if (const TargetState* later = targets[i + 16]) {
                if (!later->entries.empty()) __builtin_prefetch(later->entries.data());
                __builtin_prefetch(later->channels.data());
            }
        }
        if (i + 8 < n && targets[i + 8])
            for (const Entry& e : targets[i + 8]->entries) e.program.prefetch();
        TargetState* s = targets[i];
        if (!s) continue;
        if (s->canBatch(now)) {
            if (d->gather(*s, i, now)) continue;
            d->flush(now); // full
            if (targets[i] == s && s->canBatch(now) && d->gather(*s, i, now)) continue;
        } else if (d->batched) {
            d->flush(now); // the batch's values go first, as they were computed first
        }
        if (targets[i] != s) continue;
        s->sample(now, d->scratch);
        if (d->targets[i] == s && !s->needsSampling()) d->remove(*s);
    }
    d->compact();
    d->sampling = false;
}

double Animator::nextChangeTime(double now) const {
    double next = std::numeric_limits<double>::infinity();
    for (const TargetState* s : d->targets) {
        if (!s) continue;
        next = std::min(next, s->nextChange(now));
        if (next <= now) break;
    }
    return next;
}

bool Animator::isAnimating() const {
    for (TargetState* s : d->targets)
        if (s && s->needsSampling()) return true;
    return false;
}

int Animator::targetCount() const { return int(d->targets.size()) - d->holes; }

double Animator::lastSampleTime() const { return d->lastSample; }

// ---- Target state ----

namespace detail {

void TargetState::notePackingChanged() { Animator::shared().d->packedStale = true; }

void TargetState::noteChange() {
    ++Animator::shared().d->changes;
    Animator::shared().d->packedStale = true;
    foundation::requestFrame();
}

void Entry::reportStart() {
    if (startReported || stopReported) return;
    startReported = true;
    TargetState::notePackingChanged(); // the run may be packed from now on
    foundation::MainQueue::main().async([a = animation] { a->notifyStart(); });
}

double TargetState::nextChange(double now) const {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    if (entries.empty()) return needsSampling() ? now : kNever; // a value to hand back
    double next = kNever;
    for (const Entry& e : entries) {
        if (e.paused || e.stopReported) continue;
        if (!(e.speed > 0)) return now;
        const double t = e.activeTime(now);
        if (e.finishedAt(t)) return now;
        double at = detail::nextChange(e.program.view(), t);
        if (!e.startReported) at = std::min(at, 0.0);
        if (std::isfinite(e.active)) at = std::min(at, e.active);
        if (!(at > t)) return now;
        next = std::min(next, e.startWall + (at - e.activeAtStart) / e.speed);
    }
    return next;
}

void TargetState::bind(Entry& e) {
    const ProgramView program = e.program.view();
    for (size_t i = 0; i < program.leaves.count; ++i) {
        Leaf& leaf = program.leaves[i];
        const QString resolved = owner->resolveKeyPath(e.keyPaths[i]);
        const KeyPathId id = keyPathId(resolved);
        if (!id.isValid()) continue;
        int index = channelFor(id);
        if (index < 0) {
            Channel ch;
            ch.id = id;
            ch.type = Value::fromVariant(owner->modelValueForKeyPath(resolved)).type;
            if (ch.type == ValueType::None) ch.type = leaf.type;
            if (ch.type == ValueType::None) continue; // nothing known to animate
            ch.rotation = resolved == QLatin1String("rotation") || resolved.endsWith(QLatin1String(".rotation"));
            index = int(channels.size());
            channels.push_back(ch);
            channelKeyPaths.push_back(resolved);
        }
        Channel& ch = channels[size_t(index)];
        if (leaf.type != ValueType::None) {
            Value probe;
            probe.type = leaf.type;
            if (!convertValue(probe, ch.type)) {
                qWarning("animation: values for \"%s\" do not match its type; ignored", qPrintable(resolved));
                continue;
            }
        }
        leaf.type = ch.type;
        leaf.channel = index;
        ++ch.users;
    }
    e.program.bindCompact();
}

void TargetState::evaluateAll(double now, EvalContext& ctx, bool skipFinished) const {
    for (const Entry& e : entries) {
        const double t = e.activeTime(now);
        if (skipFinished && e.finishedAt(t) && e.removedOnCompletion) continue;
        evaluate(e.program.view(), t, ctx);
    }
}

void TargetState::sample(double now, std::vector<Accumulator>& scratch) {
    const size_t count = channels.size();
    if (scratch.size() < count) scratch.resize(count);
    for (size_t i = 0; i < count; ++i) {
        scratch[i].has = false;
        scratch[i].modelFetched = false;
    }
    EvalContext ctx{owner, channels.data(), scratch.data(), -1};
    bool anyRemoved = false;
    for (Entry& e : entries) {
        const double t = e.activeTime(now);
        if (t >= 0) e.reportStart();
        if (e.finishedAt(t)) {
            e.reportStart();
            e.reportStop(true);
            if (e.removedOnCompletion) {
                anyRemoved = true;
                continue;
            }
        }
        if (const CompactGroup* group = e.program.compact())
            evaluateCompact(*group, t, ctx);
        else
            evaluate(e.program.view(), t, ctx);
    }
    if (anyRemoved) {
        for (size_t i = entries.size(); i-- > 0;) {
            Entry& e = entries[i];
            if (e.stopReported && e.removedOnCompletion && e.finishedAt(e.activeTime(now))) removeAt(i, true);
        }
    }
    // Hand the values over last, so a target that reacts by changing its animations does
    // not disturb the evaluation.
    for (size_t i = 0; i < count && i < channels.size(); ++i) handOver(i, scratch[i].has, scratch[i].value);
}

void TargetState::applyValues(const Value* values, const bool* has, size_t count) {
    for (size_t i = 0; i < count && i < channels.size(); ++i) handOver(i, has[i], values[i]);
}

} // namespace detail

// ---- Animatable ----

Animatable::Animatable() = default;

Animatable::~Animatable() {
    if (!state_) return;
    Animator::shared().d->remove(*state_);
    // Runs die with their target; whoever waits for them hears that they did not finish.
    for (Entry& e : state_->entries) e.reportStop(false);
}

TargetState& Animatable::state() {
    if (!state_) {
        state_ = std::make_unique<TargetState>();
        state_->owner = this;
    }
    return *state_;
}

void Animatable::presentationValueCleared(const QString& keyPath) {
    applyPresentationValue(keyPath, modelValueForKeyPath(keyPath));
}

QString Animatable::resolveKeyPath(const QString& keyPath) const { return keyPath; }

namespace {

// A target may write either form in terms of the other; the defaults that go from the
// typed form to the boxed one then must not come back round to themselves.
struct Reentry {
    const void* target = nullptr;
    uint32_t keyPath = 0;
};
thread_local Reentry readingModel, applyingValue;

struct ReentryScope {
    ReentryScope(Reentry& slot, const void* target, KeyPathId id) : slot_(slot), saved_(slot) {
        again = slot.target == target && slot.keyPath == id.value;
        slot = {target, id.value};
    }
    ~ReentryScope() { slot_ = saved_; }
    bool again;

private:
    Reentry& slot_;
    Reentry saved_;
};

} // namespace

bool Animatable::readModelValue(KeyPathId keyPath, Value& out) const {
    ReentryScope scope(readingModel, this, keyPath);
    if (scope.again) return false;
    out = Value::fromVariant(modelValueForKeyPath(keyPathName(keyPath)));
    return out.isValid();
}

double* Animatable::presentationSlot(KeyPathId, int) { return nullptr; }

void Animatable::applyTypedPresentationValue(KeyPathId keyPath, const Value& value) {
    ReentryScope scope(applyingValue, this, keyPath);
    if (scope.again) return;
    applyPresentationValue(keyPathName(keyPath), value.toVariant());
}

void Animatable::addAnimation(const AnimationRef& animation, const QString& key) {
    if (!animation) return;
    TargetState& s = state();
    s.noteChange();
    Entry e;
    e.key = key;
    e.animation = animation;
    e.program = detail::compile(*animation, e.keyPaths);
    s.bind(e);
    const double now = currentMediaTime();
    // The top node's timing, as compiled (non-finite numbers replaced).
    const detail::Timing& top = e.program.view().nodes[0].timing;
    e.startWall = top.begin != 0 ? top.begin : now;
    e.speed = top.speed;
    e.active = animation->activeDuration();
    e.removedOnCompletion = animation->isRemovedOnCompletion();
    e.completions = detail::openCompletionGroups();
    for (const auto& g : e.completions) g->join();
    const int old = s.findEntry(key);
    if (old >= 0) s.removeAt(size_t(old), false);
    if (e.activeTime(now) >= 0) e.reportStart();
    s.entries.push_back(std::move(e));
    Animator::shared().d->add(s);
}

AnimationRef Animatable::animationForKey(const QString& key) const {
    if (!state_) return nullptr;
    const int i = state_->findEntry(key);
    return i >= 0 ? state_->entries[size_t(i)].animation : nullptr;
}

bool Animatable::removeAnimationForKey(const QString& key) {
    if (!state_) return false;
    const int i = state_->findEntry(key);
    if (i < 0) return false;
    state_->removeAt(size_t(i), false);
    return true;
}

void Animatable::removeAllAnimations() {
    if (!state_) return;
    while (!state_->entries.empty()) state_->removeAt(0, false);
}

QStringList Animatable::animationKeys() const {
    QStringList keys;
    if (!state_) return keys;
    for (const Entry& e : state_->entries)
        if (!e.key.isEmpty()) keys << e.key;
    return keys;
}

bool Animatable::hasAnimations() const { return state_ && !state_->entries.empty(); }

void Animatable::pauseAnimationForKey(const QString& key) {
    if (!state_) return;
    const int i = state_->findEntry(key);
    if (i < 0) return;
    Entry& e = state_->entries[size_t(i)];
    if (e.paused) return;
    state_->noteChange();
    e.pausedActive = e.activeTime(currentMediaTime());
    e.paused = true;
}

void Animatable::resumeAnimationForKey(const QString& key) {
    if (!state_) return;
    const int i = state_->findEntry(key);
    if (i < 0) return;
    Entry& e = state_->entries[size_t(i)];
    if (!e.paused) return;
    state_->noteChange();
    e.paused = false;
    e.activeAtStart = e.pausedActive;
    e.startWall = currentMediaTime();
}

bool Animatable::isAnimationPaused(const QString& key) const {
    if (!state_) return false;
    const int i = state_->findEntry(key);
    return i >= 0 && state_->entries[size_t(i)].paused;
}

Value Animatable::typedPresentationValue(const QString& keyPath) const {
    const QString resolved = resolveKeyPath(keyPath);
    Value model = Value::fromVariant(modelValueForKeyPath(resolved));
    if (!state_) return model;
    const int index = state_->channelFor(keyPathId(resolved));
    if (index < 0) return model;
    // Own accumulators, so a query from inside a frame leaves the sampler's alone.
    std::vector<Accumulator> accs(state_->channels.size());
    detail::EvalContext ctx{this, state_->channels.data(), accs.data(), index};
    state_->evaluateAll(currentMediaTime(), ctx, true);
    const Accumulator& acc = accs[size_t(index)];
    return acc.has ? acc.value : model;
}

QVariant Animatable::presentationValue(const QString& keyPath) const {
    return typedPresentationValue(keyPath).toVariant();
}

void Animatable::willChangeValueForKeyPath(const QString& keyPath) {
    if (Transaction::disableActions() || !(Transaction::animationDuration() > 0)) return;
    TargetState& s = state();
    for (auto& p : s.pendingChanges)
        if (p.first == keyPath) return;
    s.pendingChanges.emplace_back(keyPath, typedPresentationValue(keyPath));
}

void Animatable::didChangeValueForKeyPath(const QString& keyPath) {
    if (!state_) return;
    auto& pending = state_->pendingChanges;
    for (size_t i = 0; i < pending.size(); ++i) {
        if (pending[i].first != keyPath) continue;
        const Value from = pending[i].second;
        pending.erase(pending.begin() + qsizetype(i));
        const Value to = Value::fromVariant(modelValueForKeyPath(resolveKeyPath(keyPath)));
        if (!from.isValid() || !to.isValid() || from == to) return;
        auto a = BasicAnimation::animationWithKeyPath(keyPath);
        a->setFromValue(from.toVariant());
        a->setToValue(to.toVariant());
        a->setDuration(Transaction::animationDuration());
        a->setTimingFunction(Transaction::animationTimingFunction());
        addAnimation(a, keyPath);
        return;
    }
}

} // namespace animation
