// The operations with which a composite window fills itself with controls.
#include <memory>

#include "wnd/base/KvCompositeWnd.h"
#include "wnd/controls/KvButton.h"
#include "wnd/controls/KvCheckbox.h"
#include "wnd/controls/KvStatic.h"

namespace {

constexpr int kHeadingSizePercent = 100;
constexpr int kHeadingWeightPercent = 175;

template <class Control>
KvTypedWndPtr<Control> HandOver(std::unique_ptr<Control> control, KvCompositeWnd& parent) {
    parent.AddControl(control.get(), true);
    return control.release();
}

}  // namespace

KvTypedWndPtr<KvButton> KvCompositeWnd::AddButton(const KvString& caption) {
    auto button = std::make_unique<KvButton>();
    button->Create(this, caption);
    return HandOver(std::move(button), *this);
}

KvTypedWndPtr<KvCheckbox> KvCompositeWnd::AddCheckbox(const KvString& caption, KvCheckState state) {
    auto checkbox = std::make_unique<KvCheckbox>();
    checkbox->Create(this, caption);
    if (state != KvCheckState::Unchecked)
        checkbox->SetCheckState(state);
    return HandOver(std::move(checkbox), *this);
}

KvTypedWndPtr<KvStatic> KvCompositeWnd::AddStatic(const KvString& text, bool separator) {
    auto label = std::make_unique<KvStatic>();
    label->Create(this, text, {});
    label->SetStaticStyle(separator ? KvStaticStyle::kSeparator : 0);
    return HandOver(std::move(label), *this);
}

KvTypedWndPtr<KvStatic> KvCompositeWnd::AddHeading(const KvString& text, bool separator) {
    KvTypedWndPtr<KvStatic> heading = AddStatic(text, separator);
    heading->SetFontSpec(kHeadingSizePercent, kHeadingWeightPercent, false);
    return heading;
}

KvTypedWndPtr<KvStatic> KvCompositeWnd::AddEmptyStatic() {
    return AddStatic({}, true);
}
