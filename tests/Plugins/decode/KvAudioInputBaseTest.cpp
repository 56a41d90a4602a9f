/*
 * Runs the audio input base class without a derived decoder against a recording factory: opening
 * fails with -1 while the factory has no contents, then succeeds and leaves one live reader, yet
 * reading samples still gives -1.
 */
#include "Plugins/Input/FLAC/decode/KvAudioInputBase.h"

#include "standins/host/Plugin.h"
#include "tests/support/RecordingFactory.h"
#include "tests/support/Testing.h"

TEST(AudioInputBase, OnItsOwnOpensReadOnlyAndDecodesNothing) {
    RecordingFactory factory;
    KvAudioInputBase input(&factory);
    EXPECT_EQ(input.Open(SandboxPath(L"missing")), -1);

    factory.contents = ToBytes("anything");
    EXPECT_EQ(input.Open(L"present"), 0);
    EXPECT_EQ(factory.liveReaders, 1);
    EXPECT_EQ(factory.properties,
              (decltype(factory.properties){{L"READ_ONLY", L"1"}, {L"Set Support ICY Metadata", L""}}));
    EXPECT_EQ(host::GetInfo(input, KvAudioInfo::PluginName), L"Unknown input plug-in");
    uint8_t sample = 0;
    EXPECT_EQ(input.Read(&sample, 1), -1);
}
