// The look of the product's windows, kept by the tools module. The order of the operations is binary interface.
#pragma once

#include "core/platform/KvColor.h"
#include "core/platform/Win32.h"

class IKvImage;

/// A picture with one frame for each state of a control.
class IKvSkinElement {
public:
    virtual bool IsValid() = 0;
    /// Whether something shows through the frames.
    virtual bool NeedsBackground() = 0;
    /// Stretches one frame over the rectangle, at the alpha of GetImage.
    virtual void Draw(IKvImage* target, const RECT* rect, int frame) = 0;
    virtual IKvImage* GetImage() = 0;
    virtual int GetFrameCount() = 0;
    virtual SIZE* GetFrameSize(SIZE* out) = 0;

protected:
    ~IKvSkinElement() = default;
};

class IKvSkinPanelHook {
public:
    virtual void Apply(IKvImage* panel) = 0;

protected:
    ~IKvSkinPanelHook() = default;
};

class IKvSkin {
public:
    virtual void Prepare() = 0;
    virtual void CompleteSetup(bool option = false) = 0;
    virtual IKvSkinElement* GetElement(const wchar_t* frame, const wchar_t* item, bool option) = 0;
    virtual KvColor GetThemeColor(const wchar_t* themeKey, const wchar_t* name, KvColor fallback, bool option1,
                                  bool option2, bool option3) = 0;
    virtual IKvSkinPanelHook* GetPanelHook() = 0;

protected:
    ~IKvSkin() = default;
};
