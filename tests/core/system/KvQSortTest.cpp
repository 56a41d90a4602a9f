/*
 * Compares KvQSort with std::sort on several arrangements, with and without its worker thread. The
 * comparer is also the probe: it counts the calls and notes whether another thread made any, which
 * lets the tests check the division of work and the cost as well as the order.
 */
#include "core/system/KvQSort.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <vector>

#include "tests/support/Testing.h"

namespace {

using Numbers = std::vector<int>;

struct Ascending final : IKvQSortCompare<int> {
    int Compare(const int* a, const int* b) override {
        ++calls;
        // Past the set number of calls, the calling thread waits until the worker has compared
        // something. If that wait times out, the limit is lifted, so a missing worker costs one
        // wait and not one per comparison.
        if (GetCurrentThreadId() != caller)
            workerHelped = true;
        else if (calls > callsBeforeWaitingForWorker && !WaitUntil([this] { return workerHelped.load(); }))
            callsBeforeWaitingForWorker = INT64_MAX;
        // Subtracting the values could overflow for numbers far apart; this gives -1, 0 or 1.
        return (*a > *b) - (*a < *b);
    }

    // The comparer has to be created on the thread that calls Sort, or that thread would be taken
    // for the worker.
    DWORD caller = GetCurrentThreadId();
    int64_t callsBeforeWaitingForWorker = INT64_MAX;
    std::atomic<int64_t> calls = 0;
    std::atomic<bool> workerHelped = false;
};

/// Random, few distinct values, all equal, ascending, descending, up and down again.
std::vector<Numbers> Arrangements(int count) {
    // Seeding with the count gives the same numbers in each run, so a failure can be repeated.
    std::minstd_rand random(count);
    std::vector<Numbers> all(6);
    for (int i = 0; i < count; ++i) {
        const auto any = static_cast<int>(random());
        const int values[] = {any, any % 3, 7, i, -i, std::min(i, count - i)};
        for (size_t kind = 0; kind < all.size(); ++kind)
            all[kind].push_back(values[kind]);
    }
    return all;
}

bool SortsLikeStdSort(KvQSort<int>& sorter, Numbers numbers) {
    Numbers expected = numbers;
    std::sort(expected.begin(), expected.end());
    // Sort takes the first and the last element, not one past the end, so the numbers must not be
    // empty.
    sorter.Sort(&numbers.front(), &numbers.back());
    return numbers == expected;
}

}  // namespace

TEST(QSort, AgreesWithStdSortOnTheCallingThread) {
    Ascending ascending;
    KvQSort<int> sorter(&ascending);
    // Each count up to 100, then doubling: 200, 400 and so on to 12'800.
    for (int count = 1; count < 20'000; count += count < 100 ? 1 : count) {
        for (const Numbers& numbers : Arrangements(count))
            EXPECT_TRUE(SortsLikeStdSort(sorter, numbers)) << count;
    }
    EXPECT_EQ(sorter.GetStartCount(), 0);
}

TEST(QSort, AgreesWithStdSortWithItsWorkerAndCanBeUsedAgain) {
    for (const int count : {17, 300, 20'000}) {
        for (const Numbers& numbers : Arrangements(count)) {
            Ascending ascending;
            KvQSort<int> sorter(&ascending);
            sorter.SetUseWorker(true);
            EXPECT_TRUE(SortsLikeStdSort(sorter, numbers)) << count;
            // The second round shows that a finished sort leaves the sorter and its worker ready
            // for another.
            EXPECT_TRUE(SortsLikeStdSort(sorter, numbers)) << count;
        }
    }
}

TEST(QSort, TheWorkerTakesAShareOfTheWork) {
    constexpr int kCount = 20'000;
    Ascending ascending;
    // Without the wait, the calling thread might finish before the worker gets to run at all.
    ascending.callsBeforeWaitingForWorker = 3 * kCount;  // Well after the first partition.
    KvQSort<int> sorter(&ascending);
    sorter.SetUseWorker(true);
    EXPECT_TRUE(SortsLikeStdSort(sorter, Arrangements(kCount).front()));
    EXPECT_TRUE(ascending.workerHelped);
}

TEST(QSort, EqualElementsTakeOnePartition) {
    Ascending ascending;
    KvQSort<int> sorter(&ascending);
    EXPECT_TRUE(SortsLikeStdSort(sorter, Numbers(1000, 7)));
    // About two comparisons per element are allowed. Sorting on by halves would take near 1000 *
    // 10 = 10'000.
    EXPECT_LT(ascending.calls, 2100);
}
