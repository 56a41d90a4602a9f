// The timers of windowless controls, which run on their parent under ids of the control range. A parent that is itself
// windowless maps them once more.
#include <algorithm>
#include <bitset>

#include "wnd/base/KvCompositeWnd.h"

namespace {

template <class Timers, class Predicate>
int IndexWhere(const Timers& timers, Predicate matches) {
    const auto found = std::ranges::find_if(timers, matches);
    return found == timers.end() ? -1 : static_cast<int>(found - timers.begin());
}

/// One past the range when every id is taken.
template <class Timers>
uint32_t LowestFreeId(const Timers& timers) {
    std::bitset<KvTimerControlLast - KvTimerControlFirst + 1> taken;
    for (const auto* timer : timers)
        taken.set(timer->mappedId - KvTimerControlFirst);
    uint32_t offset = 0;
    while (offset < taken.size() && taken[offset])
        ++offset;
    return KvTimerControlFirst + offset;
}

}  // namespace

void KvCompositeWnd::OnTimer(uint32_t id) {
    if (id < KvTimerControlFirst || id > KvTimerControlLast) {
        KvLayoutWnd::OnTimer(id);
        return;
    }
    const int index = FindMappedTimer(id);
    if (index < 0)
        KillTimer(id);
    else if (const CControlTimer* timer = controlTimers_[index]; timer->control)
        timer->control->OnTimer(timer->id);
    else
        RemoveControlTimer(index);
}

void KvCompositeWnd::SetControlTimer(KvWnd* control, uint32_t id, uint32_t milliseconds) {
    if (const int index = FindControlTimer(control, id); index >= 0) {
        SetTimer(controlTimers_[index]->mappedId, milliseconds);
        return;
    }
    const uint32_t mappedId = LowestFreeId(controlTimers_);
    if (mappedId > KvTimerControlLast)
        return;
    controlTimers_.Add(new CControlTimer{control, mappedId, id, milliseconds});
    SetTimer(mappedId, milliseconds);
}

bool KvCompositeWnd::KillControlTimer(KvWnd* control, uint32_t id) {
    const int index = FindControlTimer(control, id);
    if (index < 0)
        return false;
    RemoveControlTimer(index);
    return true;
}

void KvCompositeWnd::MoveControlTimers(KvWnd* control, const KvWndPtr& newHost) {
    if (!newHost || newHost.Get() == this)
        return;
    for (int index; (index = FindAnyControlTimer(control)) >= 0;) {
        const CControlTimer timer = *controlTimers_[index];
        RemoveControlTimer(index);
        newHost->SetControlTimer(control, timer.id, timer.milliseconds);
    }
}

int KvCompositeWnd::FindControlTimer(const KvWnd* control, uint32_t id) const {
    return IndexWhere(controlTimers_, [=](auto* timer) { return timer->control.Get() == control && timer->id == id; });
}

int KvCompositeWnd::FindAnyControlTimer(const KvWnd* control) const {
    return IndexWhere(controlTimers_, [=](auto* timer) { return timer->control.Get() == control; });
}

int KvCompositeWnd::FindMappedTimer(uint32_t mappedId) const {
    return IndexWhere(controlTimers_, [=](auto* timer) { return timer->mappedId == mappedId; });
}

void KvCompositeWnd::RemoveControlTimer(int index) {
    KillTimer(controlTimers_[index]->mappedId);
    controlTimers_.RemoveAt(index);
}
