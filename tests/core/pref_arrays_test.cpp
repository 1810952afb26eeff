/*
 * Checks how saved values reach the disk store and come back, from single preferences up to whole
 * arrays. An array is packed into bytes, turned into Base64 and kept as one string preference, so
 * the array tests look at the stored text through PrefStore as well as at the array read back. The
 * current store is shared by the whole process: the fixture opens a new one in its own directory
 * for each test and clears it afterwards. Damaged text is written directly as a string to see what
 * the readers make of it.
 */
#include "core/pref_arrays.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "core/pref_store.h"
#include "platform/base64.h"
#include "platform/store.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh store on disk as the current store.
class WithStore : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the template has to be a writable string and
        // not a literal.
        std::string tmpl = (fs::temp_directory_path() / "prefs_test_XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        std::string error;
        eng::SetCurrentStore(eng::Store::Open(eng::StorePathIn(dir_.string()), &error));
        // Stops the test with the reason from Open. Without a store, writes would be dropped and
        // later checks would fail for the wrong cause.
        ASSERT_NE(eng::CurrentStore(), nullptr) << error;
    }
    void TearDown() override {
        // The store stops being the current one before its directory is deleted.
        eng::SetCurrentStore(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

private:
    fs::path dir_;
};

// ---- PrefStore ------------------------------------------------------------------------

using PrefStoreTest = WithStore;

TEST_F(PrefStoreTest, MissingOrOtherTypeReadsAsTheDefault) {
    PrefStore::SetString("text", "five");
    PrefStore::SetInt("number", 5);
    // A key of another type behaves like a missing one: the text "five" is not converted, and the
    // caller's default comes back.
    for (const char* key : {"missing", "text"}) {
        EXPECT_EQ(PrefStore::GetInt(key), 0) << key;
        EXPECT_EQ(PrefStore::GetInt(key, -4), -4) << key;
        EXPECT_EQ(PrefStore::GetFloat(key), 0.0f) << key;
    }
    // The stored int 5 is not turned into "5" either.
    EXPECT_EQ(PrefStore::GetString("number"), "");
    EXPECT_EQ(PrefStore::GetString("number", "fallback"), "fallback");
    EXPECT_EQ(PrefStore::GetString("text", "fallback"), "five");
    EXPECT_EQ(PrefStore::GetInt("number", -4), 5);
}

TEST_F(PrefStoreTest, WritesAreVisibleAtOnceAndDeleteAllClearsEverything) {
    EXPECT_TRUE(PrefStore::SetFloat("GlobalMoney", 125.5f));
    EXPECT_TRUE(PrefStore::SetInt("CurrentLevel", 3));
    // Read back straight after the writes, with no call to save in between.
    EXPECT_EQ(PrefStore::GetFloat("GlobalMoney"), 125.5f);
    EXPECT_EQ(PrefStore::GetInt("CurrentLevel"), 3);
    EXPECT_TRUE(PrefStore::HasKey("CurrentLevel"));

    EXPECT_TRUE(PrefStore::DeleteAll());
    EXPECT_FALSE(PrefStore::HasKey("CurrentLevel"));
    EXPECT_EQ(PrefStore::GetFloat("GlobalMoney"), 0.0f);
}

TEST(PrefStoreWithoutStore, ReadsDefaultsAndDropsWrites) {
    // Set explicitly, because this test has no fixture. Writes report false, and reads give the
    // caller's default even right after a write to the same key.
    eng::SetCurrentStore(nullptr);
    EXPECT_FALSE(PrefStore::SetInt("CurrentLevel", 3));
    EXPECT_FALSE(PrefStore::SetString("LastShowTime", "x"));
    EXPECT_FALSE(PrefStore::HasKey("CurrentLevel"));
    EXPECT_EQ(PrefStore::GetInt("CurrentLevel"), 0);
    EXPECT_EQ(PrefStore::GetInt("CurrentLevel", 9), 9);
    EXPECT_EQ(PrefStore::GetString("LastShowTime", "d"), "d");
    EXPECT_FALSE(PrefArrays::SetIntArray("GlovesActivated", {1}));
    EXPECT_TRUE(PrefArrays::GetIntArray("GlovesActivated").empty());
}

// ---- Base64 -------------------------------------------------------------------------------

TEST(Base64, MatchesTheStandardVectorsBothWays) {
    // The lengths cover no, one and two padding characters. The last pair reaches the two final
    // symbols of the alphabet: FB FF BF splits into the six-bit values 62, 63, 62, 63, which are
    // "+/+/".
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},
    };
    for (const auto& [plain, encoded] : vectors) {
        const std::string p = plain;
        const std::vector<uint8_t> bytes(p.begin(), p.end());
        EXPECT_EQ(eng::Base64Encode(bytes), encoded);
        EXPECT_EQ(eng::Base64Decode(encoded), bytes) << encoded;
    }
}

TEST(Base64, RejectsTextThatIsNotBase64) {
    // Covers wrong or misplaced padding, text after the padding, white space, and the "-" and "_"
    // of the URL alphabet. The result is nullopt, which differs from the empty bytes that an empty
    // text decodes to.
    for (const char* bad : {"Zg=", "Zg", "Z===", "====", "Zg==Zg==", "Z=g=", "Zm9v\n", " Zm9v", "Zm-v", "Zm_v",
                            "Zm9|"}) {
        EXPECT_EQ(eng::Base64Decode(bad), std::nullopt) << bad;
    }
}

// ---- PrefArrays ---------------------------------------------------------------------------

using PrefArraysTest = WithStore;

TEST_F(PrefArraysTest, StoresTheDocumentedLayout) {
    struct Case {
        std::vector<int> ints;
        const char* stored;
    };
    // The layout is a type byte of 1 and then four bytes per int, lowest byte first. The last case
    // is 01, 00 00 00 80, FF FF FF 7F.
    const Case intCases[] = {
        {{1, 0}, "AQEAAAAAAAAA"},  // 01, 01 00 00 00, 00 00 00 00
        {{-1}, "Af////8="},        // 01, FF FF FF FF
        {{}, "AQ=="},              // 01
        {{INT_MIN, INT_MAX}, "AQAAAID///9/"},
    };
    for (const Case& c : intCases) {
        ASSERT_TRUE(PrefArrays::SetIntArray("ints", c.ints));
        EXPECT_EQ(PrefStore::GetString("ints"), c.stored);
        EXPECT_EQ(PrefArrays::GetIntArray("ints"), c.ints) << c.stored;
    }

    // A string array has type byte 3 and one length byte per string, both in Base64. After the "|"
    // come the strings themselves, joined without a separator and not encoded.
    ASSERT_TRUE(PrefArrays::SetStringArray("strings", {"ab", "c"}));
    EXPECT_EQ(PrefStore::GetString("strings"), "AwIB|abc");  // 03 02 01 | abc
    EXPECT_EQ(PrefArrays::GetStringArray("strings"), (std::vector<std::string>{"ab", "c"}));
    // An empty array still writes its type byte and the "|", so the stored text is not empty.
    ASSERT_TRUE(PrefArrays::SetStringArray("strings", {}));
    EXPECT_EQ(PrefStore::GetString("strings"), "Aw==|");
}

TEST_F(PrefArraysTest, RoundTrips) {
    std::vector<int> manyInts;
    // The product is formed in unsigned arithmetic, where overflow wraps, and spreads the values
    // over the whole range of int. For i = 1 it is 2654435761, which is stored as -1640531535.
    for (int i = 0; i < 1000; ++i) manyInts.push_back(static_cast<int>(static_cast<unsigned>(i) * 2654435761u));
    for (const auto& ints : {std::vector<int>{0, 1, 0, 1}, manyInts}) {
        ASSERT_TRUE(PrefArrays::SetIntArray("GlovesActivated", ints));
        EXPECT_EQ(PrefArrays::GetIntArray("GlovesActivated"), ints);
    }

    std::vector<std::string> manyCars;
    // For i = 10 this gives "1;-1;10;-1;-1". With 300 entries, the number of strings goes past
    // what a single byte could count.
    for (int i = 0; i < 300; ++i) manyCars.push_back(std::to_string(i % 9) + ";-1;" + std::to_string(i) + ";-1;-1");
    const std::vector<std::vector<std::string>> stringCases = {
        {"-1;-1;-1;-1;-1"},
        {"", "a|b", "", "||"},  // empty strings and the separator inside strings
        {std::string(255, 'z'), "x"},
        manyCars,
    };
    for (const auto& strings : stringCases) {
        ASSERT_TRUE(PrefArrays::SetStringArray("CarList", strings));
        EXPECT_EQ(PrefArrays::GetStringArray("CarList"), strings);
    }
}

TEST_F(PrefArraysTest, FreshInstallReadsEmptyArrays) {
    EXPECT_TRUE(PrefArrays::GetIntArray("GlovesActivated").empty());
    EXPECT_TRUE(PrefArrays::GetStringArray("CarList").empty());
}

TEST_F(PrefArraysTest, MalformedStringArraysReadAsEmpty) {
    using Strings = std::vector<std::string>;
    struct Case {
        const char* stored;
        Strings expected;
    };
    // Too little text for the announced lengths empties the whole array, while surplus text is
    // ignored. "AwIB|a|c" announces lengths 2 and 1, and since only the first "|" separates, the
    // text "a|c" is cut into "a|" and "c".
    const Case cases[] = {
        {"", {}},
        {"AwIBabc", {}},          // no "|"
        {"AwI|abc", {}},          // Base64 part shorter than four characters
        {"|abc", {}},
        {"AQIB|abc", {}},         // type byte 1, not a string array
        {"AwIB|ab", {}},          // 03 02 01 announces three characters, two follow
        {"AwIB|", {}},
        {"A*IB|abc", {}},         // not Base64
        {"AwI=|abc", {"ab"}},     // 03 02: one string, the rest is ignored
        {"AwIB|abcdef", {"ab", "c"}},
        {"AwIB|a|c", {"a|", "c"}},  // the first "|" ends the lengths
        {"AwA=|", {""}},
    };
    for (const Case& c : cases) {
        // Written as a plain string, past SetStringArray, which would not produce such text.
        PrefStore::SetString("CarList", c.stored);
        EXPECT_EQ(PrefArrays::GetStringArray("CarList"), c.expected) << c.stored;
    }
    // A key holding an int is no array either.
    PrefStore::SetInt("CarList", 3);
    EXPECT_TRUE(PrefArrays::GetStringArray("CarList").empty());
}

TEST_F(PrefArraysTest, MalformedIntArraysReadAsEmpty) {
    struct Case {
        const char* stored;
        std::vector<int> expected;
    };
    // The byte count has to be one type byte plus a multiple of four: 9 bytes hold two ints, while
    // 8 bytes are refused whole and the one complete int is not returned.
    const Case cases[] = {
        {"", {}},                    // no bytes, so no type byte
        {"AQEAAAAAAAA=", {}},        // 8 bytes: 01 and seven more
        {"AQEAAAAAAAAA", {1, 0}},    // 9 bytes: two ints
        {"AwEAAAA=", {}},            // type byte 3
        {"Ag==", {}},                // type byte 2, no elements
        {"AQ=", {}},                 // not Base64 from here on
        {"AQ==AQ==", {}},
        {"AQ*=", {}},
        {" AQ==", {}},
        {"AwIB|abc", {}},            // a packed string array
    };
    for (const Case& c : cases) {
        PrefStore::SetString("GlovesActivated", c.stored);
        EXPECT_EQ(PrefArrays::GetIntArray("GlovesActivated"), c.expected) << c.stored;
    }
    // A float under the key is not a string, so there is nothing to decode and the array is empty.
    PrefStore::SetFloat("GlovesActivated", 1.0f);
    EXPECT_TRUE(PrefArrays::GetIntArray("GlovesActivated").empty());
}

TEST_F(PrefArraysTest, TooLongStringRefusesTheWholeWriteAndKeepsTheOldValue) {
    // A length is stored in one byte, so 255 characters are the most that a string in an array can
    // have.
    const std::vector<std::string> longest = {"first", std::string(255, 'a')};
    ASSERT_TRUE(PrefArrays::SetStringArray("CarList", longest));
    const std::string stored = PrefStore::GetString("CarList");

    // The string that is too long stands between two good ones. The stored text must stay as it
    // was, so neither a shortened string nor the "new" before it may reach the store.
    EXPECT_FALSE(PrefArrays::SetStringArray("CarList", {"new", std::string(256, 'b'), "more"}));
    EXPECT_EQ(PrefStore::GetString("CarList"), stored);
    EXPECT_EQ(PrefArrays::GetStringArray("CarList"), longest);

    EXPECT_FALSE(PrefArrays::SetStringArray("Fresh", {std::string(256, 'b')}));
    // A refused write to an unused key does not create it, not even with an empty array.
    EXPECT_FALSE(PrefStore::HasKey("Fresh"));
}

}  // namespace
