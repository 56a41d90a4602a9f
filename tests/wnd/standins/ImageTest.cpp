// What the toolkit's painting and the cover import rely on in the stand-in image module.
#include "core/module/KvSharedTools.h"
#include "core/platform/IKvImage.h"
#include "tests/support/Testing.h"

namespace {

// An empty rectangle stands for the whole image when filling.
constexpr RECT kEverything = {};

KvOwnedPtr<IKvImage> FilledImage(int width, int height, KvColor color) {
    KvOwnedPtr<IKvImage> image = KvCreateImage();
    image->Create(width, height);
    image->FillRectangle(&kEverything, color);
    return image;
}

}  // namespace

TEST(ImageStandIn, CompositesAtTheOriginAndInsideTheClip) {
    const auto target = FilledImage(10, 10, RGB(0, 0, 255));
    const RECT clip = {0, 0, 6, 10};
    // The clip is in the target's own coordinates and is not shifted by the origin, which is why x
    // = 6 stays untouched below.
    target->SetClipRect(&clip);
    target->SetOrigin({4, 4});
    const auto red = FilledImage(1, 1, RGB(255, 0, 0));
    red->SetAlpha(51);
    const RECT destination = {0, 0, 100, 100};
    red->DrawTo(target.Get(), &destination);

    // An alpha of 51 is a fifth of 255, so red becomes 51 (0x33) and blue drops to 204 (0xCC).
    EXPECT_EQ(target->GetPixel(5, 9), 0xFF3300CC);
    EXPECT_EQ(target->GetPixel(3, 5), 0xFF0000FF);
    EXPECT_EQ(target->GetPixel(6, 5), 0xFF0000FF);
}

TEST(ImageStandIn, SavesAndLoadsJpegAndRefusesWhatIsNoPicture) {
    ASSERT_TRUE(FilledImage(30, 20, RGB(200, 0, 0))->Save(SandboxPath(L"red.jpg"), 75));
    WriteBytes(SandboxPath(L"text.jpg"), ToBytes("no picture"));

    const auto loaded = KvCreateImage();
    EXPECT_FALSE(loaded->Load(SandboxPath(L"text.jpg")));
    // A failed load leaves the same object usable.
    ASSERT_TRUE(loaded->Load(SandboxPath(L"red.jpg")));
    EXPECT_EQ(loaded->GetWidth(), 30);
    EXPECT_EQ(loaded->GetHeight(), 20);
    // JPEG is lossy, so the red value only has to come close.
    EXPECT_NEAR(loaded->GetPixel(15, 10) >> 16 & 0xFF, 200, 4);
    // Deleting succeeds only if the loaded image no longer holds the file open.
    EXPECT_TRUE(DeleteFileW(SandboxPath(L"red.jpg")));
}
