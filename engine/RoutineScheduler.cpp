// RoutineScheduler: waits, resumption, stopping and the frame allocator for coroutine frames.
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <string>

#include "engine/Log.h"

namespace engine {

namespace RoutineFrames {
namespace {
// Sizes round up to whole granules, so 100 bytes is class 2 (128 bytes). The largest recycled
// class is 31, 1984 bytes; 1985 bytes rounds to class 32 and goes straight to the heap.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are recycled
struct FreeNode {
    FreeNode* next;
};
// One list per class, shared by all schedulers and without a lock, so frames must be created and
// destroyed on one thread.
std::array<FreeNode*, kClasses>& FreeLists() {
    static std::array<FreeNode*, kClasses> lists{};
    return lists;
}
std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }
}  // namespace

void* Allocate(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    FreeNode*& head = FreeLists()[c];
    if (head) {
        FreeNode* node = head;
        head = node->next;
        return node;
    }
    return ::operator new(c* kGranule);
}

// size must be the one given to Allocate, since it alone selects the list. The link is written
// into the freed block itself, and recycled blocks stay listed rather than returning to the heap.
void Free(void* p, std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* node = static_cast<FreeNode*>(p);
    node->next = FreeLists()[c];
    FreeLists()[c] = node;
}
}  // namespace RoutineFrames

// Returning normally lets the coroutine reach its final suspend point, so ResumeAt sees done() and
// finishes it like one that returned.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("[ROUTINE] A frame routine failed and was ended: ") + e.what());
    } catch (...) {
        Log::Error("[ROUTINE] A frame routine failed and was ended.");
    }
}

namespace detail {
std::uint64_t CurrentFrameForWaits(const Routine::promise_type& p) { return p.scheduler ? p.scheduler->Frame() : 0; }
}  // namespace detail

bool RoutineHandle::IsRunning() const { return scheduler_ && id_ != 0 && scheduler_->IsRunning(id_); }

void RoutineHandle::await_suspend(Routine::Handle h) const {
    detail::BeginWait(h, WaitKind::Routine, 0.0);
    h.promise().awaitedId = id_;
}

RoutineScheduler::RoutineScheduler() {
    entries_.reserve(256);
    running_.reserve(32);
    // Finish records ids only up to this capacity.
    finished_.reserve(32);
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

int RoutineScheduler::IndexOf(std::uint64_t id) const {
    // Ids grow with the index, so a binary search finds the entry.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, std::uint64_t v) { return e.id < v; });
    if (it == entries_.end() || it->id != id) return -1;
    return static_cast<int>(it - entries_.begin());
}

// A killed routine counts as ended at once, although its frame lives until it next suspends.
bool RoutineScheduler::IsRunning(std::uint64_t id) const {
    int i = IndexOf(id);
    return i >= 0 && entries_[i].handle && !entries_[i].killed;
}

int RoutineScheduler::Count() const {
    int n = 0;
    for (const Entry& e : entries_)
        if (e.handle && !e.killed) n++;
    return n;
}

// Takes over the frame; Finish destroys it later. The scheduler must be set before the first
// resume, because a wait in the body reads the frame number through it.
RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    h.promise().scheduler = this;
    Entry entry;
    entry.handle = h;
    entry.id = nextId_++;
    entry.owner = owner;
    entries_.push_back(entry);
    std::uint64_t id = entry.id;
    ResumeAt(entries_.size() - 1);
    return IsRunning(id) ? RoutineHandle(this, id) : RoutineHandle();
}

void RoutineScheduler::ResumeAt(std::size_t index) {
    // Copied out because the body may start routines, and the push_back in Start can move the
    // entries.
    std::uint64_t id = entries_[index].id;
    Routine::Handle h = entries_[index].handle;
    h.promise().waitKind = WaitKind::None;
    running_.push_back(id);
    h.resume();
    running_.pop_back();
    int i = IndexOf(id);  // the vector may have grown meanwhile
    if (i < 0) return;
    if (entries_[i].handle.done() || entries_[i].killed) Finish(static_cast<std::size_t>(i));
    // Routines that waited for ones that finished during this resume go on now.
    while (!finished_.empty() && running_.empty()) {
        std::uint64_t done = finished_.back();
        finished_.pop_back();
        for (std::size_t k = 0; k < entries_.size(); ++k) {
            Entry& e = entries_[k];
            if (e.handle && !e.killed && !e.handle.done() && e.handle.promise().waitKind == WaitKind::Routine &&
                e.handle.promise().awaitedId == done)
                ResumeAt(k);
        }
    }
}

void RoutineScheduler::Finish(std::size_t index) {
    Entry& e = entries_[index];
    if (!e.handle) return;
    std::uint64_t id = e.id;
    Routine::Handle h = e.handle;
    // The slot is emptied before destroy(), because destructors of the frame's locals may call
    // back into the scheduler. It stays in place until Compact, so indices held by running loops
    // remain valid.
    e.handle = {};
    e.killed = false;
    e.owner = nullptr;
    dead_++;
    h.destroy();
    // An id dropped when the list is full only delays its waiters: Pass also polls awaited
    // routines.
    if (finished_.size() < finished_.capacity()) finished_.push_back(id);
}

void RoutineScheduler::Stop(std::uint64_t id) {
    int i = IndexOf(id);
    if (i < 0 || !entries_[i].handle) return;
    // A coroutine may be destroyed only while suspended.
    if (std::find(running_.begin(), running_.end(), id) != running_.end()) {
        entries_[i].killed = true;  // it is on the stack: end it when it next suspends
        return;
    }
    Finish(static_cast<std::size_t>(i));
}

void RoutineScheduler::StopOwned(std::uint64_t id, const Component* owner) {
    int i = IndexOf(id);
    if (i >= 0 && entries_[i].owner == owner) Stop(id);
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (std::size_t k = 0; k < entries_.size(); ++k)
        if (entries_[k].handle && entries_[k].owner == owner) Stop(entries_[k].id);
}

void RoutineScheduler::StopEverything() {
    for (std::size_t k = 0; k < entries_.size(); ++k)
        if (entries_[k].handle) Stop(entries_[k].id);
    finished_.clear();
    // Inside a pass or a resume, indices are in use, so the empty slots are left for a later
    // Compact.
    if (running_.empty() && !inPass_) Compact();
}

void RoutineScheduler::Pass(std::uint64_t frame, double scaledDelta, double unscaledDelta) {
    constexpr double kTolerance = 1e-6;  // float steps that add up to a wait's length count as reaching it
    frame_ = frame;
    inPass_ = true;
    // Routines started during the pass are appended and reached by this loop too, but their waits
    // become eligible only next frame.
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        Entry& e = entries_[k];
        if (!e.handle || e.killed || e.handle.done()) continue;
        Routine::promise_type& p = e.handle.promise();
        if (frame < p.eligibleFrame) continue;
        bool go = false;
        switch (p.waitKind) {
            case WaitKind::None:
            case WaitKind::NextFrame:
                go = true;
                break;
            case WaitKind::ScaledSeconds:
                // WaitSeconds(0.5) begun in frame 10 with steps of 0.25 has 0.25 left in frame 11
                // and resumes in frame 12.
                p.remaining -= scaledDelta;
                go = p.remaining <= kTolerance;
                break;
            case WaitKind::RealSeconds:
                p.remaining -= unscaledDelta;
                go = p.remaining <= kTolerance;
                break;
            case WaitKind::Condition:
                go = p.ready(p.readyContext);
                break;
            case WaitKind::Routine:
                go = !IsRunning(p.awaitedId);
                break;
        }
        if (go) ResumeAt(k);
    }
    inPass_ = false;
    Compact();
}

void RoutineScheduler::Compact() {
    if (dead_ == 0) return;
    // remove_if keeps the order of the survivors, which the binary search in IndexOf relies on.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
                   entries_.end());
    dead_ = 0;
}

}  // namespace engine
