/*
 * Gives the chat, event log and task records their JSON key lists through Schema specializations,
 * one list per record with each key spelled as the member's name. The same Fields function takes
 * the record as a template parameter R, so it can walk a const record or a mutable one. Each
 * record is then named to API_RECORD, and ChatMessageBody is also named to API_BODY.
 */
#include "core/data/api/chat.h"

#include "core/data/api/body.h"
#include "core/data/api/codec.ipp"

namespace core::data::api {

namespace codec {

template <>
struct Schema<ChatMessageResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Timestamp", r.Timestamp);
    v("Name", r.Name);
    v("Message", r.Message);
    v("LocationName", r.LocationName);
  }
};

template <>
struct Schema<ChatMessageBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Message", r.Message);
  }
};

template <>
struct Schema<EventLogEntryResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Timestamp", r.Timestamp);
    v("Order", r.Order);
    v("Value", r.Value);
  }
};

template <>
struct Schema<EventLogResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Entries", r.Entries);
  }
};

template <>
struct Schema<TaskResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Title", r.Title);
    v("IsRunning", r.IsRunning);
    v("RemainingTimeHours", r.RemainingTimeHours);
  }
};

}  // namespace codec

API_RECORD(ChatMessageResponse)
API_RECORD(ChatMessageBody)
API_BODY(ChatMessageBody)
API_RECORD(EventLogEntryResponse)
API_RECORD(EventLogResponse)
API_RECORD(TaskResponse)

}  // namespace core::data::api
