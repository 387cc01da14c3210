/*
 * Turns the progress record into the bytes of a .NET binary-format (NRBF) object graph and back,
 * without touching the disk. Tables that pair a stored name with a pointer to a field drive the
 * class layouts, the writing and the reading, so the three agree on names, order and types.
 * Writing adds entries, then their item arrays, then the lists, and last the root object that
 * refers to them. Reading parses the bytes into a graph and maps it from the root; an absent
 * member keeps its default, while one of the wrong type rejects the whole record through an
 * exception caught at the public entry point. The layouts are built on first use and shared,
 * read-only, by later writes.
 */
#include "game/progress/PlayerDataSerializer.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "kits/nrbf/NrbfReader.h"
#include "kits/nrbf/NrbfWriter.h"

using nrbf::NrbfClassLayout;
using nrbf::NrbfGraph;
using nrbf::NrbfMemberType;
using nrbf::NrbfObject;
using nrbf::NrbfValue;
using nrbf::PrimitiveType;

namespace {

using Record = PlayerDataSerializeable;

// Goes into the layouts of the record's own classes and into the names of the lists that hold
// them. Mapper compares the root's class name only, not this text.
const std::string kLibrary = "GravelmawData, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// Needed for the float list alone, whose item type System.Single belongs to .NET's core library.
const std::string kCoreLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// The inner pair of brackets encloses one type argument together with its assembly name, which
// itself contains commas. Item "PlayerCar" gives List`1[[PlayerCar, then the library text, then
// ]].
std::string listClassName(const std::string& item, const std::string& library) {
  return "System.Collections.Generic.List`1[[" + item + ", " + library + "]]";
}

// ---- the members of each class, in file order ----

template <class R>
using EntryField = std::variant<std::int32_t R::*, float R::*, bool R::*>;

// The type of the pointer held in field selects the conversion wherever a table is visited. A
// further field type needs a new alternative in EntryField and a matching lambda in each visit
// over it; the code does not compile until they are there.
template <class R>
struct EntryMember {
  const char* name;
  EntryField<R> field;
};

// A field of PlayerCar without a row here is not saved and comes back with its default after
// loading. Row order is the order of both the layout's members and the values written, which must
// stay parallel.
const EntryMember<PlayerCar> kCarMembers[] = {
    {"ID", &PlayerCar::ID},
    {"UnlockPrice", &PlayerCar::UnlockPrice},
    {"UpgradePrice", &PlayerCar::UpgradePrice},
    {"UpgradeLevel", &PlayerCar::UpgradeLevel},
    {"Speed", &PlayerCar::Speed},
    {"Acceleration", &PlayerCar::Acceleration},
    {"Control", &PlayerCar::Control},
    {"N2O", &PlayerCar::N2O},
    {"isLocked", &PlayerCar::isLocked},
    {"isFullyUpgraded", &PlayerCar::isFullyUpgraded},
};

const EntryMember<PlayerEnvironment> kEnvironmentMembers[] = {
    {"ID", &PlayerEnvironment::ID},
    {"UnlockPrice", &PlayerEnvironment::UnlockPrice},
    {"isLocked", &PlayerEnvironment::isLocked},
};

using RootField = std::variant<std::int32_t Record::*, bool Record::*, std::string Record::*,
                               std::vector<PlayerCar> Record::*,
                               std::vector<PlayerEnvironment> Record::*, std::vector<float> Record::*>;

// Like EntryMember, but for the top-level record, whose fields can also be strings and lists.
// There is no plain float alternative, since the record's only floats sit in lists.
struct RootMember {
  const char* name;
  RootField field;
};

// The strings, not the C++ identifiers, are what the file stores and what loading looks up, so
// unusual spellings such as "envioronmentList" are part of the format.
const RootMember kRootMembers[] = {
    {"PlayerGold", &Record::PlayerGold},
    {"PlayerCash", &Record::PlayerCash},
    {"NitrosCount", &Record::NitrosCount},
    {"Rank", &Record::Rank},
    {"xpoints", &Record::xpoints},
    {"CarsList", &Record::CarsList},
    {"envioronmentList", &Record::envioronmentList},
    {"CurrentSelectedVehicle", &Record::CurrentSelectedVehicle},
    {"CurrentMode", &Record::CurrentMode},
    {"CurrentEnvironment", &Record::CurrentEnvironment},
    {"SelectedControl", &Record::SelectedControl},
    {"currentSelectLevel", &Record::currentSelectLevel},
    {"LastUnlockedLevel", &Record::LastUnlockedLevel},
    {"isSoundOn", &Record::isSoundOn},
    {"isHighQuality", &Record::isHighQuality},
    {"isRemoveAds", &Record::isRemoveAds},
    {"BestTime", &Record::BestTime},
    {"LastWinCount", &Record::LastWinCount},
    {"playerName", &Record::playerName},
    {"isPlayerNameSet", &Record::isPlayerNameSet},
    {"multiplayerLevel", &Record::multiplayerLevel},
    {"isNotFirstTime", &Record::isNotFirstTime},
    {"isRateUSDone", &Record::isRateUSDone},
    {"countryCode", &Record::countryCode},
};

// Inherits the call operator of each lambda given to it, so std::visit picks one by the type of
// the pointer in the variant. An alternative that no lambda accepts is a compile error, not a
// member silently skipped.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;  // spelled out for compilers without aggregate deduction

// ---- layouts, built once ----

template <class R, std::size_t N>
std::shared_ptr<const NrbfClassLayout> entryLayout(const char* name, const EntryMember<R> (&members)[N]) {
  auto layout = std::make_shared<NrbfClassLayout>();
  layout->name = name;
  layout->libraryName = kLibrary;
  // Only the type of the pointer matters in this visit; no object is read. Names and types are
  // appended together, so index i in one list describes index i in the other.
  for (const auto& m : members) {
    layout->memberNames.emplace_back(m.name);
    layout->memberTypes.push_back(std::visit(
        Overloaded{[](std::int32_t R::*) { return NrbfMemberType::primitiveOf(PrimitiveType::Int32); },
                   [](float R::*) { return NrbfMemberType::primitiveOf(PrimitiveType::Single); },
                   [](bool R::*) { return NrbfMemberType::primitiveOf(PrimitiveType::Boolean); }},
        m.field));
  }
  return layout;
}

// These are the private fields of .NET's List<T>. addList supplies its values in this same order,
// and Mapper::list passes 1 as the position of "_size". No library name is set, because the list
// class is a system class.
std::shared_ptr<const NrbfClassLayout> listLayout(const std::string& className, NrbfMemberType items) {
  auto layout = std::make_shared<NrbfClassLayout>();
  layout->name = className;
  layout->memberNames = {"_items", "_size", "_version"};
  layout->memberTypes = {std::move(items), NrbfMemberType::primitiveOf(PrimitiveType::Int32),
                         NrbfMemberType::primitiveOf(PrimitiveType::Int32)};
  return layout;
}

struct Layouts {
  std::shared_ptr<const NrbfClassLayout> root, car, environment, carList, environmentList, floatList;

  // The three list layouts must exist before the root's members are visited, because the lambdas
  // there read the lists' names through this.
  Layouts() {
    car = entryLayout("PlayerCar", kCarMembers);
    environment = entryLayout("PlayerEnvironment", kEnvironmentMembers);
    // The list's field is typed as an array, "PlayerCar[]", while addEntryList gives the array
    // object the type of one element, "PlayerCar".
    carList = listLayout(listClassName("PlayerCar", kLibrary), NrbfMemberType::classOf("PlayerCar[]", kLibrary));
    environmentList = listLayout(listClassName("PlayerEnvironment", kLibrary),
                                 NrbfMemberType::classOf("PlayerEnvironment[]", kLibrary));
    floatList = listLayout(listClassName("System.Single", kCoreLibrary),
                           NrbfMemberType::primitiveArrayOf(PrimitiveType::Single));
    // The root member points to a const layout, so the layout is filled through r first and
    // assigned when complete.
    auto r = std::make_shared<NrbfClassLayout>();
    r->name = "PlayerDataSerializeable";
    r->libraryName = kLibrary;
    for (const RootMember& m : kRootMembers) {
      r->memberNames.emplace_back(m.name);
      r->memberTypes.push_back(std::visit(
          Overloaded{
              [](std::int32_t Record::*) { return NrbfMemberType::primitiveOf(PrimitiveType::Int32); },
              [](bool Record::*) { return NrbfMemberType::primitiveOf(PrimitiveType::Boolean); },
              [](std::string Record::*) { return NrbfMemberType::string(); },
              [this](std::vector<PlayerCar> Record::*) { return NrbfMemberType::systemClass(carList->name); },
              [this](std::vector<PlayerEnvironment> Record::*) {
                return NrbfMemberType::systemClass(environmentList->name);
              },
              [this](std::vector<float> Record::*) { return NrbfMemberType::systemClass(floatList->name); }},
          m.field));
    }
    root = r;
  }
};

const Layouts& layouts() {
  // Built at the first call, which C++ makes happen once even if threads arrive together.
  static const Layouts instance;
  return instance;
}

// ---- writing ----

// A list's backing array grows as .NET's does when filled by Add: 4, then doubling.
std::int32_t capacityFor(std::size_t size) {
  // Without this case an empty list would get four slots, since bit_ceil(0) is 1 and the minimum
  // of 4 would then apply.
  if (size == 0) return 0;
  // The minimum covers sizes 1 and 2, which bit_ceil alone would leave at 1 and 2. Size 3 gives 4,
  // 5 gives 8, 8 stays 8 and 9 gives 16.
  return static_cast<std::int32_t>(std::max<std::size_t>(4, std::bit_ceil(size)));
}

// A list over its item array; "_version" counts changes, and a list filled by one Add per
// entry stands at its size.
std::int32_t addList(NrbfGraph& g, const std::shared_ptr<const NrbfClassLayout>& layout, std::int32_t itemsId,
                     std::size_t size) {
  // Seven arenas give "_size" 7 and "_version" 7 over an array with room for 8.
  return g.addClass(layout, {NrbfValue::reference(itemsId), NrbfValue::int32(static_cast<std::int32_t>(size)),
                             NrbfValue::int32(static_cast<std::int32_t>(size))});
}

// Sets the array's type and capacity but leaves its elements to the caller, who fills them through
// the returned reference. The array has one dimension, so lengths holds a single value equal to
// length.
NrbfObject& addItemArray(NrbfGraph& g, NrbfMemberType elementType, std::size_t size) {
  NrbfObject& items = g.create(NrbfObject::Kind::Array, g.newId());
  items.elementType = std::move(elementType);
  items.length = capacityFor(size);
  items.lengths = {static_cast<std::int32_t>(items.length)};
  return items;
}

// Adds one object per entry and gathers references to them, then adds the item array and the list
// over it, and returns the list's id. The entries' values follow the table's order, which is also
// the order entryLayout used.
template <class R, std::size_t N>
std::int32_t addEntryList(NrbfGraph& g, const std::vector<R>& entries, const EntryMember<R> (&members)[N],
                          const std::shared_ptr<const NrbfClassLayout>& entryLayout,
                          const std::shared_ptr<const NrbfClassLayout>& listLayout) {
  std::vector<NrbfValue> references;
  references.reserve(entries.size());
  for (const R& entry : entries) {
    std::vector<NrbfValue> values;
    values.reserve(N);
    for (const auto& m : members) {
      values.push_back(std::visit(
          Overloaded{[&](std::int32_t R::*f) { return NrbfValue::int32(entry.*f); },
                     [&](float R::*f) { return NrbfValue::single(entry.*f); },
                     [&](bool R::*f) { return NrbfValue::boolean(entry.*f); }},
          m.field));
    }
    references.push_back(NrbfValue::reference(g.addClass(entryLayout, std::move(values))));
  }
  // Created after the entry objects, so nothing is added to the graph while this reference is
  // being used to fill the array.
  NrbfObject& items = addItemArray(g, NrbfMemberType::classOf(entryLayout->name, kLibrary), entries.size());
  // Only the entries in use are put into elements, while length states the capacity: five vehicles
  // give 5 references and a length of 8.
  items.elements = std::move(references);
  return addList(g, listLayout, items.id, entries.size());
}

std::int32_t addFloatList(NrbfGraph& g, const std::vector<float>& values) {
  NrbfObject& items = addItemArray(g, NrbfMemberType::primitiveOf(PrimitiveType::Single), values.size());
  items.elements.reserve(static_cast<std::size_t>(items.length));
  for (float v : values) items.elements.push_back(NrbfValue::single(v));
  // Slots of a primitive array cannot be null, so the unused ones are filled with zeros up to the
  // capacity. Five times become 8 elements, the last three 0, and "_size" 5 marks where the real
  // ones end.
  items.elements.resize(static_cast<std::size_t>(items.length), NrbfValue::single(0));
  return addList(g, layouts().floatList, items.id, values.size());
}

// ---- reading ----

class Mapper {
 public:
  // Keeps a reference, not a copy, so the graph must outlive the mapper.
  explicit Mapper(const NrbfGraph& g) : g_(g) {}

  // Starts from a default record and overwrites the members the graph has. Nothing is returned
  // unless they all convert, so a caller never sees a half-read record.
  Record map() {
    const NrbfObject* root = g_.root();
    if (root->kind != NrbfObject::Kind::Class || root->className() != "PlayerDataSerializeable")
      fail("the root is not a save record but " + describe(*root));
    Record record;
    std::size_t position = 0;
    for (const RootMember& m : kRootMembers) {
      // position advances for an absent member too, so it remains the row's index in kRootMembers.
      const NrbfValue* v = root->member(m.name, position++);
      if (!v) continue;  // an older layout: the member keeps its default
      std::visit(Overloaded{[&](std::int32_t Record::*f) { record.*f = int32(*v, m.name); },
                            [&](bool Record::*f) { record.*f = boolean(*v, m.name); },
                            [&](std::string Record::*f) { record.*f = text(*v, m.name); },
                            [&](std::vector<PlayerCar> Record::*f) {
                              record.*f = entries<PlayerCar>(*v, m.name, kCarMembers);
                            },
                            [&](std::vector<PlayerEnvironment> Record::*f) {
                              record.*f = entries<PlayerEnvironment>(*v, m.name, kEnvironmentMembers);
                            },
                            [&](std::vector<float> Record::*f) { record.*f = floats(*v, m.name); }},
                 m.field);
    }
    return record;
  }

 private:
  const NrbfGraph& g_;

  // Ends the mapping of the whole record; Deserialize turns the message into its error text.
  // Because it never returns, the converters below can end in a call to it without a return value.
  [[noreturn]] static void fail(const std::string& why) { throw std::runtime_error(why); }

  static std::string describe(const NrbfObject& o) {
    switch (o.kind) {
      case NrbfObject::Kind::Class: return "class \"" + o.className() + "\"";
      case NrbfObject::Kind::String: return "a string";
      case NrbfObject::Kind::Array: return "an array";
    }
    // Reached only if kind holds a value outside the three cases; it also gives the function a
    // return on that path.
    return "an unknown object";
  }

  // A member that is present with another type is an error, unlike an absent one, which the
  // callers skip before converting.
  static std::int32_t int32(const NrbfValue& v, std::string_view name) {
    if (auto i = v.asInt32()) return *i;
    fail("member " + std::string(name) + " is not an Int32");
  }
  static bool boolean(const NrbfValue& v, std::string_view name) {
    if (auto b = v.asBoolean()) return *b;
    fail("member " + std::string(name) + " is not a Boolean");
  }

  // A null string reads as empty: the record has no other way to hold it.
  std::string text(const NrbfValue& v, std::string_view name) const {
    if (v.isNull()) return {};
    if (const std::string* s = g_.stringAt(v)) return *s;
    fail("member " + std::string(name) + " is not a string");
  }

  // A generic list: its item array and the number of entries in use. (Messages are put
  // together only when something is wrong: loading is on the start-up path.)
  std::pair<const NrbfObject*, std::int64_t> list(const NrbfValue& v, std::string_view name) const {
    // A null list counts as an empty one. The array pointer is null only when the count returned
    // is 0, which is why the callers can loop to the count without testing the pointer.
    if (v.isNull()) return {nullptr, 0};
    const NrbfObject* list = g_.resolve(v);
    const NrbfValue* items = list ? list->member("_items") : nullptr;
    const NrbfValue* size = list ? list->member("_size", 1) : nullptr;
    if (!items || !size) fail(std::string(name) + " is not a list");
    const auto n = size->asInt32();
    if (!n) fail(std::string(name) + "._size is not an Int32");
    // Tested before the item array is resolved, so an empty list loads whatever its "_items"
    // refers to.
    if (*n == 0) return {nullptr, 0};
    const NrbfObject* array = g_.resolve(*items);
    // Holds the count to 0 through the array's length, so later indexes stay inside it: 5 entries
    // in 8 slots pass, 9 in 8 fail.
    if (!array || array->kind != NrbfObject::Kind::Array || *n < 0 || *n > array->length)
      fail(std::string(name) + " has " + std::to_string(*n) + " entries but no room for them");
    return {array, *n};
  }

  template <class R, std::size_t N>
  std::vector<R> entries(const NrbfValue& v, std::string_view name, const EntryMember<R> (&members)[N]) const {
    const auto [array, size] = list(v, name);
    std::vector<R> out;
    // Reserve only what the stream really holds: a hostile "_size" must not allocate.
    out.reserve(array ? std::min(static_cast<std::size_t>(size), array->elements.size()) : 0);
    // Runs to the count in use, not to the array's length, so spare slots at the end are never
    // looked at.
    for (std::int64_t i = 0; i < size; ++i) {
      // Names for messages are only put together when something is wrong.
      auto where = [&] { return std::string(name) + "[" + std::to_string(i) + "]"; };
      const NrbfValue element = array->element(i);
      // A gap among the used entries rejects the record instead of being dropped: later entries
      // would move down, and the record selects vehicles and arenas by their place in the list.
      if (element.isNull()) fail(where() + " is missing");
      const NrbfObject* o = g_.resolve(element);
      if (!o || o->kind != NrbfObject::Kind::Class) fail(where() + " is " + (o ? describe(*o) : "not an object"));
      // Begins with the struct's own defaults, which remain for members the stored object lacks.
      R entry;
      std::size_t position = 0;
      for (const auto& m : members) {
        const NrbfValue* value = o->member(m.name, position++);
        if (!value) continue;
        // The message names the exact spot, for example "CarsList[2].Speed is not a Single" for
        // the third vehicle.
        std::visit(Overloaded{[&](std::int32_t R::*f) {
                                const auto v = value->asInt32();
                                if (!v) fail(where() + "." + m.name + " is not an Int32");
                                entry.*f = *v;
                              },
                              [&](float R::*f) {
                                const auto v = value->asSingle();
                                if (!v) fail(where() + "." + m.name + " is not a Single");
                                entry.*f = *v;
                              },
                              [&](bool R::*f) {
                                const auto v = value->asBoolean();
                                if (!v) fail(where() + "." + m.name + " is not a Boolean");
                                entry.*f = *v;
                              }},
                   m.field);
      }
      out.push_back(entry);
    }
    return out;
  }

  std::vector<float> floats(const NrbfValue& v, std::string_view name) const {
    const auto [array, size] = list(v, name);
    std::vector<float> out;
    // Reserve only what the stream really holds: a hostile "_size" must not allocate.
    out.reserve(array ? std::min(static_cast<std::size_t>(size), array->elements.size()) : 0);
    // Stops at the count in use, so the zeros addFloatList pads with are not read as best times:
    // with 5 times in 8 slots, index 4 is the last one read.
    for (std::int64_t i = 0; i < size; ++i) {
      const auto v = array->element(i).asSingle();
      if (!v) fail(std::string(name) + "[" + std::to_string(i) + "] is not a Single");
      out.push_back(*v);
    }
    return out;
  }
};

}  // namespace

const std::string& PlayerDataSerializer::LibraryName() { return kLibrary; }

// Visits the root table once; strings and lists are added to the graph on the way and the root
// keeps references to them, while numbers and flags are held directly. The record is only read,
// and the returned bytes do not depend on it, so it may change while a background write is still
// under way.
std::vector<std::uint8_t> PlayerDataSerializer::Serialize(const PlayerDataSerializeable& record) {
  const Layouts& l = layouts();
  NrbfGraph g;
  g.reserve(8 + record.CarsList.size() + record.envioronmentList.size());
  // The root's id is taken before anything else is added, though the object itself is created
  // last, when the ids its members refer to are known.
  const std::int32_t rootId = g.newId();
  std::vector<NrbfValue> members;
  members.reserve(std::size(kRootMembers));
  for (const RootMember& m : kRootMembers) {
    members.push_back(std::visit(
        Overloaded{[&](std::int32_t Record::*f) { return NrbfValue::int32(record.*f); },
                   [&](bool Record::*f) { return NrbfValue::boolean(record.*f); },
                   [&](std::string Record::*f) { return NrbfValue::reference(g.addString(record.*f)); },
                   [&](std::vector<PlayerCar> Record::*f) {
                     return NrbfValue::reference(addEntryList(g, record.*f, kCarMembers, l.car, l.carList));
                   },
                   [&](std::vector<PlayerEnvironment> Record::*f) {
                     return NrbfValue::reference(
                         addEntryList(g, record.*f, kEnvironmentMembers, l.environment, l.environmentList));
                   },
                   [&](std::vector<float> Record::*f) { return NrbfValue::reference(addFloatList(g, record.*f)); }},
        m.field));
  }
  NrbfObject& root = g.create(NrbfObject::Kind::Class, rootId);
  root.layout = l.root;
  // The values lie in kRootMembers order, the same order in which the root layout lists its names
  // and types.
  root.members = std::move(members);
  g.setRootId(rootId);
  return nrbf::NrbfWriter::write(g);
}

// Fails in two ways, with bytes that do not parse or with a graph that is not a valid record, and
// both give an empty result with the reason in error. On success error is left as it was.
// PlayerDataController::Load answers a failure by starting from the template.
std::optional<PlayerDataSerializeable> PlayerDataSerializer::Deserialize(std::span<const std::uint8_t> bytes,
                                                                         std::string& error) {
  const nrbf::NrbfReadResult read = nrbf::NrbfReader::read(bytes);
  if (!read) {
    error = read.error;
    return std::nullopt;
  }
  try {
    // read owns the graph the mapper refers to and lives until the function returns, while the
    // record returned holds its own values.
    return Mapper(*read.graph).map();
  } catch (const std::runtime_error& e) {
    error = e.what();
    return std::nullopt;
  }
}
