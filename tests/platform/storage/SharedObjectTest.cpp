/*
 * Saves values through named stores and checks what comes back when the files are read again. Most
 * tests set values, flush, and then reopen the store after a registry reset, so that the answer
 * comes from disk and not from memory. Each test works in a temporary folder of its own that is
 * deleted afterwards. Others put damaged files, leftover files or obstacles in the way and check
 * that the store stays usable and that nothing already saved is lost.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/SharedObject.h"
#include "platform/storage/SharedObjectRegistry.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Exact sameness: kinds must match (an int is not a real), NaN matches NaN, -0.0 only -0.0.
::testing::AssertionResult same(const Value& a, const Value& b, const std::string& where = "") {
    // Every failure carries the path to the value, so a mismatch deep in a nested list or record
    // can be found from the message.
    auto fail = [&](const std::string& why) {
        return ::testing::AssertionFailure()
               << where << ": " << why << " (" << a.toString() << " vs " << b.toString() << ")";
    };
    if (a.kind() != b.kind()) return fail("kinds differ");
    switch (a.kind()) {
        case Value::Kind::Int:
            if (a.toInt() != b.toInt()) return fail("ints differ");
            break;
        case Value::Kind::Real: {
            double x = a.toNumber(), y = b.toNumber();
            // NaN is unequal to itself and 0.0 equals -0.0, so a plain comparison would get both
            // wrong. NaN is settled first and the sign bit is compared as well.
            if (std::isnan(x) != std::isnan(y) || (!std::isnan(x) && (x != y || std::signbit(x) != std::signbit(y))))
                return fail("reals differ");
            break;
        }
        case Value::Kind::Bool:
            if (a.toBool() != b.toBool()) return fail("bools differ");
            break;
        case Value::Kind::String:
            if (a.str() != b.str()) return fail("strings differ");
            break;
        case Value::Kind::List:
            if (a.size() != b.size()) return fail("list sizes differ");
            for (std::size_t i = 0; i < a.size(); ++i) {
                // The path grows with each level: the first item of the list at index 5 of "list"
                // is reported as list[5][0].
                auto r = same(a.at(i), b.at(i), where + "[" + std::to_string(i) + "]");
                if (!r) return r;
            }
            break;
        case Value::Kind::Record: {
            if (a.size() != b.size()) return fail("record sizes differ");
            for (const auto& [k, v] : a.asRecord()) {
                // The sizes are equal, so finding each key of a in b proves that the key sets
                // match. Asking has() also tells a missing key from one that holds undefined.
                if (!b.has(k)) return fail("key '" + k + "' missing");
                auto r = same(v, b.get(k), where + "." + k);
                if (!r) return r;
            }
            break;
        }
        // The remaining kinds are compared by kind alone; for undefined and null that is already
        // the whole value.
        default: break;
    }
    return ::testing::AssertionSuccess();
}

std::string readFile(const fs::path& p) {
    // Binary mode keeps line ends and NUL bytes as they are, which the byte comparisons below
    // depend on.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole content. The parent folder has to exist already, since opening a stream does
// not create it.
void writeFile(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Lists only the direct entries, but folders as well as files, so a stray folder also shows up in
// the counts.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path());
    return out;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zz-store-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so the string must be writable and
        // holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        // Only base_ exists at this point. The two folders below it are left for the first flush
        // to create.
        folder_ = base_ / "data" / "stores";
        SharedObjectRegistry::setDataFolder(folder_);
    }
    void TearDown() override {
        // Dropping the stores first keeps those of one test from being answered in the next.
        SharedObjectRegistry::reset();
        // With an error code remove_all does not throw on a failed deletion, so cleaning up can't
        // fail a test that passed.
        std::error_code ec;
        fs::remove_all(base_, ec);
    }
    // As a new run would see the stores.
    std::shared_ptr<SharedObject> reopen(std::string_view name) {
        // The reset forgets the open stores but keeps the data folder, so getLocal has to read the
        // file again. A store the test still holds stays alive as a separate object.
        SharedObjectRegistry::reset();
        return SharedObjectRegistry::getLocal(name);
    }

    fs::path base_;
    fs::path folder_;
};

}  // namespace

TEST_F(StoreTest, SameName_AnswersSameStoreWithinRun) {
    auto a = SharedObject::getLocal("game");
    // Both ways of asking for a store lead to the same object, compared here by pointer.
    EXPECT_EQ(a, SharedObjectRegistry::getLocal("game"));
    EXPECT_NE(a, SharedObjectRegistry::getLocal("other"));
    a->set("k", 1);
    // Nothing has been flushed, so the value can only come from the shared object in memory.
    EXPECT_TRUE(same(SharedObject::getLocal("game")->get("k"), Value(1)));
}

TEST_F(StoreTest, EveryValueKind_RoundTripsExactlyAcrossReopen) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The length is given because the text contains a NUL, which would otherwise end it. Eleven
    // takes in the ten written characters and the literal's closing NUL.
    const std::string withNul("a\0b\"c\\d\n\t\x01", 11);
    struct Case {
        const char* key;
        Value value;
    };
    // Each value is one that a simple JSON file would lose or change. A whole real such as 1.0
    // must not return as an int, the largest 64-bit int doesn't fit a double exactly, and JSON has
    // no NaN, infinity or undefined. The record with the key "$real" looks like the file's own tag
    // for special reals, and "$#41" looks like its hex form of a key, so both must come back as
    // ordinary data.
    const Case cases[] = {
        {"true", true},
        {"false", false},
        {"intZero", 0},
        {"intNegative", -42},
        {"intMax", std::numeric_limits<std::int64_t>::max()},
        {"intMin", std::numeric_limits<std::int64_t>::min()},
        {"realWhole", 1.0},
        {"realZero", 0.0},
        {"realNegativeZero", -0.0},
        {"realThird", 1.0 / 3.0},
        {"realTenth", 0.1},
        {"realHuge", 1e21},
        {"realMax", std::numeric_limits<double>::max()},
        {"realTiny", std::numeric_limits<double>::denorm_min()},
        {"realBeyondInt", 9.3e18},
        {"nan", std::numeric_limits<double>::quiet_NaN()},
        {"infinity", inf},
        {"minusInfinity", -inf},
        {"emptyString", ""},
        {"utf8", "h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x8E\x80"},
        {"nulQuotesControls", Value(withNul)},
        {"notUtf8", Value(std::string("\xFF\xFE\xC3", 3))},
        {"taggedLookalike", "{\"$real\":\"NaN\"}"},
        {"list", Value::list({1, 2.0, "x", nullptr, Value(), Value::list({Value::list()}), Value::record()})},
        {"record", Value::record({{"$real", "NaN"},
                                  {"$$", 1},
                                  {"", 2},
                                  {"a.b", 3},
                                  {"$#41", 4},
                                  {std::string("\xFF", 1), 5},
                                  {"nested", Value::record({{"deeper", Value::list({true, -0.5})}})}})},
        {"undefined", Value()},
        {"null", nullptr},
    };
    auto store = SharedObject::getLocal("kinds");
    for (const auto& c : cases) store->set(c.key, c.value);
    ASSERT_TRUE(store->flush());

    auto again = reopen("kinds");
    // Makes sure that the values below are not compared with the very store they were set in.
    ASSERT_NE(again, store);
    // Undefined and null values keep their keys, so the number of entries must match the table
    // exactly.
    EXPECT_EQ(again->data().size(), std::size(cases));
    for (const auto& c : cases) {
        EXPECT_TRUE(again->has(c.key)) << c.key;
        EXPECT_TRUE(same(again->get(c.key), c.value, c.key));
    }
}

TEST_F(StoreTest, AbsentNullZeroAndEmpty_StayDistinctAcrossReopen) {
    auto store = SharedObject::getLocal("distinct");
    store->set("null", nullptr);
    store->set("zero", 0);
    store->set("empty", "");
    store->set("undefined", Value());
    ASSERT_TRUE(store->flush());

    auto again = reopen("distinct");
    EXPECT_FALSE(again->has("absent"));
    // An absent key and a stored undefined both read as undefined; only has() tells them apart,
    // which is why both are asked.
    EXPECT_TRUE(again->get("absent").isUndefined());
    EXPECT_TRUE(again->get("null").isNull());
    EXPECT_TRUE(again->get("zero").isInt());
    EXPECT_EQ(again->get("zero").toInt(), 0);
    EXPECT_TRUE(again->get("empty").isString());
    EXPECT_EQ(again->get("empty").str(), "");
    EXPECT_TRUE(again->has("undefined"));
    EXPECT_TRUE(again->get("undefined").isUndefined());
}

TEST_F(StoreTest, DataRecord_IsTheStoresOwnKeys) {
    auto store = SharedObject::getLocal("shared");
    // data() gives access to the live record and not to a copy, so changes made through it and
    // through the store are seen on both sides.
    store->data().set("viaData", 7);
    EXPECT_TRUE(same(store->get("viaData"), Value(7)));
    store->set("direct", "x");
    EXPECT_TRUE(same(store->data().get("direct"), Value("x")));
    store->remove("viaData");
    EXPECT_FALSE(store->has("viaData"));
    ASSERT_TRUE(store->flush());
    // After a flush the reported size is the byte count of the file, and a freshly loaded store
    // must report it as well.
    EXPECT_EQ(store->size(), fs::file_size(store->filePath()));

    auto again = reopen("shared");
    EXPECT_FALSE(again->has("viaData"));
    EXPECT_TRUE(same(again->get("direct"), Value("x")));
    EXPECT_EQ(again->size(), fs::file_size(again->filePath()));
}

TEST_F(StoreTest, FunctionsAndObjects_AreSkippedWithLogLineAndOthersKept) {
    LogCapture log;
    auto store = SharedObject::getLocal("skips");
    store->set("fn", Value(Function([](const List&) { return Value(); })));
    store->set("obj", Value(std::make_shared<Object>()));
    // The object sits in the middle of a list, where leaving it out would shift the items after
    // it.
    store->set("list", Value::list({1, Value(std::make_shared<Object>()), 3}));
    store->set("kept", 5);
    ASSERT_TRUE(store->flush());
    // One line each for the function, the object and the object inside the list.
    EXPECT_EQ(log.count("not stored"), 3);
    EXPECT_TRUE(log.contains("'fn'"));
    EXPECT_TRUE(log.contains("'list[1]'"));

    auto again = reopen("skips");
    EXPECT_FALSE(again->has("fn"));
    EXPECT_FALSE(again->has("obj"));
    // The list keeps its length, with undefined in the skipped place, so 3 is still at index 2.
    // Skipped record keys, in contrast, are gone altogether.
    EXPECT_TRUE(same(again->get("list"), Value::list({1, Value(), 3})));
    EXPECT_TRUE(same(again->get("kept"), Value(5)));
}

TEST_F(StoreTest, RecordThatContainsItself_IsCutAndStillFlushes) {
    LogCapture log;
    auto store = SharedObject::getLocal("cycle");
    Value loop = Value::record({{"a", 1}});
    // The record is held by reference, so this stores it inside itself, and a writer that simply
    // followed the values would never finish.
    loop.set("self", loop);
    store->set("loop", loop);
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(log.contains("contains itself"));
    loop.set("self", nullptr);  // break the cycle so the test itself frees it

    auto again = reopen("cycle");
    // The inner occurrence is dropped with its key, and the rest of the record is saved as usual.
    EXPECT_TRUE(same(again->get("loop"), Value::record({{"a", 1}})));
}

TEST_F(StoreTest, LeftoverTemporaryFile_IsIgnoredAndRemoved) {
    auto store = SharedObject::getLocal("crash");
    store->set("saved", 1);
    ASSERT_TRUE(store->flush());
    const fs::path temp = AtomicFile::temporaryPathFor(store->filePath());
    // This is what a run that ended in the middle of a write would leave: a newer value, cut off
    // halfway, under the temporary name.
    writeFile(temp, "{\"format\":1,\"data\":{\"saved\":2,\"half");

    auto again = reopen("crash");
    EXPECT_TRUE(same(again->get("saved"), Value(1)));
    EXPECT_FALSE(fs::exists(temp));
    // Only the store's own file may remain after the reopen.
    EXPECT_EQ(filesIn(folder_).size(), 1u);
}

TEST_F(StoreTest, DamagedFile_IsKeptAsideAndReadsEmpty) {
    std::string good;
    {
        auto store = SharedObject::getLocal("probe");
        store->set("a", Value::list({1, 2, 3}));
        ASSERT_TRUE(store->flush());
        // Real store text is kept, so that the truncated case below is half of a valid file and
        // not an invented fragment.
        good = readFile(store->filePath());
        // Clearing also removes the probe's file from the folder.
        store->clear();
    }
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Some of these are not JSON at all, others are valid JSON but not a valid store. The very
    // deep ones would exhaust the stack of a reader that recursed without a limit, and one puts
    // the nesting in the format field to show that a problem outside the data counts too. At 300
    // levels the nesting is modest for a parser but more than the store accepts.
    const Case cases[] = {
        {"empty file", ""},
        {"not JSON", "hello, world"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"binary garbage", std::string("\x00\xFF\x13\x89PNG\r\n\x1A\n\x00\x00", 12)},
        {"list at top", "[1,2,3]"},
        {"no data", "{\"format\":1}"},
        {"newer format", "{\"format\":2,\"data\":{}}"},
        {"data not a record", "{\"format\":1,\"data\":[]}"},
        {"bad tag", "{\"format\":1,\"data\":{\"a\":{\"$real\":\"lots\"}}}"},
        {"unknown tag", "{\"format\":1,\"data\":{\"a\":{\"$when\":1}}}"},
        {"bad hex key", "{\"format\":1,\"data\":{\"$#zz\":1}}"},
        {"format nested 100000 deep", "{\"format\":" + std::string(100000, '[') + std::string(100000, ']') + ",\"data\":{}}"},
        {"data nested 100000 deep", "{\"format\":1,\"data\":{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}}"},
        {"data nested past the store's limit", "{\"format\":1,\"data\":{\"a\":" + std::string(300, '[') + std::string(300, ']') + "}}"},
        {"a long text as format", "{\"format\":\"" + std::string(100000, 'x') + "\",\"data\":{}}"},
    };
    // A store beside the damaged ones is never touched.
    {
        auto other = SharedObject::getLocal("other");
        other->set("kept", 7);
        ASSERT_TRUE(other->flush());
    }
    const std::string otherBytes = readFile(SharedObjectRegistry::filePathFor("other"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case has its own store name, so files set aside by earlier cases don't enter the
        // count.
        const std::string name = std::string("damaged ") + c.what;
        const fs::path file = SharedObjectRegistry::filePathFor(name);
        fs::create_directories(folder_);
        writeFile(file, c.bytes);

        // The capture has to start before the reopen, because the message is written while the
        // file is being loaded.
        LogCapture log;
        auto store = reopen(name);
        EXPECT_EQ(store->data().size(), 0u);
        // The file is moved and not copied, so the old name is free for the next flush.
        EXPECT_FALSE(fs::exists(file));
        std::vector<fs::path> aside;
        for (const auto& p : filesIn(folder_)) {
            // Searching backwards from position 0 can only match at the start, so this tests for a
            // prefix.
            if (p.filename().string().rfind(file.filename().string() + ".damaged-", 0) == 0) aside.push_back(p);
        }
        ASSERT_EQ(aside.size(), 1u);
        // The bytes are kept unchanged, so the content can still be looked at later.
        EXPECT_EQ(readFile(aside[0]), c.bytes);
        EXPECT_TRUE(log.contains(aside[0].string()));

        for (const auto& line : log.lines()) EXPECT_LT(line.size(), 1024u) << "a log line names the fault, not the file";

        // A damaged file must not leave the store unusable: new values are saved under the usual
        // name and can be read again.
        store->set("fresh", true);
        ASSERT_TRUE(store->flush());
        EXPECT_TRUE(same(reopen(name)->get("fresh"), Value(true)));
        EXPECT_EQ(readFile(SharedObjectRegistry::filePathFor("other")), otherBytes);
    }
}

TEST_F(StoreTest, OddNames_StayInsideDataFolderAndNeverShareAFile) {
    // The names try to leave the folder, to form special entries such as "..", or to end up on the
    // same file as another name. "A" and "%41" would meet if escapes were decoded, and "a/b" and
    // "a%2Fb" if the second were left as it is. The two long x names share their first 1000
    // characters, so cutting them to length is not enough to keep them apart.
    const std::string names[] = {
        "../../etc/passwd",
        "a/b",
        "a%2Fb",
        "",
        ".",
        "..",
        "...",
        "/absolute",
        "a\\b",
        ".hidden",
        "%",
        "%25",
        "A",
        "%41",
        "a b",
        "a\tb",
        std::string("nul\0byte", 8),
        "nul",
        "\xC3\xBC",
        "a.json",
        "a.json.tmp",
        "~",
        "x~0",
        std::string(1000, 'x'),
        std::string(1000, 'x') + "y",
        std::string(300, '/'),
        std::string(300, '%'),
        "veraziduda-brisomel-game-cache",
    };
    std::set<fs::path> files;
    for (const auto& name : names) {
        auto store = SharedObject::getLocal(name);
        const fs::path file = store->filePath();
        EXPECT_EQ(file.parent_path(), folder_) << name;
        // 255 bytes is the usual limit for one file name. Writing each of 300 slashes as three
        // characters would already give 900.
        EXPECT_LE(file.filename().string().size(), 255u) << name;
        EXPECT_EQ(file.extension(), ".json") << name;
        files.insert(file);
        store->set("name", name);
        ASSERT_TRUE(store->flush()) << name;
    }
    // The set drops duplicates, so equal counts prove that no two names share a path.
    EXPECT_EQ(files.size(), std::size(names));
    // The folder itself must agree: one entry per name and no temporary files left over.
    EXPECT_EQ(filesIn(folder_).size(), std::size(names));
    EXPECT_EQ(filesIn(base_).size(), 1u);  // only "data": nothing escaped upwards
    for (const auto& p : filesIn(folder_)) EXPECT_TRUE(fs::is_regular_file(p)) << p;

    SharedObjectRegistry::reset();
    // Every store holds its own name, so a mix-up between files would show as the wrong text.
    for (const auto& name : names) EXPECT_TRUE(same(SharedObject::getLocal(name)->get("name"), Value(name)));
}

TEST_F(StoreTest, FlushFailure_AnswersFalseAndKeepsMemory) {
    struct Case {
        const char* what;
        // Puts an obstacle in the way of the store's file; answers how to remove it.
        std::function<void(const fs::path& folder, const fs::path& file)> block;
        std::function<void(const fs::path& folder, const fs::path& file)> unblock;
    };
    // Each obstacle blocks a different stage: the folder can't be created because a file has its
    // name or its parent's name, or the finished file can't replace a folder that is not empty.
    const Case cases[] = {
        {"folder is a file",
         [](const fs::path& folder, const fs::path&) {
             fs::create_directories(folder.parent_path());
             writeFile(folder, "x");
         },
         [](const fs::path& folder, const fs::path&) { fs::remove(folder); }},
        {"folder lies under a file",
         [](const fs::path& folder, const fs::path&) {
             fs::create_directories(folder.parent_path().parent_path());
             writeFile(folder.parent_path(), "x");
         },
         [](const fs::path& folder, const fs::path&) { fs::remove(folder.parent_path()); }},
        {"store file is a folder",
         [](const fs::path&, const fs::path& file) { fs::create_directories(file / "inside"); },
         [](const fs::path&, const fs::path& file) { fs::remove_all(file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous case left, so every case starts without a data folder.
        fs::remove_all(base_ / "data");
        // The store is opened before the obstacle is set up, so the fault meets the flush and not
        // the loading.
        auto store = reopen("blocked");
        c.block(folder_, store->filePath());
        store->set("kept", "in memory");

        LogCapture log;
        EXPECT_FALSE(store->flush());
        EXPECT_TRUE(log.contains("flush failed"));
        EXPECT_TRUE(same(store->get("kept"), Value("in memory")));

        c.unblock(folder_, store->filePath());
        // The same store is flushed again without a new change, so a failed flush must not mark
        // its values as saved.
        EXPECT_TRUE(store->flush());
        // Reading through a new store shows that the second flush really reached the disk.
        EXPECT_TRUE(same(reopen("blocked")->get("kept"), Value("in memory")));
    }
}

TEST_F(StoreTest, FailedFlush_LeavesLastCompleteFlushOnDisk) {
    auto store = SharedObject::getLocal("last");
    store->set("v", 1);
    ASSERT_TRUE(store->flush());
    const std::string before = readFile(store->filePath());
    // A folder squatting on the temporary name makes the next write fail before the rename.
    fs::create_directories(AtomicFile::temporaryPathFor(store->filePath()) / "inside");
    store->set("v", 2);
    EXPECT_FALSE(store->flush());
    // The write goes to the temporary name and replaces the real file only when complete, so a
    // failure on the way leaves the old bytes alone.
    EXPECT_EQ(readFile(store->filePath()), before);
    fs::remove_all(AtomicFile::temporaryPathFor(store->filePath()));
    // The 2 existed only in memory, and the reset drops it without writing, so the last successful
    // flush counts.
    EXPECT_TRUE(same(reopen("last")->get("v"), Value(1)));
}

TEST_F(StoreTest, Clear_EmptiesStoreAndDeletesFile) {
    auto store = SharedObject::getLocal("wipe");
    store->set("a", 1);
    ASSERT_TRUE(store->flush());
    ASSERT_TRUE(fs::exists(store->filePath()));
    store->clear();
    EXPECT_EQ(store->data().size(), 0u);
    EXPECT_EQ(store->size(), 0u);
    // The file goes at once, without a flush, so a run that ends here would not find the old
    // values again.
    EXPECT_FALSE(fs::exists(store->filePath()));
    EXPECT_EQ(reopen("wipe")->data().size(), 0u);
}

TEST_F(StoreTest, DataFolder_IsCreatedWithParentsAtFirstFlush) {
    auto store = SharedObject::getLocal("first");
    // Opening a store only looks for its file; asking for one that doesn't exist leaves the disk
    // untouched.
    EXPECT_FALSE(fs::exists(folder_));
    store->set("a", 1);
    ASSERT_TRUE(store->flush());
    // The folder and its parent were both missing, so the flush had to create two levels before it
    // could write the file.
    EXPECT_TRUE(fs::is_regular_file(folder_ / SharedObjectRegistry::fileNameFor("first")));
}
