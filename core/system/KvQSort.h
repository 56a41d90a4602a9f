// A quicksort without recursion, which is not stable. Ranges that are still to be sorted wait on a stack, from which a
// worker thread may help itself.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

#include "core/system/KvCriticalSection.h"
#include "core/system/KvThread.h"

template <class T>
class IKvQSortCompare {
public:
    /// Positive when `a` belongs after `b`, 0 when they are equal. With a worker it is called from two threads at once.
    virtual int Compare(const T* a, const T* b) = 0;

protected:
    ~IKvQSortCompare() = default;
};

template <class T>
class KvQSort : public KvThread {
public:
    explicit KvQSort(IKvQSortCompare<T>* comparator) : comparator_(comparator) {}
    ~KvQSort() override { KvThread::Stop(); }

    /// The worker helps with the first sort that is large enough to share.
    void SetUseWorker(bool useWorker) { useWorker_ = useWorker; }

    /// `last` is the last element, not the one after it.
    void Sort(T* first, T* last) {
        idleCount_ = 0;
        SortUntilAllIdle(Range{first, last});
        Stop();  // A worker that lingered could take a range of the next sort, which would then return too early.
    }

    void ShellSort(T* first, T* last) {
        const ptrdiff_t count = last - first + 1;
        for (ptrdiff_t gap = count / 2; gap >= 1; gap = NextGap(gap)) {
            for (ptrdiff_t i = gap; i < count; ++i) {
                for (T* item = first + i; item - first >= gap && IsAfter(item - gap, item); item -= gap)
                    Swap(item - gap, item);
            }
        }
    }

protected:
    bool Run() override {
        SortUntilAllIdle(TakeRange());
        return true;
    }

private:
    struct Range {
        ptrdiff_t GetCount() const { return last - first + 1; }

        T* first;
        T* last;
    };

    static constexpr ptrdiff_t kLongestShellSort = 16;
    /// A participant goes on with the smaller side, so it leaves at most one range for each bit of a size.
    static constexpr size_t kMaxPendingRanges = 124;
    static constexpr DWORD kIdlePollMs = 5;

    static ptrdiff_t NextGap(ptrdiff_t gap) { return gap == 2 ? 1 : gap * 5 / 11; }

    static void Swap(T* a, T* b) {
        if (a != b)
            std::swap(*a, *b);
    }

    bool IsAfter(const T* a, const T* b) const { return comparator_->Compare(a, b) > 0; }

    void Order(T* a, T* b) const {
        if (IsAfter(a, b))
            Swap(a, b);
    }

    void SortUntilAllIdle(std::optional<Range> range) {
        for (; range; range = TakeRange())
            SortRange(*range);
    }

    /// Leaves the larger side of every partition on the stack.
    void SortRange(Range range) {
        while (range.GetCount() > kLongestShellSort) {
            auto [larger, smaller] = Partition(range.first, range.last);
            if (larger.GetCount() < smaller.GetCount())
                std::swap(larger, smaller);
            if (larger.GetCount() > 1)
                Push(larger);
            range = smaller;
        }
        ShellSort(range.first, range.last);
    }

    /// The two sides; the elements between them equal the pivot and are in place.
    std::pair<Range, Range> Partition(T* first, T* last) const {
        T* pivot = first + (last - first + 1) / 2;
        Order(first, pivot);
        Order(first, last);
        Order(pivot, last);

        T* low = first;
        T* high = last;
        for (;;) {
            do
                ++low;
            while (low <= last && (low == pivot || !IsAfter(low, pivot)));
            do
                --high;
            while (high > pivot && IsAfter(high, pivot));
            if (high < low)
                break;
            Swap(low, high);
            if (pivot == high)
                pivot = low;
        }
        while (high > first && (high == pivot || comparator_->Compare(high, pivot) == 0))
            --high;
        return {{first, high}, {low, last}};
    }

    void Push(Range range) {
        const KvCriticalSectionLock lock(lock_);
        pending_[pendingCount_++] = range;
        if (useWorker_ && GetStartCount() == 0)
            Start();
    }

    /// Waits for a pending range; there is none once every participant is waiting.
    std::optional<Range> TakeRange() {
        for (bool idle = false;; Sleep(kIdlePollMs)) {
            const KvCriticalSectionLock lock(lock_);
            if (pendingCount_ > 0) {
                if (idle)
                    --idleCount_;
                return pending_[--pendingCount_];
            }
            if (!std::exchange(idle, true))
                ++idleCount_;
            if (idleCount_ >= (IsRunning() ? 2 : 1))
                return std::nullopt;
        }
    }

    KvCriticalSection lock_;
    IKvQSortCompare<T>* comparator_;
    bool useWorker_ = false;
    int idleCount_ = 0;
    std::array<Range, kMaxPendingRanges> pending_{};
    size_t pendingCount_ = 0;
};
