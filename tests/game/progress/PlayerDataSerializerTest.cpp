// The save record's stream: every member survives, the layout is the platform's, and
// streams that are not a save record are refused with a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "game/progress/PlayerDataSerializer.h"
#include "kits/nrbf/NrbfReader.h"
#include "kits/nrbf/NrbfWriter.h"
#include "tests/game/progress/ProgressTestSupport.h"

using namespace nrbf;
using progress_test::fullRecord;

namespace {

// Hands back an empty optional when the bytes are refused. The reason is copied out only if the
// caller passes why, so tests that care only about acceptance can leave it off.
std::optional<PlayerDataSerializeable> deserialize(const std::vector<std::uint8_t>& bytes, std::string* why = nullptr) {
  std::string error;
  auto r = PlayerDataSerializer::Deserialize(bytes, error);
  if (why) *why = error;
  return r;
}

// The written stream as a graph, to change one thing in it.
NrbfGraph graphOf(const PlayerDataSerializeable& r) {
  // Serialises and reads straight back, so callers get a graph they own and can edit. The result
  // is dereferenced unchecked, which relies on the reader accepting whatever Serialize writes.
  return std::move(*NrbfReader::read(PlayerDataSerializer::Serialize(r)).graph);
}

// The reference points into g, so it is good only while that graph lives.
NrbfObject& rootOf(NrbfGraph& g) { return *g.find(g.rootId()); }

// Values sit in o.members in the same order as the names in the layout, so the name's index also
// finds the value. The name must exist: memberIndex gives a negative number for an unknown one,
// and the cast would turn that into a huge index.
NrbfValue& memberOf(NrbfObject& o, const char* name) {
  return o.members[static_cast<std::size_t>(o.layout->memberIndex(name))];
}

}  // namespace

TEST(PlayerDataSerializer, EveryMemberRoundTrips) {
  const PlayerDataSerializeable r = fullRecord();
  const auto back = deserialize(PlayerDataSerializer::Serialize(r));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, r);
  // -0 and 0 compare equal as floats, so a lost sign needs its own check on the bit.
  EXPECT_TRUE(std::signbit(back->CarsList[0].N2O)) << "float bits are kept, -0 included";
  EXPECT_EQ(*deserialize(PlayerDataSerializer::Serialize(PlayerDataSerializeable{})), PlayerDataSerializeable{});
}

TEST(PlayerDataSerializer, StreamHasThePlatformLayout) {
  const NrbfGraph g = graphOf(fullRecord());
  const NrbfObject& root = *g.root();
  EXPECT_EQ(g.rootId(), 1);
  EXPECT_EQ(root.className(), "PlayerDataSerializeable");
  EXPECT_EQ(root.layout->libraryName, PlayerDataSerializer::LibraryName());
  const std::vector<std::string> names = {
      "PlayerGold", "PlayerCash", "NitrosCount", "Rank", "xpoints", "CarsList", "envioronmentList",
      "CurrentSelectedVehicle", "CurrentMode", "CurrentEnvironment", "SelectedControl", "currentSelectLevel",
      "LastUnlockedLevel", "isSoundOn", "isHighQuality", "isRemoveAds", "BestTime", "LastWinCount",
      "playerName", "isPlayerNameSet", "multiplayerLevel", "isNotFirstTime", "isRateUSDone", "countryCode"};
  EXPECT_EQ(root.layout->memberNames, names);
  // The indices follow the name list above: 0 is PlayerGold, 13 isSoundOn, 18 playerName and 5
  // CarsList.
  EXPECT_EQ(root.layout->memberTypes[0].primitive, PrimitiveType::Int32);
  EXPECT_EQ(root.layout->memberTypes[13].primitive, PrimitiveType::Boolean);
  EXPECT_EQ(root.layout->memberTypes[18].binaryType, BinaryType::String);
  EXPECT_EQ(root.layout->memberTypes[5].binaryType, BinaryType::SystemClass);
  // Only the start of the name is compared; whatever follows the element class and its comma is
  // left open.
  EXPECT_EQ(root.layout->memberTypes[5].className.rfind("System.Collections.Generic.List`1[[PlayerCar, ", 0), 0u);

  // Lists as .NET keeps them: "_items", "_size", "_version"; capacity 4, then doubling.
  const NrbfObject& environments = *g.resolve(*root.member("envioronmentList"));
  EXPECT_EQ(environments.layout->memberNames, (std::vector<std::string>{"_items", "_size", "_version"}));
  // The record has three environments, so the array of four has one spare slot, index 3, which
  // must be null for class entries.
  EXPECT_EQ(environments.member("_size")->asInt32(), 3);
  const NrbfObject& items = *g.resolve(*environments.member("_items"));
  EXPECT_EQ(items.length, 4);
  EXPECT_EQ(items.elementType.className, "PlayerEnvironment");
  EXPECT_TRUE(items.element(3).isNull());
  // BestTime also has three entries in four slots, but a primitive array cannot hold null, so its
  // spare slot is a zero.
  const NrbfObject& times = *g.resolve(*g.resolve(*root.member("BestTime"))->member("_items"));
  EXPECT_EQ(times.elementType.binaryType, BinaryType::Primitive);
  EXPECT_EQ(times.element(3).asSingle(), 0.0f) << "spare slots are zero";

  // The second vehicle reuses the first one's class record.
  const NrbfObject& cars = *g.resolve(*g.resolve(*root.member("CarsList"))->member("_items"));
  // This compares the layout pointers, not their contents: both cars must share one layout object.
  EXPECT_EQ(g.resolve(cars.element(0))->layout, g.resolve(cars.element(1))->layout);
}

TEST(PlayerDataSerializer, NullStringsAndMissingMembersReadAsDefaults) {
  // A stream with null strings and without some members (an older layout) still loads.
  NrbfGraph g = graphOf(fullRecord());
  NrbfObject& root = rootOf(g);
  memberOf(root, "playerName") = NrbfValue::null();
  memberOf(root, "countryCode") = NrbfValue::null();
  // Layouts are held through shared pointers, so the change is made on a copy that is then given
  // to the root alone.
  auto layout = std::make_shared<NrbfClassLayout>(*root.layout);
  const int rank = layout->memberIndex("Rank");
  // Names, types and values are parallel, so the same index must go from all three; leaving one
  // out would shift every later member against its name or type.
  layout->memberNames.erase(layout->memberNames.begin() + rank);
  layout->memberTypes.erase(layout->memberTypes.begin() + rank);
  root.members.erase(root.members.begin() + rank);
  root.layout = layout;

  const auto r = deserialize(NrbfWriter::write(g));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->playerName, "");
  EXPECT_EQ(r->countryCode, "");
  // fullRecord sets Rank to 3, so a 1 here can only come from the default.
  EXPECT_EQ(r->Rank, 1) << "a missing member keeps the new record's default";
  EXPECT_EQ(r->PlayerGold, 1234);
}

TEST(PlayerDataSerializer, AnyLibraryListNamesAndVersionsAreAccepted) {
  // Other writers name the library and the list classes their own way and count list
  // changes differently; only the root's class name and the member names matter.
  NrbfGraph g = graphOf(fullRecord());
  // Maps each original layout to its one renamed copy, so objects that shared a layout still share
  // one afterwards.
  std::map<const NrbfClassLayout*, std::shared_ptr<NrbfClassLayout>> renamed;
  for (const NrbfObject& o : g.objects()) {
    // Arrays have no class layout to rename, and a layout already in the map has been done through
    // an earlier object.
    if (o.kind != NrbfObject::Kind::Class || renamed.count(o.layout.get())) continue;
    auto l = std::make_shared<NrbfClassLayout>(*o.layout);
    if (!l->isSystemClass()) l->libraryName = "Assembly-CSharp, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    // The map grows by one with each layout, so the suffix differs for every list class and no two
    // end up with the same name.
    if (l->name.rfind("System.Collections.Generic.List", 0) == 0) l->name = "Some.Other.List" + std::to_string(renamed.size());
    if (l->name == "PlayerCar") l->name = "Game.PlayerCar";
    for (NrbfMemberType& t : l->memberTypes)
      if (t.binaryType == BinaryType::Class || t.binaryType == BinaryType::SystemClass) {
        t.className = "Renamed" + t.className;
        if (t.binaryType == BinaryType::Class) t.libraryName = "Assembly-CSharp, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
      }
    renamed[o.layout.get()] = l;
  }
  // The second pass swaps the layouts in. It fetches each object again through find, because the
  // loop variable is const.
  for (const NrbfObject& o : g.objects()) {
    NrbfObject* object = g.find(o.id);
    if (object->kind == NrbfObject::Kind::Class) {
      object->layout = renamed[o.layout.get()];
      // Only classes with a "_version" member are touched; for the others the index is negative.
      if (const int v = object->layout->memberIndex("_version"); v >= 0)
        object->members[static_cast<std::size_t>(v)] = NrbfValue::int32(12345);
    }
    // An array of classes carries the library name in its own element type, outside any class
    // layout, so it has to be changed separately to match.
    if (object->kind == NrbfObject::Kind::Array && object->elementType.binaryType == BinaryType::Class)
      object->elementType.libraryName = "Assembly-CSharp, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  }
  std::string error;
  const auto r = deserialize(NrbfWriter::write(g), &error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(*r, fullRecord());
}

TEST(PlayerDataSerializer, RefusesStreamsThatAreNoSaveRecord) {
  const std::vector<std::uint8_t> good = PlayerDataSerializer::Serialize(fullRecord());
  struct Case {
    const char* what;
    std::function<void(NrbfGraph&)> change;
    const char* message;
  };
  // Each case damages one thing in an otherwise good record and names a piece of text the error
  // must contain, so a refusal for some other reason fails the test.
  const Case cases[] = {
      {"foreign root class",
       [](NrbfGraph& g) {
         auto l = std::make_shared<NrbfClassLayout>(*rootOf(g).layout);
         l->name = "SomethingElse";
         rootOf(g).layout = l;
       },
       "not a save record but class \"SomethingElse\""},
      {"wrong member type",
       [](NrbfGraph& g) {
         auto l = std::make_shared<NrbfClassLayout>(*rootOf(g).layout);
         l->memberTypes[0] = NrbfMemberType::primitiveOf(PrimitiveType::Single);
         rootOf(g).layout = l;
         // The value changes along with its declared type, so the stream agrees with itself and
         // the mismatch is left for the record's own type check.
         memberOf(rootOf(g), "PlayerGold") = NrbfValue::single(1);
       },
       "member PlayerGold is not an Int32"},
      {"string where a list belongs",
       [](NrbfGraph& g) { memberOf(rootOf(g), "CarsList") = memberOf(rootOf(g), "countryCode"); }, "CarsList"},
      {"list size beyond its array",
       [](NrbfGraph& g) {
         // The member holds only a reference; the list object has to be looked up by that id
         // before its "_size" can be changed.
         NrbfObject* list = g.find(memberOf(rootOf(g), "CarsList").referenceId());
         memberOf(*list, "_size") = NrbfValue::int32(0x7FFFFFFF);
       },
       "no room"},
      {"negative list size",
       [](NrbfGraph& g) {
         NrbfObject* list = g.find(memberOf(rootOf(g), "BestTime").referenceId());
         memberOf(*list, "_size") = NrbfValue::int32(-1);
       },
       "no room"},
      {"a list that holds itself",
       [](NrbfGraph& g) {
         const NrbfValue self = memberOf(rootOf(g), "CarsList");
         // "_items" now leads back to the list, a class object where an array is expected; it is
         // reported like a size that does not fit.
         memberOf(*g.find(self.referenceId()), "_items") = self;
       },
       "no room"},
      {"a missing entry inside the size",
       [](NrbfGraph& g) {
         NrbfObject* list = g.find(memberOf(rootOf(g), "envioronmentList").referenceId());
         NrbfObject* items = g.find(memberOf(*list, "_items").referenceId());
         // Index 1 lies inside the size of 3, so null is an error here, unlike in the spare slot
         // at index 3.
         items->elements[1] = NrbfValue::null();
       },
       "envioronmentList[1] is missing"},
      {"a float entry that is not a float",
       [](NrbfGraph& g) {
         NrbfObject* list = g.find(memberOf(rootOf(g), "BestTime").referenceId());
         NrbfObject* items = g.find(memberOf(*list, "_items").referenceId());
         items->elementType = NrbfMemberType::primitiveOf(PrimitiveType::Int32);
         // All the elements are replaced, spare slot included, so that none disagrees with the new
         // element type.
         for (NrbfValue& v : items->elements) v = NrbfValue::int32(1);
       },
       "BestTime[0]"},
  };
  for (const Case& c : cases) {
    // The good bytes are read anew for each case, so one case's damage never reaches the next.
    NrbfGraph g = *NrbfReader::read(good).graph;
    c.change(g);
    std::string error;
    EXPECT_FALSE(deserialize(NrbfWriter::write(g), &error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

TEST(PlayerDataSerializer, RefusesEmptyCutAndGarbageInput) {
  const std::vector<std::uint8_t> good = PlayerDataSerializer::Serialize(fullRecord());
  std::string error;
  EXPECT_FALSE(deserialize({}, &error));
  EXPECT_NE(error.find("empty"), std::string::npos);
  // Cuts after 1, 8, 15 and so on bytes, always short of the full length, so every prefix tried is
  // incomplete and must be refused.
  for (std::size_t n = 1; n < good.size(); n += 7)
    EXPECT_FALSE(deserialize({good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)})) << n;
  EXPECT_FALSE(deserialize(std::vector<std::uint8_t>(3000, 0x41)));
}

TEST(PlayerDataSerializer, HugeSparseListDoesNotAllocate) {
  // A list claiming two billion entries over an array of nulls (ten bytes on the wire):
  // refused at the first missing entry, without reserving room for the claim.
  NrbfGraph g = graphOf(fullRecord());
  NrbfObject* list = g.find(memberOf(rootOf(g), "CarsList").referenceId());
  NrbfObject* items = g.find(memberOf(*list, "_items").referenceId());
  // The claimed length is raised in both fields while the stored elements are dropped, leaving an
  // array that is nothing but nulls.
  items->length = 0x7FFFFFFF;
  items->lengths = {0x7FFFFFFF};
  items->elements.clear();
  items->positions.clear();
  // The size equals the array's length, so the "no room" check has nothing to object to and the
  // refusal must come from the entries themselves.
  memberOf(*list, "_size") = NrbfValue::int32(0x7FFFFFFF);
  std::string error;
  EXPECT_FALSE(deserialize(NrbfWriter::write(g), &error));
  EXPECT_NE(error.find("CarsList[0] is missing"), std::string::npos) << error;
}
