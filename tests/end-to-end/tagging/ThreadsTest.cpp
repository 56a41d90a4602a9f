/*
 * Checks that plugin objects do not disturb each other across threads. Each job repeatedly tags
 * and decodes a file of its own, first all at once and then one after another in a second folder,
 * and the stored bytes, samples and descriptions must be equal. The samples must also match the
 * fixture's.
 */
#include <thread>

#include "Plugins/Input/FLAC/tags/IKvAudioFileInfo.h"
#include "core/module/KvDllString.h"
#include "core/text/KvFormat.h"
#include "tests/support/FlacFixture.h"
#include "tests/support/Player.h"
#include "tests/support/Testing.h"

namespace {

// The job number sets the channel count, 1 to 8, and FLAC allows no more than 8.
constexpr int kThreads = 8;
constexpr int kRounds = 10;

struct Outcome {
    bool operator==(const Outcome&) const = default;

    Bytes file;
    Bytes pcm;
    std::wstring answers;
};

FlacFixture MakeJob(int job) {
    return MakeFlac({.bits = job % 2 ? 16u : 24u, .channels = static_cast<uint32_t>(1 + job)});
}

/// Tags that outgrow the padding every other round make for both kinds of write.
Outcome TagAndDecode(int job, const wchar_t* folder) {
    const KvString path = WriteFlac(MakeJob(job).file, KvFormat(L"%s\\%d.flac", folder, job));
    Outcome outcome;
    for (int round = 0; round < kRounds; ++round) {
        Player player;
        KvString answer;
        KvDllString out(answer);
        const KvOwnedPtr<IKvAudioFileInfo> info = player.plugin.CreateFileInfo(player.factory);
        EXPECT_TRUE(info->Open(path));
        EXPECT_TRUE(info->SetAttribute(L"Artist", KvFormat(L"Ärtist %d; Round %d", job, round)));
        EXPECT_TRUE(info->SetAttribute(L"Date", KvString(39948 + job)));
        // Grows from nothing in round 0 to 27,000 characters in round 9.
        EXPECT_TRUE(info->SetAttribute(L"Lyrics", std::wstring(3000 * round, L'a').c_str()));
        EXPECT_TRUE(info->Close());
        info->GetFormatString(&out);
        outcome.answers += answer.View();

        EXPECT_TRUE(player.Open(path));
        // Only the last round's samples are kept, while the descriptions of all rounds add up.
        outcome.pcm = player.Read();
    }
    outcome.file = ReadBytes(path);
    return outcome;
}

}  // namespace

TEST(Threads, EightAtOnceGetTheSameResultsAsOne) {
    const host::Plugin keepLoaded;
    Outcome together[kThreads];
    {
        // Each thread writes only its own element, and the vector's end joins them all before the
        // results are compared.
        std::vector<std::jthread> threads;
        for (int job = 0; job < kThreads; ++job)
            threads.emplace_back([&together, job] { together[job] = TagAndDecode(job, L"together"); });
    }
    for (int job = 0; job < kThreads; ++job) {
        EXPECT_TRUE(together[job] == TagAndDecode(job, L"alone")) << job;
        EXPECT_TRUE(together[job].pcm == MakeJob(job).pcm) << job;
    }
}
