/*
 * Checks small helper types that announce changes, hold text or act when a scope ends. The
 * collection tests record what a subscriber is told and compare it with the resulting list. Events
 * are checked for call order and for subscribing while another thread raises, and the guards are
 * checked right after their block closes.
 */
#include "modules/wordcount/veskObservableCollection.h"
#include "modules/wordcount/veskScopeGuards.h"
#include "modules/wordcount/veskSmartHeapPtrT.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace vesk;

namespace {

using Collection = ObservableCollection<int>;

// One announcement copied out of its arguments; the defaulted comparison lets a whole sequence be
// checked at once.
struct Drecorded {
    CollectionChangedAction action;
    std::vector<int> newItems;
    int newStart;
    std::vector<int> oldItems;
    int oldStart;
    bool operator==(const Drecorded&) const = default;
};

struct CrecordingCollection {
    CrecordingCollection()
    {
        // The handler captures this, so the object has to stay where it was built.
        items.CollectionChanged.Subscribe([this](void* sender, Collection::Args* args) {
            EXPECT_EQ(sender, &items);
            seen.push_back({args->Action, args->NewItems, args->NewStartingIndex, args->OldItems, args->OldStartingIndex});
        });
    }
    Collection items;
    std::vector<Drecorded> seen;
};

}  // namespace

TEST(veskObservableCollection, AddAndRemoveAtAnnounceTheirChange)
{
    using A = CollectionChangedAction;
    // In the expected announcements the unused side is an empty list with start -1. An index equal
    // to the count, such as 3 for three items, changes nothing and announces nothing.
    struct Dcase {
        const char* name;
        std::vector<int> start;
        bool add;
        int value;  // the item to add, or the index to remove
        std::vector<int> after;
        std::vector<Drecorded> seen;
    };
    const Dcase cases[] = {
        {"add to an empty list", {}, true, 7, {7}, {{A::Add, {7}, 0, {}, -1}}},
        {"add after two", {1, 2}, true, 3, {1, 2, 3}, {{A::Add, {3}, 2, {}, -1}}},
        {"remove the middle", {1, 2, 3}, false, 1, {1, 3}, {{A::Remove, {}, -1, {2}, 1}}},
        {"remove at the count", {1, 2, 3}, false, 3, {1, 2, 3}, {}},
        {"remove from an empty list", {}, false, 0, {}, {}},
    };
    for (const auto& c : cases) {
        CrecordingCollection list;
        for (int v : c.start)
            list.items.Add(v);
        // Filling the list was announced too; only the step under test should remain.
        list.seen.clear();
        if (c.add)
            list.items.Add(c.value);
        else
            list.items.RemoveAt(static_cast<size_t>(c.value));
        EXPECT_EQ(list.items.Items(), c.after) << c.name;
        EXPECT_EQ(list.seen, c.seen) << c.name;
    }
}

TEST(veskEvent, HandlersRunInConnectionOrderAndAnEmptyEventDoesNothing)
{
    Event<PropertyChangedEventArgs> event;
    PropertyChangedEventArgs args;
    event.Raise(nullptr, &args);
    std::string order;
    // Each handler adds its letter and one '!' for each character of the property name, so "x"
    // gives "a!b!c!". The first raise had no handlers and left no trace.
    for (char c : std::string("abc"))
        event.Subscribe([&order, c](void*, PropertyChangedEventArgs* a) { order += c + std::string(a->PropertyName.size(), '!'); });
    args.PropertyName = L"x";
    event.Raise(nullptr, &args);
    EXPECT_EQ(order, "a!b!c!");
}

TEST(veskEvent, SubscribingWhileAnotherThreadRaisesIsSafe)
{
    NotifyPropertyChanged model;
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::thread raiser([&] {
        while (!stop)
            model.RaisePropertyChanged(L"WordCount");
    });
    for (int i = 0; i < 200; ++i)
        model.SubscribePropertyChanged([&calls](void*, PropertyChangedEventArgs* a) {
            if (a->PropertyName == L"WordCount")
                ++calls;
        });
    // Waits for 200 further calls, so raises from the other thread really reach handlers that were
    // added meanwhile.
    const int before = calls;
    while (calls < before + 200)
        std::this_thread::yield();
    // The raiser must have ended before calls is reset, or its late raises would spoil the exact
    // count.
    stop = true;
    raiser.join();
    // Once all are connected, one more raise reaches every handler.
    calls = 0;
    model.RaisePropertyChanged(L"WordCount");
    EXPECT_EQ(calls, 200);
}

TEST(veskSmartHeapPtrT, KeepsItsAddressForTextsOfTheSameLength)
{
    SmartHeapPtrT<char> buffer;
    EXPECT_EQ(buffer.Get(), nullptr);
    const char* first = buffer.Assign("abc");
    EXPECT_STREQ(first, "abc");
    // Text of equal length reuses the buffer, so the earlier pointer stays valid but now shows
    // "xyz".
    EXPECT_EQ(buffer.Assign("xyz"), first);
    EXPECT_STREQ(buffer.Assign("longer text"), "longer text");
    EXPECT_STREQ(buffer.Assign(""), "");
    // The size includes the terminating zero, so an empty text takes 1.
    EXPECT_EQ(buffer.Size(), 1u);
}

TEST(veskScopeGuards, SetAndCountOnTheWayOut)
{
    // Each variable starts with a value its guard has to change, so an idle guard would be
    // noticed.
    bool on = false, off = true;
    int index = 4;
    {
        AutoTrue t(&on);
        AutoFalse<bool> f(&off);
        AutoIncrement<int> i(&index);
        // A null target is accepted and does nothing.
        AutoTrue none(nullptr);
    }
    EXPECT_TRUE(on);
    EXPECT_FALSE(off);
    EXPECT_EQ(index, 5);
}

TEST(veskScopeGuards, AutoDeleteFilesRemovesWhatExistsAndNothingElse)
{
    TestFolder folder("wordcount-guard");
    const auto a = folder.Path() / "a.tmp";
    const auto keep = folder.Path() / "keep.txt";
    std::ofstream(a) << "x";
    std::ofstream(keep) << "x";
    {
        // The empty path and the missing file come before a.tmp, so this also shows that neither
        // stops the removal of the rest.
        AutoDeleteFiles files;
        files.Add("");
        files.Add(folder.Path() / "gone.tmp");
        files.Add(a);
    }
    EXPECT_FALSE(std::filesystem::exists(a));
    EXPECT_TRUE(std::filesystem::exists(keep));
}
