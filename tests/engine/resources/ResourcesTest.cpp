/*
 * Checks the resource registry: objects go in under a type and a name, and come back by that name,
 * by folder, or not at all. The registry and the log are static and shared by the whole process,
 * so the fixture empties them around each test. Most tests register in-memory objects and compare
 * the returned pointers; the last one fills a temporary folder with real files and lets
 * RegisterFolder turn them into resources.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/LogSink.h"
#include "engine/resources/ImageLoader.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::Clear();
        LogSink::Clear();
    }
    void TearDown() override { Resources::Clear(); }
};

TEST_F(ResourcesTest, LookupIgnoresLetterCaseAndSlashStyle) {
    auto us = Sprite::Create("us", 30, 20);
    Resources::Register<Sprite>("Flags/us", us);
    // Four spellings of one name must give the same object: another letter case, a backslash, and
    // extra slashes at both ends.
    for (const char* name : {"Flags/us", "flags/US", "FLAGS\\Us", "/flags/us/"})
        EXPECT_EQ(Resources::Load<Sprite>(name), us) << name;
    EXPECT_EQ(Resources::Load<Sprite>("Flags/uk"), nullptr);
    EXPECT_EQ(Resources::Load<Sprite>("us"), nullptr) << "the folder is part of the name";
}

// The type is part of the key, so a clip and a text can both be called "horn" without replacing
// each other, and a Sprite of that name does not exist.
TEST_F(ResourcesTest, EachTypeHasItsOwnNames) {
    auto horn = AudioClip::Create("horn", 1);
    auto text = TextAsset::Create("horn", "a text");
    Resources::Register<AudioClip>("horn", horn);
    Resources::Register<TextAsset>("horn", text);
    EXPECT_EQ(Resources::Load<AudioClip>("HORN"), horn);
    EXPECT_EQ(Resources::Load<TextAsset>("horn"), text);
    EXPECT_FALSE(Resources::Has<Sprite>("horn"));
}

TEST_F(ResourcesTest, ReplacingKeepsTheOrderAndLoadAllTakesAFolder) {
    Resources::Register<Sprite>("Flags/de", Sprite::Create("de", 1, 1));
    Resources::Register<Sprite>("Helmets/red", Sprite::Create("red", 1, 1));
    Resources::Register<Sprite>("Flags/at", Sprite::Create("at", 1, 1));
    Resources::Register<Sprite>("FlagsExtra/x", Sprite::Create("x", 1, 1));
    auto newDe = Sprite::Create("de2", 1, 1);
    // Same name as the first entry once case is ignored, so it takes over that slot instead of
    // going to the end: the order stays de, red, at, x.
    Resources::Register<Sprite>("flags/DE", newDe);

    auto flags = Resources::LoadAll<Sprite>("Flags");
    ASSERT_EQ(flags.size(), 2u) << "a folder is not a name prefix";
    EXPECT_EQ(flags[0], newDe);
    EXPECT_EQ(flags[1]->name(), "at");
    EXPECT_EQ(Resources::LoadAll<Sprite>().size(), 4u);
    EXPECT_TRUE(Resources::LoadAll<AudioClip>().empty());

    EXPECT_TRUE(Resources::Unregister<Sprite>("FLAGS/de"));
    // The first call already removed the entry, so there is nothing left to report as removed.
    EXPECT_FALSE(Resources::Unregister<Sprite>("flags/de"));
    EXPECT_EQ(Resources::LoadAll<Sprite>("flags").front()->name(), "at");
    EXPECT_EQ(Resources::Load<Sprite>("Flags/at")->name(), "at") << "the index follows a removal";
}

TEST_F(ResourcesTest, RegistersAFolderOfPicturesAndTexts) {
    TempFolder dir;
    dir.WritePng("de.png", 5, 3);
    dir.WritePng("small/US.PNG", 2, 2);
    dir.Write("tracks/loop.json", "{\"points\": 3}");
    dir.Write("notes.md", "not a resource");
    dir.Write("broken.png", "nope");

    // Counts de.png, small/US.PNG and tracks/loop.json. The .md file is passed over, and
    // broken.png has the right extension but no picture inside, so it is logged and not counted.
    EXPECT_EQ(Resources::RegisterFolder(dir.path().string(), "Flags"), 3);
    EXPECT_TRUE(LogSink::Contains("not a readable picture: broken.png"));

    auto de = Resources::Load<Sprite>("flags/de");
    ASSERT_TRUE(de);
    EXPECT_EQ(de->name(), "de");
    EXPECT_EQ(de->width(), 5);
    EXPECT_FALSE(de->hasPixels()) << "read when first drawn";
    EXPECT_TRUE(ImageLoader::EnsurePixels(*de));
    EXPECT_TRUE(Resources::Has<Sprite>("Flags/small/us"));
    ASSERT_TRUE(Resources::Load<TextAsset>("flags/tracks/loop"));
    EXPECT_EQ(Resources::Load<TextAsset>("flags/tracks/loop")->text(), "{\"points\": 3}");

    // The path is only named, not created: a missing folder gives 0 and a log line instead of an
    // exception.
    EXPECT_EQ(Resources::RegisterFolder(dir.file("absent")), 0);
    EXPECT_TRUE(LogSink::Contains("Resources: no folder"));
}

}  // namespace
