// A window to put controls in, and a record of the events that they fire.
#pragma once

#include <vector>

#include "core/module/KvSharedTools.h"
#include "tests/support/ForwardingTools.h"
#include "tests/wnd/TestWindows.h"
#include "wnd/base/KvWndServices.h"
#include "wnd/controls/KvButtonBase.h"

using Fired = std::vector<uint32_t>;

class ControlsTest : public testing::Test {
protected:
    /// Places and paints the control, and records its events from now on.
    template <class Control>
    Control& Place(const KvTypedWndPtr<Control>& control, const RECT& rect = {20, 20, 220, 50}) {
        for (const uint32_t event : {KvEventClicked, KvEventRepeat, KvEventHoverPopup, KvEventDoubleClick})
            control->AddCallback(&window, event, [this, event](auto*) { fired.push_back(event); });
        control->SetWndPos(rect, 0, {});
        Repaint();
        return *control.Get();
    }

    void Repaint() { window.Invalidate(true, nullptr, false); }

    static POINT Middle(KvWnd& control) { return KvCenter(control.GetWindowRect()); }

    [[nodiscard]] static bool AwaitState(KvButtonBase& control, KvVisualState state) {
        return PumpUntil([&] { return control.GetVisualState() == state; });
    }

    /// Each returns once the window has handled the input.
    void ClickAt(POINT point) {
        Await("LButtonUp", [&] { Click(point); });
    }
    void Release() {
        Await("LButtonUp", [] { ReleaseButton(); });
    }
    void Type(WORD key) {
        Await("KeyDown", [&] { TypeKey(key); });
    }

    TestWindow window;
    Fired fired;

private:
    template <class Input>
    void Await(const char* event, Input input) {
        const int before = window.Count(event);
        input();
        ASSERT_TRUE(window.Await(event, before + 1));
    }
};

/// While it lives, every element of the skin is this one, which records what it is asked to draw.
class RecordingSkin final : public ForwardingTools, IKvSkin, IKvSkinElement {
public:
    struct Drawn {
        bool operator==(const Drawn&) const = default;

        int frame;
        int alpha;
        RECT rect;
    };

    static constexpr SIZE kFrameSize = {10, 40};

    /// Without frames the element is missing.
    explicit RecordingSkin(int frameCount) : ForwardingTools(KvGetToolsInterface(false)), frameCount_(frameCount) {}

    /// What one paint of the control draws, in its present state.
    std::vector<Drawn> Paint(KvWnd& control) {
        CGDIBuffer buffer;
        buffer.Create(1, 1, nullptr);
        control.OnUpdateHotState(kKvNoPoint);
        drawn_.clear();
        control.OnDraw(buffer, control.GetClientRect(), kKvNoPoint);
        EXPECT_EQ(image_->GetAlpha(), kKvOpaque);
        return drawn_;
    }

private:
    IKvSkin* GetSkin(bool) override { return this; }

    void Prepare() override {}
    void CompleteSetup(bool) override {}
    IKvSkinElement* GetElement(const wchar_t*, const wchar_t*, bool) override { return frameCount_ ? this : nullptr; }
    KvColor GetThemeColor(const wchar_t*, const wchar_t*, KvColor, bool, bool, bool) override { return 0; }
    IKvSkinPanelHook* GetPanelHook() override { return nullptr; }

    bool IsValid() override { return true; }
    bool NeedsBackground() override { return false; }
    void Draw(IKvImage*, const RECT* rect, int frame) override { drawn_.push_back({frame, image_->GetAlpha(), *rect}); }
    IKvImage* GetImage() override { return image_.Get(); }
    int GetFrameCount() override { return frameCount_; }
    SIZE* GetFrameSize(SIZE* out) override { return &(*out = kFrameSize); }

    int frameCount_;
    KvOwnedPtr<IKvImage> image_ = KvCreateImage();
    std::vector<Drawn> drawn_;
    ToolsOverride override_{this};
};

using Drawing = std::vector<RecordingSkin::Drawn>;
