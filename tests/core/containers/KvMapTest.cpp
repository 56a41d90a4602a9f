/*
 * Compares the hash map with std::map and pins down its order, text keys, ownership of values and
 * node pool. Nodes hang in chains from buckets and a walk goes bucket by bucket, so the order
 * depends on the bucket count and on the order of insertion.
 */
#include "core/containers/KvMap.h"

#include <map>
#include <random>

#include "core/text/KvStringMap.h"
#include "tests/support/Testing.h"

namespace {

using IntMap = KvMap<int, int, int, int>;

std::vector<int> Keys(const IntMap& map) {
    std::vector<int> keys;
    for (const auto& node : map)
        keys.push_back(node.key);
    return keys;
}

}  // namespace

TEST(Map, AgreesWithTheStandardMap) {
    IntMap map;
    std::map<int, int> expected;
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(1);
    for (int step = 0; step < 5000; ++step) {
        const int key = static_cast<int>(random() % 700) - 350;
        int value = -1;
        ASSERT_EQ(map.Lookup(key, value), expected.contains(key));
        ASSERT_EQ(value, expected.contains(key) ? expected[key] : -1);
        if (step % 3 == 0) {
            ASSERT_EQ(map.RemoveKey(key), expected.erase(key) == 1);
        } else {
            map.SetAt(key, step);
            expected[key] = step;
        }
    }
    EXPECT_EQ(Keys(map).size(), expected.size());
}

TEST(Map, IsWalkedByBucketAndARebuildReversesEachChain) {
    IntMap map;
    for (const int key : {218, 3, 1})  // 218 and 1 share a bucket among 7 and among 31.
        map.SetAt(key, 0);
    EXPECT_EQ(Keys(map), (std::vector{218, 1, 3}));

    // Adds 10 to 22, which makes 16 keys with the three above. The next key is the seventeenth and
    // brings the 31 buckets.
    for (int key = 10; map.GetCount() < 16; ++key)
        map.SetAt(key, 0);
    EXPECT_EQ(map.GetBucketCount(), 7);
    map.SetAt(30, 0);
    EXPECT_EQ(map.GetBucketCount(), 31);
    EXPECT_EQ(std::pair(Keys(map)[0], Keys(map)[1]), std::pair(1, 218));
}

TEST(Map, TextKeysIgnoreCaseAndKeepTheirFirstSpelling) {
    KvStringMap<KvString> map;
    map.SetAt(L"Ärger", L"first");
    map.SetAt(L"äRGER", L"second");
    ASSERT_EQ(map.GetCount(), 1);
    EXPECT_EQ((*map.begin()).key, L"Ärger");
    EXPECT_EQ((*map.begin()).value, L"second");
    // Each letter is lowered first, and the hash so far is multiplied by 65599 before the next is
    // added: 'a' is 97, 'b' is 98.
    EXPECT_EQ(KvStringHash(L"AB"), 97 * 65599u + 98);
}

TEST(Map, AnOwningMapDeletesEveryValueThatLeavesIt) {
    const auto token = std::make_shared<int>();
    {
        KvOwnedPtrMap<int, int, std::shared_ptr<int>> map;
        // The second value for key 1 deletes the first. Three copies and the token itself make 4
        // uses, and removing key 2 leaves 3.
        for (const int key : {1, 1, 2, 3})
            map.SetAt(key, new std::shared_ptr<int>(token));
        map.RemoveKey(2);
        EXPECT_EQ(token.use_count(), 3);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(NodePool, IsReusedFromItsStartAndServesOversizedItems) {
    IntMap map;
    map.CreateNodePool();
    bool isNew = false;
    // Kept only to compare addresses: RemoveAll ends the node's life but leaves its memory in the
    // pool for the next node.
    const void* first = map.FindOrAdd(1, &isNew);
    map.RemoveAll();
    EXPECT_EQ(map.FindOrAdd(2, &isNew), first);
    for (int key = 0; key < 20'000; ++key)
        map.SetAt(key, -key);
    EXPECT_EQ(*map.Find(2), -2);

    CBlockDataContainer pool(64, 8);
    std::memset(pool.Allocate(1000), 1, 1000);
}
