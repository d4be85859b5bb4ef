// Events: subscription order, identity of member delegates, raising over a snapshot, replacement.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"

using engine::Delegate;
using engine::Event;

namespace {
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
    void Other(int v) { log->push_back(name + "other" + std::to_string(v)); }
};
}  // namespace

TEST(EventTest, CallsInSubscriptionOrderAndRemovesMemberDelegatesByIdentity) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<int> e;
    e += Delegate<void(int)>::Bind(&a, &Listener::OnValue);
    e += Delegate<void(int)>::Bind(&b, &Listener::OnValue);
    e += Delegate<void(int)>::Bind(&a, &Listener::Other);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "aother1"}));

    // A fresh binding of the same object and method finds the subscription.
    e -= Delegate<void(int)>::Bind(&a, &Listener::OnValue);
    log.clear();
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b2", "aother2"}));

    // Same method, another object: not equal.
    EXPECT_FALSE(Delegate<void(int)>::Bind(&a, &Listener::Other) == Delegate<void(int)>::Bind(&b, &Listener::Other));
}

TEST(EventTest, LambdaEqualsOnlyItsCopies) {
    int calls = 0;
    Delegate<void()> first = [&] { calls++; };
    Delegate<void()> copy = first;  // NOLINT(performance-unnecessary-copy-initialization): the copy is the subject
    Delegate<void()> same = [&] { calls++; };
    Event<> e;
    e += first;
    e -= same;  // a different lambda with the same body is another handler
    e.Raise();
    EXPECT_EQ(calls, 1);
    e -= copy;
    e.Raise();
    EXPECT_EQ(calls, 1);
}

TEST(EventTest, RaiseUsesTheListAsItStoodWhenTheRaiseBegan) {
    std::vector<std::string> log;
    Event<> e;
    Delegate<void()> second = [&] { log.push_back("second"); };
    Delegate<void()> late = [&] { log.push_back("late"); };
    Delegate<void()> first;
    first = [&] {
        log.push_back("first");
        e -= first;   // removes itself
        e -= second;  // and another handler later in this raise
        e += late;    // adds one
    };
    e += first;
    e += second;
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST(EventTest, AssignmentReplacesTheWholeListAndRemoveTakesTheLastMatch) {
    std::vector<int> log;
    Delegate<void(int)> h = [&](int v) { log.push_back(v); };
    Delegate<void(int)> other = [&](int v) { log.push_back(-v); };
    Event<int> e;
    e += h;
    e += other;
    e += h;
    EXPECT_EQ(e.Count(), 3);
    e -= h;  // the last h goes; order of the rest stays
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<int>{1, -1}));
    e = other;
    log.clear();
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<int>{-2}));
    e -= h;  // not in the list: nothing happens
    EXPECT_EQ(e.Count(), 1);
}

TEST(EventTest, NestedRaiseSeesItsOwnSnapshot) {
    Event<int> e;
    std::vector<int> log;
    Delegate<void(int)> h = [&](int depth) {
        log.push_back(depth);
        if (depth < 2) e.Raise(depth + 1);
    };
    e += h;
    e.Raise(0);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2}));
}

namespace {
// A scene object whose methods touch nothing of the instance, so a call after its destruction is seen
// in the counters instead of corrupting memory.
struct Subscriber : engine::Object {
    static inline int hits = 0;
    void Hit() { ++hits; }
    int Answer() { return 42; }
};
}  // namespace

TEST(EventTest, CallbacksOfADestroyedObjectAreDropped) {
    Subscriber::hits = 0;
    auto subscriber = std::make_unique<Subscriber>();
    Subscriber* raw = subscriber.get();
    Event<> e;
    e += Delegate<void()>::Bind(raw, &Subscriber::Hit);
    e += Delegate<void()>(engine::WhileAlive(raw, [raw] { raw->Hit(); }));
    const auto answer = Delegate<int()>::Bind(raw, &Subscriber::Answer);
    const auto guardedWithArgs = Delegate<void(int)>(engine::WhileAlive(raw, [](int n) { Subscriber::hits += n; }));

    e.Raise();
    guardedWithArgs(10);
    EXPECT_EQ(Subscriber::hits, 12) << "while it lives both forms call";
    EXPECT_EQ(answer(), 42);

    subscriber.reset();
    e.Raise();
    guardedWithArgs(10);
    EXPECT_EQ(Subscriber::hits, 12) << "after its destruction neither does";
    EXPECT_EQ(answer(), 0) << "a dropped call gives a value-initialised result";
}
