#pragma once
// The JSON reader and writer behind every record's FromJson and ToJson. Private to this folder's
// .cpp files: it pulls in the full JSON library.
//
// Each .cpp lists a record's fields once, in a Schema specialisation, and API_RECORD turns that
// list into both directions. Errors start with the path of the offending value from the decoded
// root, "$" itself or such as "$.Stats[2].Value".
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/data/api/common.h"
#include "core/data/api/decode.h"

namespace core::data::api::codec {

using json = nlohmann::json;
using Error = std::optional<std::string>;

// Specialised per record: `template <class V, class R> static void Fields(V& v, R& r)` calls
// v(name, r.Field) for every field in order. R is the record or the const record.
template <class T>
struct Schema;

// A base record seen with the constness of the derived one, for embedded records.
template <class Base, class R>
auto& AsBase(R& r) {
  if constexpr (std::is_const_v<R>) {
    return static_cast<const Base&>(r);
  } else {
    return static_cast<Base&>(r);
  }
}

std::string_view KindName(const json& v);
Error Mismatch(std::string_view expected, const json& v);
// Puts an error from inside a value under that value's place ("Name" or "[3]").
std::string Nest(std::string_view place, const std::string& inner);
// The value under a field's name: the exact key first, else a key equal in any letter case.
const json* FindKey(const json& obj, std::string_view name);

Error Read(const json& v, std::string& out);
Error Read(const json& v, std::int64_t& out);
Error Read(const json& v, std::uint64_t& out);
Error Read(const json& v, double& out);
Error Read(const json& v, bool& out);
Error Read(const json& v, Bytes& out);
Error Read(const json& v, Time& out);
Error Read(const json& v, AuctionDuration& out);
Error Read(const json& v, ScriptTarget& out);
Error Read(const json& v, AuctionItemKind& out);
Error Read(const json& v, FeedbackKind& out);
Error Read(const json& v, PlatformName& out);
Error Read(const json& v, CurrencyCode& out);

template <class T>
Error Read(const json& v, std::optional<T>& out);
template <class T>
Error Read(const json& v, std::vector<T>& out);

// Any other type is a record with its own FromJson.
template <class T>
Error Read(const json& v, T& out) {
  return FromJson(v, out);
}

template <class T>
Error Read(const json& v, std::optional<T>& out) {
  out.reset();
  if (v.is_null()) return std::nullopt;
  T value{};
  if (auto err = Read(v, value)) return err;
  out = std::move(value);
  return std::nullopt;
}

template <class T>
Error Read(const json& v, std::vector<T>& out) {
  out.clear();
  return detail::ForEachElement(v, [&out](const json& element) -> Error {
    T item{};
    if (auto err = Read(element, item)) return err;
    out.push_back(std::move(item));
    return std::nullopt;
  });
}

json Write(const std::string& in);
json Write(std::int64_t in);
json Write(std::uint64_t in);
json Write(double in);
json Write(bool in);
json Write(const Bytes& in);
json Write(const Time& in);
json Write(const AuctionDuration& in);
json Write(const ScriptTarget& in);
json Write(const AuctionItemKind& in);
json Write(const FeedbackKind& in);
json Write(const PlatformName& in);
json Write(const CurrencyCode& in);

template <class T>
json Write(const std::optional<T>& in);
template <class T>
json Write(const std::vector<T>& in);

template <class T>
json Write(const T& in) {
  return ToJson(in);
}

template <class T>
json Write(const std::optional<T>& in) {
  return in ? Write(*in) : json(nullptr);
}

template <class T>
json Write(const std::vector<T>& in) {
  json out = json::array();
  for (const auto& item : in) out.push_back(Write(item));
  return out;
}

class Reader {
 public:
  explicit Reader(const json& obj) : obj_(obj) {}

  template <class T>
  void operator()(std::string_view name, T& field) {
    if (error_) return;
    const json* v = FindKey(obj_, name);
    if (v == nullptr) return;
    if (auto err = Read(*v, field)) error_ = Nest(name, *err);
  }

  Error& Err() { return error_; }

 private:
  const json& obj_;
  Error error_;
};

class Writer {
 public:
  template <class T>
  void operator()(std::string_view name, const T& field) {
    obj_[std::string(name)] = Write(field);
  }

  json& Object() { return obj_; }

 private:
  json obj_ = json::object();
};

// What goes over the wire keeps the schema's order: the server reads every field in its listed place,
// where a plain object would sort the keys.
using OrderedJson = nlohmann::ordered_json;

template <class T>
inline constexpr bool IsValue =
    std::is_same_v<T, std::string> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t> ||
    std::is_same_v<T, double> || std::is_same_v<T, bool> || std::is_same_v<T, Time> ||
    std::is_same_v<T, AuctionDuration> || std::is_same_v<T, ScriptTarget> || std::is_same_v<T, AuctionItemKind> ||
    std::is_same_v<T, FeedbackKind> || std::is_same_v<T, PlatformName> || std::is_same_v<T, CurrencyCode>;

template <class T>
OrderedJson WriteOrdered(const T& in);
template <class T>
OrderedJson WriteOrdered(const std::optional<T>& in);
template <class T>
OrderedJson WriteOrdered(const std::vector<T>& in);
inline OrderedJson WriteOrdered(const Bytes& in) {
  return OrderedJson(Write(in));
}

class OrderedWriter {
 public:
  template <class T>
  void operator()(std::string_view name, const T& field) {
    obj_[std::string(name)] = WriteOrdered(field);
  }

  OrderedJson& Object() { return obj_; }

 private:
  OrderedJson obj_ = OrderedJson::object();
};

template <class T>
OrderedJson WriteOrdered(const T& in) {
  if constexpr (IsValue<T>) {
    return OrderedJson(Write(in));
  } else {
    OrderedWriter writer;
    Schema<T>::Fields(writer, in);
    return std::move(writer.Object());
  }
}

template <class T>
OrderedJson WriteOrdered(const std::optional<T>& in) {
  return in ? WriteOrdered(*in) : OrderedJson(nullptr);
}

template <class T>
OrderedJson WriteOrdered(const std::vector<T>& in) {
  OrderedJson out = OrderedJson::array();
  for (const auto& item : in) out.push_back(WriteOrdered(item));
  return out;
}

// A request body as the text sent.
template <class T>
std::string EncodeBody(const T& in) {
  return WriteOrdered(in).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

template <class T>
Error DecodeRecord(const json& j, T& out) {
  out = T{};
  if (j.is_null()) return std::nullopt;
  if (!j.is_object()) return Mismatch("an object", j);
  Reader reader(j);
  Schema<T>::Fields(reader, out);
  return std::move(reader.Err());
}

template <class T>
json EncodeRecord(const T& in) {
  Writer writer;
  Schema<T>::Fields(writer, in);
  return std::move(writer.Object());
}

}  // namespace core::data::api::codec

// Defines FromJson and ToJson of a record from its Schema; used inside namespace core::data::api. T names a type,
// which parentheses would break.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define API_RECORD(T)                                                    \
  std::optional<std::string> FromJson(const nlohmann::json& j, T& out) { \
    return codec::DecodeRecord(j, out);                                  \
  }                                                                      \
  nlohmann::json ToJson(const T& in) {                                   \
    return codec::EncodeRecord(in);                                      \
  }

// Defines BodyText of a request body from its Schema.
#define API_BODY(T)                      \
  std::string BodyText(const T& in) {    \
    return codec::EncodeBody(in);        \
  }
// NOLINTEND(bugprone-macro-parentheses)
