// The product's folders and palette.
#include "core/files/KvFolders.h"
#include "standins/tools/Services.h"

namespace tools {
namespace {

// Searched from the front by GetPaletteColor(), so an index should appear once; a second entry for
// it would not be reached.
constexpr struct {
    KvPaletteIndex index;
    KvColor color;
} kPalette[] = {
    {KvPaletteIndex::TooltipText, RGB(32, 33, 36)},         {KvPaletteIndex::TooltipBackground, RGB(240, 242, 246)},
    {KvPaletteIndex::EdgeLight, RGB(255, 255, 255)},        {KvPaletteIndex::EdgeShadow, RGB(204, 207, 213)},
    {KvPaletteIndex::DialogBackground, RGB(246, 247, 249)}, {KvPaletteIndex::Text, RGB(32, 33, 36)},
    {KvPaletteIndex::DisabledText, RGB(150, 154, 161)},     {KvPaletteIndex::HoverText, RGB(0, 95, 184)},
};

class Product final : public IKvProductInfo {
public:
    bool Initialize(const wchar_t*, BSTR*, int, int) override { return true; }

    // The caller receives a newly allocated string and has to free it with SysFreeString.
    void GetGenericDataFolder(BSTR* folder) override { *folder = SysAllocString(VendorFolder() + L"Generic\\"); }

    KvColor GetPaletteColor(KvPaletteIndex index, int) override {
        for (const auto& entry : kPalette) {
            if (entry.index == index)
                return entry.color;
        }
        // An index without an entry gives 0, which is the same value as black, so callers cannot
        // tell the two apart.
        return 0;
    }
};

}  // namespace

IKvProductInfo& ProductInfo() {
    static Product product;
    return product;
}

KvString VendorFolder() {
    // Worked out at the first call and then kept for the life of the module.
    static const KvString folder = KvGetAppDataFolder() + L"Kavrel\\";
    return folder;
}

}  // namespace tools
