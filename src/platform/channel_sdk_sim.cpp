// The simulated channel SDK. It is stepped from the input phase, which runs
// at the start of every frame and also while the game is paused: a
// full-screen ad pauses the game, and must still be able to end.
#include <algorithm>

#include "platform/channel_sdk.h"
#include "platform/log.h"
#include "platform/scheduler.h"

namespace eng {

namespace {

constexpr size_t kHistory = 256;

// Appends to a history list, first dropping the oldest entry when 256 are held: the 257th item
// pushes out the first. A long session therefore cannot grow the lists of pages, toasts and
// vibrations without bound.
template <class T>
void Keep(std::vector<T>& list, T item) {
    if (list.size() >= kHistory) list.erase(list.begin());
    list.push_back(std::move(item));
}

// A request made without an owner counts as alive; one made with an owner lives only while its
// handle still resolves. The flag is kept beside the handle because an empty handle alone cannot
// tell "never had an owner" from "the owner is gone".
bool Alive(const RefBase& owner, bool hasOwner) { return !hasOwner || owner.GetObject() != nullptr; }

}  // namespace

// The start time is taken here, so networkUpAfter counts from the construction of the SDK and not
// from the start of the world.
SimChannelSdk::SimChannelSdk(World& world, ChannelSdkConfig config, EventLog* log)
    : world_(world), config_(std::move(config)), log_(log), startedAt_(world.time().realtimeSinceStartup) {}

// Queues fn for StepAnswers and never runs it here, so a caller gets control back before its
// callback fires. A negative delay counts as zero, and even a zero delay waits for a later frame
// because of madeFrame. If the owner is destroyed in the meantime, fn is dropped without being
// called.
void SimChannelSdk::Schedule(const Object* owner, double delay, std::function<void()> fn) {
    Answer a;
    a.owner = RefBase(owner);
    a.hasOwner = owner != nullptr;
    a.madeFrame = Frame();
    a.dueAt = Now() + std::max(0.0, delay);
    a.fn = std::move(fn);
    answers_.push_back(std::move(a));
}

void SimChannelSdk::LogAd(std::string_view name, std::string_view position, std::string_view result) {
    if (log_) log_->Ad(name, position, result);
}

// ---- network and ads ----------------------------------------------------------

bool SimChannelSdk::IsHaveNet() const {
    if (config_.network) return true;
    // A negative networkUpAfter means the network never comes up. With 5, this turns true five
    // seconds after startedAt_; the tolerance accepts a sum of frame steps that lands a hair below
    // 5.
    return config_.networkUpAfter >= 0 && Now() - startedAt_ + kStepTolerance >= config_.networkUpAfter;
}

// A position listed in notReady stays unready even when allReady is set or the ready list names it
// too.
bool SimChannelSdk::IsAdReady(std::string_view position) const {
    if (!IsHaveNet() || config_.notReady.contains(position)) return false;
    return config_.allReady || config_.ready.contains(position);
}

AdResult SimChannelSdk::ResultFor(std::string_view position) const {
    auto it = config_.results.find(position);
    return it == config_.results.end() ? config_.result : it->second;
}

// A rule for the position replaces the general rule entirely; the two are not combined.
bool SimChannelSdk::MayOpenAtLevel(std::string_view position, int level) const {
    auto it = config_.levelRules.find(position);
    return (it == config_.levelRules.end() ? config_.levelRule : it->second).Allows(level);
}

// Takes one of four ways: not ready, banner, a configured failure, or a queued full-screen ad. The
// first three answer through Schedule, while a queued ad keeps its callback until StepFullScreen
// ends it or CloseAd removes it. None of them calls onResult before this method returns.
void SimChannelSdk::OpenAd(std::string_view position, const Object* owner, AdCallback onResult) {
    // Moves onResult out through a reference, so it can be used once per call; each branch that
    // uses it returns right after.
    auto answer = [this, owner, &onResult](AdResult r) {
        Schedule(owner, 0, [cb = std::move(onResult), r] {
            if (cb) cb(r);
        });
    };
    if (!IsAdReady(position)) {
        LogAd("open_ad", position, AdResultName(AdResult::NotReady));
        answer(AdResult::NotReady);
        return;
    }
    if (config_.banners.contains(position)) {
        LogAd("open_ad", position, AdResultName(AdResult::Success));
        // The banner shows even when the one who asked is gone by then.
        Schedule(nullptr, 0, [this, p = std::string(position), cb = std::move(onResult), o = RefBase(owner),
                              has = owner != nullptr] {
            banners_.insert(p);
            if (cb && Alive(o, has)) cb(AdResult::Success);
        });
        return;
    }
    // The configured result is read only for ready positions that are not banners. Anything but
    // Success is answered at once, without showing an ad or pausing the game.
    const AdResult result = ResultFor(position);
    LogAd("open_ad", position, AdResultName(result));
    if (result != AdResult::Success) {
        answer(result);
        return;
    }
    FullScreenRequest req;
    req.position = std::string(position);
    req.owner = RefBase(owner);
    req.hasOwner = owner != nullptr;
    req.onResult = std::move(onResult);
    req.madeFrame = Frame();
    fullScreenQueue_.push_back(std::move(req));
}

// Closes the position in whatever form it has: banner, native ad, the full-screen ad now up, and
// requests still in the queue.
void SimChannelSdk::CloseAd(std::string_view position) {
    LogAd("close_ad", position, "");
    if (auto it = banners_.find(position); it != banners_.end()) banners_.erase(it);
    std::erase_if(natives_, [&](const NativeAd& n) { return n.position == position; });
    if (showing_ && showingAd_.position == position) {
        showingAd_.result = AdResult::Failed;  // left before its end
        // Only a request: the next StepFullScreen takes the ad down, so the resume and the
        // callback happen there as they do for an ad that ran to its end.
        closeRequested_ = true;
    }
    for (auto it = fullScreenQueue_.begin(); it != fullScreenQueue_.end();) {
        if (it->position != position) { ++it; continue; }
        // This test must come before Schedule. GetObject gives null for a destroyed owner, and
        // Schedule would take that null for a request without an owner and call back anyway. A
        // request that really had no owner passes null on and rightly stays ownerless.
        if (Alive(it->owner, it->hasOwner)) {
            Schedule(it->owner.GetObject(), 0, [cb = std::move(it->onResult)] {
                if (cb) cb(AdResult::Failed);
            });
        }
        it = fullScreenQueue_.erase(it);
    }
}

// With whenReady the ad is recorded even if the position is not ready, and StepNatives shows it
// once it is. Without it, an unready position leaves only a log entry.
void SimChannelSdk::OpenNativeAd(std::string_view position, const NativeAdRect& rect, bool whenReady) {
    const bool ready = IsAdReady(position);
    if (!ready && !whenReady) {
        LogAd("open_native", position, AdResultName(AdResult::NotReady));
        return;
    }
    LogAd("open_native", position, ready ? "success" : "waiting");
    NativeAd ad;
    ad.position = std::string(position);
    ad.rect = rect;
    ad.openedFrame = Frame();
    // A position holds at most one native ad, so opening it again replaces the old entry with its
    // rectangle and frame.
    auto it = std::find_if(natives_.begin(), natives_.end(), [&](const NativeAd& n) { return n.position == position; });
    if (it != natives_.end()) *it = std::move(ad);
    else natives_.push_back(std::move(ad));
}

// Five seconds in total with two gone gives 3. Zero does not prove that the ad is over, since the
// frame minimum in StepFullScreen can keep it up longer.
double SimChannelSdk::showingSecondsLeft() const {
    if (!showing_) return 0;
    return std::max(0.0, showingAd_.secondsTotal - (Now() - showingAd_.shownAt));
}

// ---- switches and server configuration ---------------------------------------------

std::string SimChannelSdk::Garbled() const { return "\x01#\xff%garbage%"; }

// Network and switch table are read when the answer falls due, not when it is asked for, so a
// network that comes up during the delay counts. No network and an unknown key both give an empty
// string. The key is copied because the view may not outlive the call.
void SimChannelSdk::GetCustomSwitch(std::string_view key, const Object* owner,
                                    std::function<void(const std::string&)> onValue) {
    Schedule(owner, config_.switchDelay, [this, k = std::string(key), cb = std::move(onValue)] {
        std::string value;
        if (IsHaveNet()) {
            if (config_.garbageAnswers) value = Garbled();
            else if (auto it = config_.switches.find(k); it != config_.switches.end()) value = it->second;
        }
        if (cb) cb(value);
    });
}

// Holds a single callback; a second call replaces the first, even for an InitGameConfig already
// under way.
void SimChannelSdk::SetGameConfigCallback(const Object* owner, std::function<void(bool)> fn) {
    configOwner_ = RefBase(owner);
    configHasOwner_ = owner != nullptr;
    configCallback_ = std::move(fn);
}

void SimChannelSdk::InitGameConfig() {
    // Scheduled without an owner so that the values arrive even when the listener is gone; the
    // listener's own life is checked just before its call.
    Schedule(nullptr, config_.serverDelay, [this] {
        const bool arrived = config_.serverArrives && IsHaveNet();
        // Set but not cleared: a later request that fails leaves the values that arrived before
        // readable.
        if (arrived) configArrived_ = true;
        if (configCallback_ && Alive(configOwner_, configHasOwner_)) {
            auto cb = configCallback_;  // it may replace itself
            cb(arrived);
        }
    });
}

// Empty both before the configuration has arrived and for an unknown key, so a caller cannot tell
// the two apart from the value.
std::string SimChannelSdk::GetConfigValue(std::string_view key) const {
    if (!configArrived_) return {};
    if (config_.garbageAnswers) return Garbled();
    auto it = config_.serverValues.find(key);
    return it == config_.serverValues.end() ? std::string() : it->second;
}

std::string SimChannelSdk::Identity(ChannelIdentityValue which) const {
    const ChannelIdentity& id = config_.identity;
    switch (which) {
        case ChannelIdentityValue::PackageName: return id.packageName;
        case ChannelIdentityValue::ProjectId: return id.projectId;
        case ChannelIdentityValue::Imei: return id.imei;
        case ChannelIdentityValue::AppId: return id.appId;
        case ChannelIdentityValue::AppName: return id.appName;
        case ChannelIdentityValue::AppKey: return id.appKey;
        case ChannelIdentityValue::Lsn: return id.lsn;
    }
    return {};
}

// ---- dialogs, tools, events -------------------------------------------------------------

void SimChannelSdk::Page(std::string page) {
    log::Info("channel SDK: opens " + page);
    Keep(pages_, std::move(page));
}

void SimChannelSdk::OpenExitDialog() {
    Page("exit_dialog");
    // The confirmed exit asks for the quit from a later input step, not from inside the caller's
    // own call.
    if (config_.exitConfirms) Schedule(nullptr, 0, [this] { world_.RequestQuit(); });
}

bool SimChannelSdk::Vibrate(int64_t milliseconds) {
    // A failed vibration is not recorded, so the history holds only those that were accepted.
    if (config_.vibrateFails) return false;
    Keep(vibrations_, std::max<int64_t>(0, milliseconds));
    return true;
}

void SimChannelSdk::ShowToast(std::string_view text) { Keep(toasts_, Toast{std::string(text), Now()}); }

void SimChannelSdk::ReportEvent(std::string_view id) {
    if (log_) log_->Channel(id);
}

void SimChannelSdk::ReportEventWithLabel(std::string_view id, std::string_view label) {
    if (log_) log_->Channel(id, {}, label);
}

void SimChannelSdk::ReportEventWithAttrs(std::string_view id, const ChannelAttrs& attrs) {
    if (log_) log_->Channel(id, attrs);
}

// ---- frame ------------------------------------------------------------------------------------

void SimChannelSdk::OnInput() {
    // Goes first, so that an ad's result callback may schedule answers: they carry this frame's
    // number, and StepAnswers leaves them for the next.
    StepFullScreen();
    StepAnswers();
    StepNatives();
}

// Ends the ad that is up, or brings up the next in the queue, but not both in one step. The ad's
// pause reason is set and cleared here together with showing_.
void SimChannelSdk::StepFullScreen() {
    bool endedNow = false;
    if (showing_) {
        ++showingAd_.framesUp;
        // Both limits must be met. With 3 frames and 0 seconds, an ad shown in frame 10 ends in
        // frame 13; with more seconds it stays until the time has passed as well.
        const bool over = showingAd_.framesUp >= showingAd_.framesTotal &&
                          Now() - showingAd_.shownAt + kStepTolerance >= showingAd_.secondsTotal;
        if (over || closeRequested_) {
            showing_ = false;
            closeRequested_ = false;
            endedNow = true;
            // The request is moved out and the state cleared before the callback runs, so the
            // callback can open or close ads without touching the one that just ended. The pause
            // is lifted first too, so the callback does not run under it.
            FullScreenRequest req = std::move(showingRequest_);
            const AdResult result = showingAd_.result;
            world_.SetPaused(PauseReason::FullScreenAd, false);
            if (req.onResult && Alive(req.owner, req.hasOwner)) req.onResult(result);
        }
    }
    // The next one comes up a frame later, so that the game sees each ad's
    // pause and resume.
    if (!showing_ && !endedNow && !fullScreenQueue_.empty() && fullScreenQueue_.front().madeFrame < Frame()) {
        showingRequest_ = std::move(fullScreenQueue_.front());
        fullScreenQueue_.pop_front();
        showingAd_ = ShowingAd{};
        showingAd_.position = showingRequest_.position;
        showingAd_.result = AdResult::Success;
        // At least one frame, so that even a zero setting leaves the ad up until the next step.
        showingAd_.framesTotal = std::max(1, config_.adFrames);
        showingAd_.shownAt = Now();
        showingAd_.secondsTotal = std::max(0.0, config_.adSeconds);
        showing_ = true;
        world_.SetPaused(PauseReason::FullScreenAd, true);
    }
}

void SimChannelSdk::StepAnswers() {
    // Answers may ask again; those are appended and wait for a later frame.
    const size_t count = answers_.size();
    const uint64_t frame = Frame();
    const double now = Now();
    for (size_t i = 0; i < count; ++i) {
        Answer& a = answers_[i];
        // madeFrame keeps an answer out of the frame that asked for it, whatever its delay.
        if (a.done || a.madeFrame >= frame || now + kStepTolerance < a.dueAt) continue;
        // Marked before the owner test, so an answer whose owner is gone is removed as well
        // instead of staying in the list.
        a.done = true;
        if (!Alive(a.owner, a.hasOwner)) continue;
        auto fn = std::move(a.fn);  // `a` may move while fn runs
        fn();
    }
    // Removal waits until the loop is over: callbacks may append to the list, and the indices must
    // hold until then.
    std::erase_if(answers_, [](const Answer& a) { return a.done; });
}

void SimChannelSdk::StepNatives() {
    // An ad appears at the earliest one frame after it was opened, and once shown it is not hidden
    // again here if the position stops being ready.
    for (auto& n : natives_)
        if (!n.shown && n.openedFrame < Frame() && IsAdReady(n.position)) n.shown = true;
}

}  // namespace eng
