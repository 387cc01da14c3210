/*
 * Puts together a binary stream by appending records and raw fields to one byte vector. Each
 * writing method returns the builder, so a stream reads as a single chain, normally from header to
 * end. The larger methods are made of the small ones, and the small ones write through a
 * short-lived NrbfOutput over the shared vector. The builder does not check ids, counts or the
 * order of records, so a test can also lay out streams that a reader has to refuse.
 */
#pragma once
// Hand-written streams for the reader's tests: records spelled out byte by byte, the way
// other writers (or attackers) may lay them out.

#include <cstdint>
#include <string>
#include <vector>

#include "kits/nrbf/NrbfOutput.h"
#include "kits/nrbf/NrbfTypes.h"

namespace nrbf_test {

class StreamBuilder {
 public:
  // The defaults suit a version 1.0 stream whose root object has id 1. The second field is fixed
  // at -1.
  StreamBuilder& header(std::int32_t rootId = 1, std::int32_t major = 1, std::int32_t minor = 0) {
    record(nrbf::RecordType::SerializedStreamHeader);
    out().i32(rootId);
    out().i32(-1);
    out().i32(major);
    out().i32(minor);
    return *this;
  }
  // Writes the type byte alone; the caller must add the fields that belong to the record.
  StreamBuilder& record(nrbf::RecordType t) {
    out().u8(static_cast<std::uint8_t>(t));
    return *this;
  }
  StreamBuilder& u8(std::uint8_t v) {
    out().u8(v);
    return *this;
  }
  StreamBuilder& i32(std::int32_t v) {
    out().i32(v);
    return *this;
  }
  StreamBuilder& str(const std::string& s) {
    out().lengthPrefixedString(s);
    return *this;
  }
  // The id has to be passed again as libraryId to the classes that belong to this library.
  StreamBuilder& library(std::int32_t id, const std::string& name) {
    return record(nrbf::RecordType::BinaryLibrary).i32(id).str(name);
  }
  StreamBuilder& string(std::int32_t id, const std::string& text) {
    return record(nrbf::RecordType::BinaryObjectString).i32(id).str(text);
  }
  // The id is not looked up, so it may name an object that comes later or not at all.
  StreamBuilder& reference(std::int32_t id) { return record(nrbf::RecordType::MemberReference).i32(id); }
  StreamBuilder& null() { return record(nrbf::RecordType::ObjectNull); }
  // ClassWithMembersAndTypes with members all of one primitive type.
  StreamBuilder& primitiveClass(std::int32_t id, const std::string& name, const std::vector<std::string>& members,
                                nrbf::PrimitiveType type, std::int32_t libraryId) {
    // The type bytes come in two full passes, not in pairs: with two Int32 members, Primitive
    // twice and then Int32 twice. The member values are not written; the caller appends them after
    // the library id.
    record(nrbf::RecordType::ClassWithMembersAndTypes).i32(id).str(name).i32(static_cast<std::int32_t>(members.size()));
    for (const auto& m : members) str(m);
    for (std::size_t i = 0; i < members.size(); ++i) u8(static_cast<std::uint8_t>(nrbf::BinaryType::Primitive));
    for (std::size_t i = 0; i < members.size(); ++i) u8(static_cast<std::uint8_t>(type));
    return i32(libraryId);
  }
  // ClassWithMembersAndTypes with members all typed Object.
  StreamBuilder& objectClass(std::int32_t id, const std::string& name, const std::vector<std::string>& members,
                             std::int32_t libraryId) {
    // Object members have no second pass of type details, so the library id follows the type bytes
    // directly. The caller then adds one record per member, such as null() or reference().
    record(nrbf::RecordType::ClassWithMembersAndTypes).i32(id).str(name).i32(static_cast<std::int32_t>(members.size()));
    for (const auto& m : members) str(m);
    for (std::size_t i = 0; i < members.size(); ++i) u8(static_cast<std::uint8_t>(nrbf::BinaryType::Object));
    return i32(libraryId);
  }
  StreamBuilder& end() { return record(nrbf::RecordType::MessageEnd); }

  // Refers to the builder's own vector, so it is valid only while the builder lives, and later
  // calls change what it shows.
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  // Made afresh for each write so that builders can be copied and moved.
  nrbf::NrbfOutput out() { return nrbf::NrbfOutput(bytes_); }
};

}  // namespace nrbf_test
