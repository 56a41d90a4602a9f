#include <thread>

#include "core/text/KvStringGlobals.h"
#include "tests/fake-sibling/FakeSibling.h"
#include "tests/support/Testing.h"

namespace {

KvStringData& DataOf(const KvString& text) {
    return *KvStringData::FromText(const_cast<wchar_t*>(text.GetString()));
}

bool Share(const KvString& a, const KvString& b) {
    return a.GetString() == b.GetString();
}

}  // namespace

TEST(StringSharing, ACopyIsSharedUntilAnEditChangesSomething) {
    const KvString original = L"abc";
    KvString copy = original;
    copy.Replace(L'x', L'y');
    copy.MakeLower();
    copy.Trim();
    copy.EscapeXml(0);
    EXPECT_TRUE(Share(copy, original));
    EXPECT_FALSE(Share(KvString::DeepCopy(original), original));

    copy.MakeUpper();
    EXPECT_EQ(copy, L"ABC");
    EXPECT_EQ(original, L"abc");
    EXPECT_EQ(DataOf(original).references, 1);
}

TEST(StringSharing, ALockedStringIsNeverSharedAndStaysLockedThroughAssignment) {
    KvString text = L"abc";
    wchar_t* buffer = text.GetBuffer(-1);
    const KvString copy = text;
    buffer[0] = L'x';
    EXPECT_EQ(copy, L"abc");

    text = copy;
    EXPECT_TRUE(DataOf(text).IsLocked());
    text.ReleaseBuffer();
    EXPECT_EQ(DataOf(text).references, 1);
    EXPECT_EQ(text, L"abc");
}

TEST(StringSharing, BuffersGrowByDoublingAndThenByFixedSteps) {
    const struct {
        int asked;
        bool exact;
        int room;
    } cases[] = {{2000, true, 2000}, {2048, false, 4096}, {0x100000, false, 0x200000}, {0x200001, false, 0x300000}};
    for (const auto& c : cases) {
        KvString text = L"kept";
        text.GetBuffer(c.asked, c.exact);
        text.ReleaseBuffer();
        EXPECT_EQ(text, L"kept");
        text.Empty();
        EXPECT_EQ(DataOf(text).capacity, c.room + 1);
    }
}

TEST(StringSharing, ALengthBeyond32BitSizesIsOutOfMemory) {
    KvString text = L"abc";
    for (const int length : {1 << 30, INT_MAX})
        EXPECT_THROW(text.GetBuffer(length), std::bad_alloc);
    EXPECT_THROW(text.AppendBuffers(L"", INT_MAX, L"", INT_MAX), std::bad_alloc);
    EXPECT_EQ(text, L"abc");
}

TEST(StringSharing, TheCacheGivesTheBestFitUnlessAnEarlierOneIsCloseEnough) {
    const struct {
        std::vector<int> cached;
        int taken;
    } cases[] = {{{40, 20, 12}, 20}, {{40, 30, 12}, 12}, {{5, 1032}, 11}, {{1031}, 1031}};
    for (const auto& c : cases) {
        KvStringGlobals manager;
        for (const int capacity : c.cached)
            manager.AllocateData(capacity - 1, false)->Release();
        EXPECT_EQ(manager.AllocateData(10, true)->capacity, c.taken);
    }
}

TEST(StringSharing, ThreadsMayCopyAndEditCopiesOfOneString) {
    const KvString shared = L"shared";
    std::atomic<int> wrong = 0;
    {
        std::vector<std::jthread> threads;
        for (int id = 0; id < 8; ++id) {
            threads.emplace_back([&, id] {
                for (int i = 0; i < 20'000; ++i) {
                    KvString copy = shared;
                    copy += KvString(id);
                    wrong += copy.Left(6) != L"shared" || copy.Right(1).ToInt() != id;
                }
            });
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(DataOf(shared).references, 1);
}

TEST(StringSharing, AStringKeepsToTheManagerOfTheModuleThatMadeIt) {
    FakeSibling::InstallAs(L"Fake.dll");
    const KvLoadLibrary library(SandboxPath(L"Fake.dll"));
    const auto make = library.Get<FakeSibling::MakeString>(L"MakeString");
    const std::unique_ptr<KvString> theirs(make(L"theirs"));
    const std::unique_ptr<KvString> alsoTheirs(make(L""));
    const IKvStringManager* theirManager = DataOf(*theirs).owner;
    ASSERT_NE(theirManager, KvStringGlobals::Get());

    const KvString ours = *theirs;
    EXPECT_EQ(ours, L"theirs");
    EXPECT_EQ(DataOf(ours).owner, KvStringGlobals::Get());

    *alsoTheirs = *theirs;
    EXPECT_TRUE(Share(*alsoTheirs, *theirs));
    *alsoTheirs = ours;
    *theirs += L" and grown by us";
    EXPECT_EQ(DataOf(*alsoTheirs).owner, theirManager);
    EXPECT_EQ(DataOf(*theirs).owner, theirManager);
}
