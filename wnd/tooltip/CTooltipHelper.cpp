#include "wnd/tooltip/CTooltipHelper.h"

#include "wnd/tooltip/KvTooltipWnd.h"

CTooltipHelper::CTooltipHelper() = default;
CTooltipHelper::~CTooltipHelper() = default;

void CTooltipHelper::SetContent(const KvString& text, IKvImage* picture) {
    text_ = text;
    picture_ = picture;
    if (window_) {
        PassContentOn();
        window_->Update(true);
    }
}

void CTooltipHelper::Update(KvWnd* owner) {
    if (!owner)
        return;
    if (!window_ && (!text_.IsEmpty() || picture_)) {
        window_ = std::make_unique<KvTooltipWnd>(owner, options_);
        PassContentOn();
    }
    if (window_) {
        window_->SetSource(window_->GetDefaultSource());
        window_->OnCursorMove();
    }
}

void CTooltipHelper::DeleteWindow() {
    window_.reset();
}

void CTooltipHelper::PassContentOn() {
    ITooltipGetInfo& source = window_->GetDefaultSource();
    source.SetText(text_);
    source.SetImage(picture_);
    source.SetAnchor(anchor_);
}
