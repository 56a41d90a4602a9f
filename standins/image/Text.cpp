/*
 * Makes fonts, measures text and draws it as a white mask with GDI. A caller that names no font
 * gets the default one, which the single renderer keeps for each pixel height under a lock; fonts
 * from MakeFont and FontFromHandle are the caller's until Release. Measuring and drawing both take
 * their flags from LineFormat, so that lines break alike in the two.
 */
#include "standins/image/Text.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/platform/IKvTools.h"
#include "core/platform/IKvWindowServices.h"
#include "core/system/KvCriticalSection.h"

namespace image {
namespace {

constexpr int kFontHeight = 13;
constexpr int kHundredPercent = 100;
/// Wider than any screen, and far from overflowing GDI's coordinates.
constexpr int kWidestText = 1 << 20;

/// Keeps no hold on the tools module, whose skin keeps a hold on this one.
double ScaleFactor() {
    // GetModuleHandleW adds no reference. Each lookup that yields null makes the next one null
    // too, which ends in a factor of 1.0.
    const HMODULE module = GetModuleHandleW(L"KvTools.dll");
    auto* address = module ? reinterpret_cast<void*>(GetProcAddress(module, "GetKvToolsDLL")) : nullptr;
    IKvTools* tools = address ? reinterpret_cast<decltype(&GetKvToolsDLL)>(address)(kKvToolsInterfaceVersion) : nullptr;
    IKvWindowServices* services = tools ? tools->GetWindowServices(true) : nullptr;
    return services ? services->GetDpiScaler(true)->GetScaleFactor() : 1.0;
}

LOGFONTW Describe(HFONT font) {
    LOGFONTW description = {};
    // A null font stands for the system's default GUI font.
    GetObjectW(font ? font : GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description);
    return description;
}

bool IsInstalled(const LOGFONTW& description) {
    const MemoryDc dc(CreateCompatibleDC(nullptr));
    LOGFONTW wanted = description;
    // The callback stops at the first match by returning 0, which the enumeration passes on; a
    // result of 0 thus means that the face was found.
    const auto stop = [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM) { return 0; };
    return EnumFontFamiliesExW(dc.get(), &wanted, stop, 0, 0) == 0;
}

LOGFONTW PlainFont() {
    LOGFONTW description = {};
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfQuality = ANTIALIASED_QUALITY;
    // The first installed face wins. If none is, the last name stays in the description and GDI
    // picks a substitute.
    for (const wchar_t* face : {L"Segoe UI", L"Liberation Sans", L"Tahoma"}) {
        lstrcpynW(description.lfFaceName, face, LF_FACESIZE);
        if (IsInstalled(description))
            break;
    }
    return description;
}

int FontHeight(int sizePercent) {
    // At a scale of 1.5 and 100 percent, 13 becomes 19.5 and is rounded to 20.
    return static_cast<int>(std::lround(kFontHeight * ScaleFactor() * sizePercent / kHundredPercent));
}

LOGFONTW Describe(int height, int weight, bool italic) {
    // The search for an installed face runs once, on first use.
    static const LOGFONTW kPlain = PlainFont();
    LOGFONTW description = kPlain;
    // A negative height asks GDI for the height of the characters, without the internal leading.
    description.lfHeight = -height;
    description.lfWeight = weight;
    description.lfItalic = italic;
    return description;
}

class Font final : public IKvFont {
public:
    explicit Font(const LOGFONTW& description) : handle_(CreateFontIndirectW(&description)) {}

    // Fits only fonts made with new. A default font lives inside the renderer's map, so whoever
    // borrows it must not release it.
    void Release() override { delete this; }
    HFONT GetHandle() override { return handle_.get(); }

private:
    GdiObject<HFONT> handle_;
};

// Puts the previous font back at the end of the scope. Declare it after both the device context
// and the font, so that the font is no longer selected when it is deleted.
class SelectedFont {
public:
    SelectedFont(HDC dc, HFONT font) : dc_(dc), previous_(SelectObject(dc, font)) {}
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;
    ~SelectedFont() { SelectObject(dc_, previous_); }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

HFONT HandleOf(IKvFont* font) {
    return (font ? font : TextRenderer().GetDefaultFont())->GetHandle();
}

UINT LineFormat(uint32_t flags) {
    return DT_NOPREFIX | DT_EXPANDTABS |
           (flags & KvTextFlag::kSingleLine ? DT_SINGLELINE : DT_WORDBREAK | DT_EDITCONTROL);
}

class GdiTextRenderer final : public IKvTextRenderer {
public:
    IKvFont* FontFromHandle(HFONT handle) override { return new Font(Describe(handle)); }

    IKvFont* MakeFont(int sizePercent, int weightPercent, bool italic) override {
        // FW_NORMAL is 400, so 175 percent gives 700, which is bold.
        return new Font(Describe(FontHeight(sizePercent), FW_NORMAL * weightPercent / kHundredPercent, italic));
    }

    IKvFont* GetDefaultFont() override {
        // Worked out before the lock is taken, so that no call into the tools module happens while
        // it is held.
        const int height = FontHeight(kHundredPercent);
        const KvCriticalSectionLock lock(lock_);
        // A font is created only for a height not seen before. Entries of a map do not move when
        // others are added, so pointers handed out earlier stay valid.
        return &defaultFonts_.try_emplace(height, Describe(height, FW_NORMAL, false)).first->second;
    }

    void MeasureText(SIZE* out, const wchar_t* text, IKvFont* font, uint32_t flags, int maxWidth) override {
        const MemoryDc dc(CreateCompatibleDC(nullptr));
        const SelectedFont selected(dc.get(), HandleOf(font));
        // Empty or null text is measured as a space to get the height of a line, and its width is
        // then reported as 0.
        const bool isEmpty = !text || !*text;
        // A width of zero or less becomes 1.
        const LONG limit = std::clamp(maxWidth, 1, kWidestText);
        RECT extent = {0, 0, limit, 0};
        // DT_CALCRECT can widen the rectangle beyond the limit, for a long single line for
        // instance, so the width is cut back to the limit afterwards.
        DrawTextW(dc.get(), isEmpty ? L" " : text, -1, &extent, LineFormat(flags) | DT_CALCRECT);
        *out = {isEmpty ? 0 : std::min(extent.right, limit), extent.bottom};
    }

private:
    KvCriticalSection lock_;
    /// By height: a font stays in use when the scale factor changes.
    std::map<int, Font> defaultFonts_;
};

}  // namespace

IKvTextRenderer& TextRenderer() {
    static GdiTextRenderer renderer;
    return renderer;
}

void DrawTextMask(const Surface& mask, const wchar_t* text, IKvFont* font, uint32_t flags) {
    // Underlining is part of a GDI font, so a styled copy is made and the caller's font stays as
    // it is. A font that is already underlined remains so without the flag.
    LOGFONTW description = Describe(HandleOf(font));
    description.lfUnderline |= (flags & KvTextFlag::kUnderline) != 0;
    Font styled(description);
    const SelectedFont selected(mask.Dc(), styled.GetHandle());

    UINT format = LineFormat(flags);
    format |= flags & KvTextFlag::kSingleLine ? DT_END_ELLIPSIS : 0;
    format |= flags & KvTextFlag::kCenter ? DT_CENTER : 0;
    format |= flags & KvTextFlag::kRight ? DT_RIGHT : 0;
    RECT bounds = mask.Bounds();
    SetBkMode(mask.Dc(), TRANSPARENT);
    SetTextColor(mask.Dc(), RGB(255, 255, 255));
    DrawTextW(mask.Dc(), text, -1, &bounds, format);
    // GDI may still hold the drawing in its batch; it must be flushed before the pixels are read
    // directly from memory.
    GdiFlush();
}

}  // namespace image
