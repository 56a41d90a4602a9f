// The stand-in for KvImage.dll. It holds nothing that needs starting or stopping, as it is unloaded under the loader
// lock. Different images may be used on different threads at once.
#include "standins/image/Image.h"
#include "standins/image/Text.h"

namespace image {
namespace {

class ImageApp final : public IKvImageApp, IKvImageRecycler {
public:
    void Initialize(bool) override {}
    void Uninitialize(bool) override {}

    IKvImage* CreateImage() override { return new Image; }
    IKvTextRenderer* GetTextRenderer() override { return &TextRenderer(); }
    IKvImageRecycler* GetImageRecycler() override { return this; }

    void ReleaseImage(IKvImage* image) override { delete image; }
};

ImageApp instance;

}  // namespace
}  // namespace image

IKvImageApp* GetKvImageAppDLL() {
    return &image::instance;
}
